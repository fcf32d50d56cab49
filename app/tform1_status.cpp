// The status line: the FEN of the position as it stands and what is wrong with
// the position, at the foot of the window; shown or hidden from the View menu.
#include "app/tform1.h"

#include "app/poswarntext.h"
#include "app/statusline.h"
#include "fen/fenwriter.h"
#include "platform/qtcodec.h"
#include "position/poscheck.h"
#include "ui_tform1.h"

namespace kivo {

namespace {

constexpr const char* StatusBarKey = "StatusBar";

} // namespace

void TForm1::SetUpStatusLine() {
    status_ = new StatusLine(this);
    setStatusBar(status_);
    const bool shown = ctx_.options.GetBool(StatusBarKey, true);
    status_->setVisible(shown);
    ui_->miStatusBar->setChecked(shown);
}

int TForm1::StatusLineHeight() const {
    if (status_ == nullptr || !status_->isVisibleTo(this)) return 0;
    return status_->sizeHint().height() + MoveBarHeight();
}

void TForm1::UpdateStatusLine() {
    if (status_ == nullptr) return;
    status_->SetNote({}); // a note on the last paste is out of date
    // The FEN as the writer builds it, without the template's wrapping texts.
    status_->SetFen(ToQString(kivo::FEN2Buff(editor_.Board(), editor_.Settings(), {}, {})));
    std::vector<StatusLine::Warning> shown;
    const FenPnlState& pnl = editor_.Settings();
    for (const PosWarning& w : CheckPosition(editor_.Board(), pnl))
        shown.emplace_back(ToQString(WarningShort(w, pnl)), ToQString(WarningSentence(w, pnl)));
    ShowMoveState(shown);
    status_->SetWarnings(shown);
}

void TForm1::miStatusBarClick() {
    const bool show = ui_->miStatusBar->isChecked();
    const QSize client = Client()->size();
    status_->setVisible(show);
    ShowMoveBar(show);
    SetClientSize(client.width(), client.height());
    RememberOption(StatusBarKey, show ? "1" : "0");
}

void TForm1::FlashStatusWarnings() {
    status_->Flash();
}

} // namespace kivo
