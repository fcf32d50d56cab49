// The edit history behind undo and redo: the whole position (board, the nine
// settings and the seven marks) before each completed edit. Plain data, no
// pictures: the window restores a position and redraws it.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace kivo {

// Everything an edit can change.
struct PositionSnapshot {
    LnrBrdT brd{};
    FenPnlState pnl;
    bool operator==(const PositionSnapshot&) const = default;
};

// Edits that may join the step before them: the press on a control and the change
// it makes, a run of typing in one field. EditRun::None never joins.
enum class EditRun {
    None,
    SideToMove,
    CstlWtK,
    CstlWtQ,
    CstlBkK,
    CstlBkQ,
    EnPssnTgt,
    HalfMove,
    FirstMoveNum,
};

// How many steps the history keeps; older ones are forgotten.
inline constexpr std::size_t HistoryDepth = 1000;

class EditHistory {
public:
    // Forgets every step; `current` is the position shown now.
    void Reset(const PositionSnapshot& current);

    // Called after an edit with the position it left. A position equal to the
    // current one records nothing. A step is a change of the board or of a
    // setting's value: a change of marks alone joins the step before it (and ends
    // the open run, so that the change a click makes after its press is a step of
    // its own). With a run other than None that is still open (the last step
    // recorded was of the same run and nothing ended it), the step grows instead
    // of a new one being added. Returns true when something changed. A new step
    // drops the steps that could be redone.
    bool Commit(const PositionSnapshot& now, EditRun run = EditRun::None);

    // Ends the open run: the next edit starts a step of its own.
    void EndRun() { open_ = EditRun::None; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }

    // The position to show after one step back or forward; nothing when there is
    // no such step. Either ends the open run.
    std::optional<PositionSnapshot> Undo();
    std::optional<PositionSnapshot> Redo();

    // The position as of the last step recorded, undone or redone.
    const PositionSnapshot& Current() const { return current_; }

private:
    std::deque<PositionSnapshot> undo_; // oldest first
    std::deque<PositionSnapshot> redo_; // next to redo last
    PositionSnapshot current_;
    EditRun open_ = EditRun::None;
};

} // namespace kivo
