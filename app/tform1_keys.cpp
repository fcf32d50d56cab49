// The board by keyboard and by screen reader: the board's focus widget with its
// square cursor, the editing keys as the editor's commands (each one step, through
// the same pick-up and drop as the mouse), the menu item that gives the board the
// focus, and the accessible names of the controls.
#include "app/boardfocus.h"
#include "app/clientarea.h"
#include "app/tform1.h"
#include "fen/piecelist.h"
#include "ui_tform1.h"

namespace kivo {

void TForm1::SetUpBoardKeys() {
    InstallBoardAccessibility();
    ClientArea* client = Client();
    box_ = new PieceBoxView(client);
    box_->SetGeometrySource(&ctx_.imgSpec.geo);
    box_->Fit();
    board_ = new BoardFocus(client);
    board_->SetSources(&ctx_.imgSpec.geo, &editor_.Board());

    // Made after the window's controls, the board is the stop after the last of
    // them and before the first when Tab goes round: the order of the others stays.

    // A press on the board or the piece box gives the board the keyboard focus,
    // and the cursor goes to the square pressed. This runs before the press is
    // handled, so that a field losing the focus has tidied its text before a piece
    // is lifted.
    connect(client, &ClientArea::Pressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) {
                const Geometry& g = ctx_.imgSpec.geo;
                const int sq = BrdHit(g, p.x(), p.y());
                if (sq < 0 && PcsBoxHit(g, p.x(), p.y()) == PcEmpty) return;
                board_->setFocus(Qt::MouseFocusReason);
                if (sq > 0) board_->SetCursor(sq);
            });

    auto bind = [this](auto signal, auto handler) {
        connect(board_, signal, this, [this, handler](auto... args) {
            RunCommand([&] { (this->*handler)(args...); });
            Client()->ShowCanvasChanges();
        });
    };
    bind(&BoardFocus::PutPiece, &TForm1::KeyPutPiece);
    bind(&BoardFocus::EmptySquare, &TForm1::KeyEmptySquare);
    bind(&BoardFocus::PickOrDrop, &TForm1::KeyPickOrDrop);
    bind(&BoardFocus::CancelPick, &TForm1::KeyCancel);
    bind(&BoardFocus::ChangeKind, &TForm1::KeyChangeKind);
    bind(&BoardFocus::ChangeColour, &TForm1::KeyChangeColour);

    // 編集 → 盤面をキーで編集: the keyboard's way onto the board from anywhere.
    QAction* keys = new QAction(QStringLiteral(u"盤面をキーで編集 (&B)"), this);
    keys->setObjectName(QStringLiteral("miKeyBoard"));
    keys->setShortcut(QKeySequence(Qt::Key_F2));
    ui_->mEdit->addSeparator()->setObjectName(QStringLiteral("NKeys"));
    ui_->mEdit->addAction(keys);
    connect(keys, &QAction::triggered, this, [this] { RunCommand([this] { miKeyBoardClick(); }); });

    // 編集 → 駒リストをコピー: the position as a piece list.
    QAction* list = new QAction(QStringLiteral(u"駒リストをコピー (&L)"), this);
    list->setObjectName(QStringLiteral("miCopyPieceList"));
    // With the other copies, after the text diagram's.
    const QList<QAction*> edit = ui_->mEdit->actions();
    const qsizetype after = edit.indexOf(ui_->miCopyTxtDiaFEN);
    ui_->mEdit->insertAction(after + 1 < edit.size() ? edit[after + 1] : nullptr, list);
    connect(list, &QAction::triggered, this,
            [this] { RunCommand([this] { miCopyPieceListClick(); }); });

    // Names that say what each control is for, where its caption alone does not.
    ui_->ChBoxCstlWtK->setAccessibleName(QStringLiteral(u"白 0-0 キャスリング可能"));
    ui_->ChBoxCstlWtQ->setAccessibleName(QStringLiteral(u"白 0-0-0 キャスリング可能"));
    ui_->ChBoxCstlBkK->setAccessibleName(QStringLiteral(u"黒 0-0 キャスリング可能"));
    ui_->ChBoxCstlBkQ->setAccessibleName(QStringLiteral(u"黒 0-0-0 キャスリング可能"));
    ui_->RBtnWtToMove->setAccessibleName(QStringLiteral(u"手番 白"));
    ui_->RBtnBkToMove->setAccessibleName(QStringLiteral(u"手番 黒"));
    ui_->EdEnPssnTgt->setAccessibleName(QStringLiteral(u"アンパサン 対象マス"));
    ui_->EdHalfMove->setAccessibleName(QStringLiteral(u"半手 計数"));
    ui_->Ed1stMoveNum->setAccessibleName(QStringLiteral(u"次手 番号"));
    ui_->SttTxtNumWt->setAccessibleName(QStringLiteral(u"白の駒数"));
    ui_->SttTxtNumBk->setAccessibleName(QStringLiteral(u"黒の駒数"));
    ui_->RGrpWhichToMove->setAccessibleName(QStringLiteral(u"手番"));
    ui_->GroupBox1->setAccessibleName(QStringLiteral(u"キャスリング 可能性"));
    ui_->PnlFEN->setAccessibleName(QStringLiteral(u"FEN 詳細"));
    ui_->Panel4->setAccessibleName(QStringLiteral(u"編集開始局面"));
}

void TForm1::KeyPutPiece(PieceCode pc) {
    // A press in the piece box and the release over the cursor's square.
    if (editor_.PickUp(pc, -1, {}).pc == PcEmpty) return;
    editor_.Drop(board_->Cursor());
}

void TForm1::KeyEmptySquare() {
    // A press on the square and the release off the board.
    if (editor_.PickUp(PcEmpty, board_->Cursor(), {}).pc == PcEmpty) return;
    editor_.Drop(-1);
}

void TForm1::KeyPickOrDrop(bool ctrl) {
    if (editor_.Dragging()) return;
    const int cursor = board_->Cursor();
    const int held = board_->Held();
    if (held == 0) {
        if (editor_.Board()[cursor] != PcEmpty) board_->Hold(cursor, ctrl);
        return;
    }
    // The drag from the square picked up to the cursor's square, as one step; with
    // Ctrl at either key the piece stays on its square too.
    const bool copy = ctrl || board_->HeldWithCtrl();
    board_->Release();
    if (editor_.PickUp(PcEmpty, held, DragMods{false, false, copy}).pc == PcEmpty) return;
    editor_.Drop(cursor);
}

void TForm1::KeyCancel() {
    if (editor_.Dragging()) {
        EndDragPuttingBack();
        return;
    }
    board_->Release();
}

void TForm1::KeyChangeKind() {
    editor_.ChangeInPlace(board_->Cursor(), DragMods{true, false, false});
}

void TForm1::KeyChangeColour() {
    editor_.ChangeInPlace(board_->Cursor(), DragMods{false, true, false});
}

void TForm1::miCopyPieceListClick() {
    ctx_.platform.clipboard->SetText(WritePieceList(editor_.Board(), editor_.Settings()));
    FlashStatusWarnings();
}

void TForm1::miKeyBoardClick() {
    board_->setFocus(Qt::ShortcutFocusReason);
}

} // namespace kivo
