// Undo and redo. The history holds whole positions; every edit command ends with
// PositionEdited, which records a step when the position differs from the one
// recorded last, and announces the change to whoever listens.
#include "app/tform1.h"

#include "ui_tform1.h"

namespace kivo {

void TForm1::PositionEdited(EditRun run) {
    if (!history_.Commit(Snapshot(), run)) return;
    ShowHistoryState();
    emit PositionChanged();
}

void TForm1::ResetHistory() {
    history_.Reset(Snapshot());
    ShowHistoryState();
    emit PositionChanged();
}

void TForm1::ShowHistoryState() {
    ui_->miUndo->setEnabled(history_.CanUndo());
    ui_->miRedo->setEnabled(history_.CanRedo());
}

void TForm1::ShowSnapshot(const PositionSnapshot& s) {
    LnrBrd_ = s.brd;
    pnl_ = s.pnl;
    SyncPanel();
    DrawTheBrd();
    CountAndShowPcNumbers();
}

void TForm1::miUndoClick() {
    // While a piece is dragged the board is not settled: its square may be empty.
    if (DragPc_ != PcEmpty) return;
    // A change no command has recorded yet is a step of its own, so undo never
    // skips over what the user sees.
    history_.Commit(Snapshot());
    if (const auto s = history_.Undo()) {
        ShowSnapshot(*s);
        emit PositionChanged();
    }
    ShowHistoryState();
}

void TForm1::miRedoClick() {
    if (DragPc_ != PcEmpty) return;
    if (history_.Commit(Snapshot())) {
        // Something changed since the last step: there is nothing left to redo.
        ShowHistoryState();
        return;
    }
    if (const auto s = history_.Redo()) {
        ShowSnapshot(*s);
        emit PositionChanged();
    }
    ShowHistoryState();
}

} // namespace kivo
