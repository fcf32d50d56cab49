/*
 * Keeps the position before each recorded edit in an undo list of at most HistoryDepth entries,
 * and moves the current position between the undo and redo lists.
 */
#include "position/history.h"

namespace kivo {

void EditHistory::Reset(const PositionSnapshot& current) {
    undo_.clear();
    redo_.clear();
    current_ = current;
    open_ = EditRun::None;
}

bool EditHistory::Commit(const PositionSnapshot& now, EditRun run) {
    if (now == current_) return false;
    // Same board and same setting values: only marks changed, so the current position is replaced
    // without a step and the open run ends.
    if (now.brd == current_.brd && SameValues(now.pnl, current_.pnl)) {
        current_ = now;
        open_ = EditRun::None;
        return true;
    }
    // Joins only a repeat of the open run, and only when a step exists to grow.
    const bool joins = run != EditRun::None && run == open_ && !undo_.empty();
    if (!joins) {
        undo_.push_back(current_);
        if (undo_.size() > HistoryDepth) undo_.pop_front();
    }
    redo_.clear();
    current_ = now;
    open_ = run;
    return true;
}

std::optional<PositionSnapshot> EditHistory::Undo() {
    open_ = EditRun::None;
    if (undo_.empty()) return std::nullopt;
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    return current_;
}

std::optional<PositionSnapshot> EditHistory::Redo() {
    open_ = EditRun::None;
    if (redo_.empty()) return std::nullopt;
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    return current_;
}

} // namespace kivo
