// The edit history behind undo and redo: the whole position (board, the nine
// settings and the seven marks) before each completed edit. Plain data, no
// pictures: the window restores a position and redraws it.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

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

// A history whose steps carry nothing besides the position.
struct NoStepNote {
    bool operator==(const NoStepNote&) const = default;
};

// Each position of the history may carry a note of its owner's (what led to it,
// say), which comes back with the position on undo and redo. Only the position
// decides whether an edit is a step: a note never makes one.
template <class Note = NoStepNote> class BasicEditHistory {
public:
    // Forgets every step; `current` is the position shown now.
    void Reset(const PositionSnapshot& current, Note note = {}) {
        undo_.clear();
        redo_.clear();
        current_ = {current, std::move(note)};
        open_ = EditRun::None;
    }

    // Called after an edit with the position it left. A position equal to the
    // current one records nothing (and keeps the current note). A step is a change
    // of the board or of a setting's value: a change of marks alone joins the step
    // before it, keeping its note (and ends the open run, so that the change a
    // click makes after its press is a step of its own). With a run other than
    // None that is still open (the last step recorded was of the same run and
    // nothing ended it), the step grows instead of a new one being added. Returns
    // true when something changed. A new step drops the steps that could be redone.
    bool Commit(const PositionSnapshot& now, EditRun run = EditRun::None, Note note = {}) {
        if (now == current_.pos) return false;
        if (now.brd == current_.pos.brd && SameValues(now.pnl, current_.pos.pnl)) {
            current_.pos = now;
            open_ = EditRun::None;
            return true;
        }
        const bool joins = run != EditRun::None && run == open_ && !undo_.empty();
        if (!joins) {
            undo_.push_back(std::move(current_));
            if (undo_.size() > HistoryDepth) undo_.pop_front();
        }
        redo_.clear();
        current_ = {now, std::move(note)};
        open_ = run;
        return true;
    }

    // Records a step even when the position is the same as the current one: for a
    // change of the note that its owner counts as an edit of its own. Ends the open
    // run and drops the steps that could be redone.
    void Push(const PositionSnapshot& now, Note note) {
        undo_.push_back(std::move(current_));
        if (undo_.size() > HistoryDepth) undo_.pop_front();
        redo_.clear();
        current_ = {now, std::move(note)};
        open_ = EditRun::None;
    }

    // Replaces the position and the note of the current step without recording a
    // step: for a change its owner does not count as an edit. Undo goes back to the
    // step before it, and the steps that could be redone stay. Ends the open run.
    void Amend(const PositionSnapshot& now, Note note) {
        current_ = {now, std::move(note)};
        open_ = EditRun::None;
    }

    // Ends the open run: the next edit starts a step of its own.
    void EndRun() { open_ = EditRun::None; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }

    // The position to show after one step back or forward; nothing when there is
    // no such step. Either ends the open run; its note is CurrentNote() then.
    std::optional<PositionSnapshot> Undo() { return Walk(undo_, redo_); }
    std::optional<PositionSnapshot> Redo() { return Walk(redo_, undo_); }

    // The position as of the last step recorded, undone or redone, and its note.
    const PositionSnapshot& Current() const { return current_.pos; }
    const Note& CurrentNote() const { return current_.note; }

private:
    struct Step {
        PositionSnapshot pos;
        Note note;
    };

    std::optional<PositionSnapshot> Walk(std::deque<Step>& from, std::deque<Step>& to) {
        open_ = EditRun::None;
        if (from.empty()) return std::nullopt;
        to.push_back(std::move(current_));
        current_ = std::move(from.back());
        from.pop_back();
        return current_.pos;
    }

    std::deque<Step> undo_; // oldest first
    std::deque<Step> redo_; // next to redo last
    Step current_;
    EditRun open_ = EditRun::None;
};

using EditHistory = BasicEditHistory<>;

} // namespace kivo
