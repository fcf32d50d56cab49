// Moves: the Edit menu's commands that type a move and copy the last one, the
// option that lets a drag recognised as a move count it, and the status line's
// last move, check, checkmate and stalemate, and the warning about the
// en-passant square a one-step pawn drag set.
#include "app/tform1.h"

#include "app/clientarea.h"
#include "app/statusline.h"
#include "app/statusmoves.h"
#include "bytetext/cp932.h"
#include "moves/chessrules.h"
#include "platform/qtcodec.h"
#include "ui_tform1.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QToolBar>

namespace kivo {

namespace {

constexpr const char* MoveCountersKey = "MoveCounters";

} // namespace

void TForm1::SetUpMoves() {
    // The bar lies between the client area and the status line and shows and
    // hides with the line.
    moveBar_ = new QToolBar(this);
    moveBar_->setObjectName(QStringLiteral("MoveBar"));
    moveBar_->setAccessibleName(QStringLiteral(u"指し手"));
    moveBar_->setMovable(false);
    moveBar_->setFloatable(false);
    moveBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    moveBar_->toggleViewAction()->setVisible(false);
    moveBar_->layout()->setContentsMargins(2, 1, 2, 1);
    moves_ = new StatusMoves(moveBar_);
    moveBar_->addWidget(moves_);
    addToolBar(Qt::BottomToolBarArea, moveBar_);
    moveBar_->setVisible(ui_->miStatusBar->isChecked());

    QMenu* edit = ui_->mEdit;
    edit->addSeparator()->setObjectName(QStringLiteral("NMoves"));
    miEnterMove_ = edit->addAction(QStringLiteral(u"指し手を入力… (&M)"));
    miEnterMove_->setObjectName(QStringLiteral("miEnterMove"));
    miEnterMove_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    miEnterMove_->setStatusTip(QStringLiteral(u"指し手を入力して盤面で指します"));
    miCopyMove_ = edit->addAction(QStringLiteral(u"指し手をコピー (&T)"));
    miCopyMove_->setObjectName(QStringLiteral("miCopyMove"));
    miCopyMove_->setEnabled(false);
    miMoveCounters_ = edit->addAction(QStringLiteral(u"ドラッグした手でも手数を進める (&D)"));
    miMoveCounters_->setObjectName(QStringLiteral("miMoveCounters"));
    miMoveCounters_->setCheckable(true);
    const bool counters = ctx_.options.GetBool(MoveCountersKey, false);
    miMoveCounters_->setChecked(counters);
    editor_.SetMoveCountersFollowDrag(counters);

    BindCommand(miEnterMove_, &TForm1::miEnterMoveClick);
    BindCommand(miCopyMove_, &TForm1::miCopyMoveClick);
    BindCommand(miMoveCounters_, &TForm1::miMoveCountersClick);
    connect(moves_, &StatusMoves::MoveEntered, this, [this](const QString& text) {
        RunCommand([&] { EnterMove(FromClipboardQString(text)); });
        Client()->ShowCanvasChanges();
    });
    connect(moves_, &StatusMoves::Escaped, this, [this] { LeaveMoveInput(); });
}

void TForm1::miEnterMoveClick() {
    // The field lives above the status line, which is shown with it.
    ShowStatusLineForInput();
    moves_->OpenInput();
}

void TForm1::EnterMove(const std::string& cp932) {
    const TypedMoveResult r = editor_.PlayMove(cp932);
    if (!r.ok) {
        moves_->SetRefusal(ToQString(r.message));
        return;
    }
    moves_->SetRefusal({});
    moves_->Input()->clear();
}

void TForm1::LeaveMoveInput() {
    // The focus goes first: a hidden field would hand it to the next control.
    Client()->setFocus(Qt::OtherFocusReason);
    moves_->CloseInput();
}

void TForm1::ShowMoveBar(bool visible) {
    if (moveBar_ != nullptr) moveBar_->setVisible(visible);
}

int TForm1::MoveBarHeight() const {
    if (moveBar_ == nullptr || !moveBar_->isVisibleTo(this)) return 0;
    return moveBar_->sizeHint().height();
}

void TForm1::miCopyMoveClick() {
    const std::optional<PlayedMove>& last = editor_.LastMove();
    if (!last) return;
    ctx_.platform.clipboard->SetText(last->mail);
}

void TForm1::miMoveCountersClick() {
    const bool on = miMoveCounters_->isChecked();
    editor_.SetMoveCountersFollowDrag(on);
    RememberOption(MoveCountersKey, on ? "1" : "0");
}

void TForm1::ShowMoveState(std::vector<StatusLine::Warning>& warnings) {
    if (moves_ == nullptr) return;
    const std::optional<PlayedMove>& last = editor_.LastMove();
    miCopyMove_->setEnabled(last.has_value());
    moves_->SetLastMove(last ? ToQString(last->mail) : QString());
    if (last && last->wrongEnPassant) {
        const std::string& ep = editor_.Settings().EdEnPssnTgt;
        warnings.emplace_back(
            ToQString(Sj("アンパサン ") + ep + Sj(" は誤り")),
            ToQString(Sj("直前の手 ") + last->san +
                      Sj(" はポーンの 2 マス前進ではないので、アンパサン対象マス ") + ep +
                      Sj(" は正しくありません。ドラッグでポーンが 4 段目に着いたときに設定された"
                         "値です。正しくは「-」です。")));
    }
    // The king problems are the position check's warnings already.
    const GameState state = StateOf(MakeChessPos(editor_.Board(), editor_.Settings()));
    const bool shown =
        state == GameState::Check || state == GameState::Checkmate || state == GameState::Stalemate;
    moves_->SetGameState(shown ? ToQString(StateText(editor_.Board(), editor_.Settings()))
                               : QString());
}

} // namespace kivo
