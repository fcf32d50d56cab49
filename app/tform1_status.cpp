// The status line: the FEN of the position as it stands and what is wrong with
// the position, at the foot of the window; shown or hidden from the View menu.
#include "app/tform1.h"

#include "app/boardfocus.h"
#include "app/clientarea.h"
#include "app/poswarntext.h"
#include "app/statusline.h"
#include "fen/fenwriter.h"
#include "platform/qtcodec.h"
#include "position/poscheck.h"
#include "ui_tform1.h"

#include <QAction>
#include <QMenu>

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

    // 編集 → FENを入力…: the keyboard's way into the FEN field, beside the board's.
    auto* enter = new QAction(QStringLiteral(u"FENを入力… (&F)"), this);
    enter->setObjectName(QStringLiteral("miEnterFEN"));
    enter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    enter->setStatusTip(QStringLiteral(u"FEN を入力して Enter で盤面に反映します"));
    const QList<QAction*> edit = ui_->mEdit->actions();
    const qsizetype keys = edit.indexOf(findChild<QAction*>(QStringLiteral("miKeyBoard")));
    ui_->mEdit->insertAction(keys >= 0 && keys + 1 < edit.size() ? edit[keys + 1] : nullptr, enter);
    connect(enter, &QAction::triggered, this,
            [this] { RunCommand([this] { miEnterFENClick(); }); });

    StatusFenInput* fen = status_->FenInput();
    connect(fen, &StatusFenInput::Entered, this, [this](const QString& text) {
        RunCommand([&] { EnterFenText(FromClipboardQString(text)); });
        Client()->ShowCanvasChanges();
    });
    // Escape with the position's FEN in the field: back to the board.
    connect(fen, &StatusFenInput::Escaped, this,
            [this] { board_->setFocus(Qt::OtherFocusReason); });
}

void TForm1::ShowStatusLineForInput() {
    // A hidden line is shown for this run (the View menu's choice stays as remembered).
    if (status_->isVisibleTo(this)) return;
    const QSize client = Client()->size();
    status_->setVisible(true);
    ShowMoveBar(true);
    ui_->miStatusBar->setChecked(true);
    SetClientSize(client.width(), client.height());
}

void TForm1::miEnterFENClick() {
    ShowStatusLineForInput();
    status_->FenInput()->setFocus(Qt::ShortcutFocusReason);
}

void TForm1::EnterFenText(const std::string& cp932) {
    // The text goes the paste's way, with its reading and its message.
    const PositionSnapshot before = editor_.Position();
    PasteFENText(cp932);
    if (editor_.Position() != before) status_->FenInput()->Restore();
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
