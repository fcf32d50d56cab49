// What the editor changed, shown; undo and redo.
#include "app/tform1.h"

#include "app/boardfocus.h"
#include "app/statusmoves.h"
#include "ui_tform1.h"

namespace kivo {

void TForm1::EditorChanged(const EditorChange& change) {
    if (change.squares != 0) {
        DrawTheBrd();
        board_->PiecesChanged(change.squares);
        // A piece picked up by the keyboard whose square changed is no longer there.
        if (board_->Held() != 0 && (change.squares & SquareBit(board_->Held())) != 0 &&
            !editor_.Dragging())
            board_->Release();
    }
    if (change.settings || change.marks) SyncPanel();
    // A piece lifted off the board is still counted and still in the FEN until it
    // is dropped.
    if (!editor_.Dragging()) {
        if (change.squares != 0) CountAndShowPcNumbers();
        if (change.squares != 0 || change.settings || change.lastMove) UpdateStatusLine();
    }
    if (change.game || change.history) ShowGameState();
    // What a paste said of the games it held goes with the next step.
    if (change.history && !stepping_ && moves_ != nullptr) moves_->SetGameNotice({});
    if (change.history || change.game) ShowGameTitle();
    if (change.history) {
        ShowHistoryState();
        emit PositionChanged();
    }
}

void TForm1::ShowWholePosition() {
    SyncPanel();
    DrawTheBrd();
    CountAndShowPcNumbers();
    UpdateStatusLine();
    ShowHistoryState();
    ShowGameState();
}

void TForm1::ShowHistoryState() {
    ui_->miUndo->setEnabled(editor_.History().CanUndo());
    ui_->miRedo->setEnabled(editor_.History().CanRedo());
}

void TForm1::miUndoClick() {
    editor_.Undo();
}

void TForm1::miRedoClick() {
    editor_.Redo();
}

} // namespace kivo
