// The edit history: steps, runs that join, the redo steps a new edit drops, and
// the depth.
#include "position/history.h"
#include "tests/position/posfixture.h"

#include <gtest/gtest.h>
#include <string>

namespace kivo {
namespace {

using test::Describe;
using test::State;

// Positions told apart by their half-move text alone.
PositionSnapshot At(int n) {
    PositionSnapshot s{IniLnrBrd, {}};
    s.pnl.EdHalfMove = std::to_string(n);
    return s;
}

TEST(EditHistory, UndoAndRedoWalkTheSteps) {
    EditHistory h;
    h.Reset(At(0));
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Undo().has_value());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(h.Commit(At(i)));
    EXPECT_EQ(h.UndoSteps(), 3u);

    for (int i = 2; i >= 0; --i) EXPECT_EQ(h.Undo(), At(i));
    EXPECT_FALSE(h.Undo().has_value());
    EXPECT_EQ(h.Current(), At(0));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(h.Redo(), At(i));
    EXPECT_FALSE(h.Redo().has_value());
    EXPECT_EQ(h.Current(), At(3));
}

TEST(EditHistory, SamePositionIsNoStep) {
    EditHistory h;
    h.Reset(At(0));
    EXPECT_FALSE(h.Commit(At(0)));
    EXPECT_FALSE(h.CanUndo());
    // One square of the board is a step, whatever wrote it.
    PositionSnapshot board = At(0);
    board.brd[SqrName2Index("e3")] = WtPawn;
    EXPECT_TRUE(h.Commit(board));
    EXPECT_EQ(h.Undo(), At(0));
}

// Marks are no step of their own: a change of marks alone joins the step before
// it, so undo never only turns a mark red again.
TEST(EditHistory, AChangeOfMarksAloneJoinsTheStepBefore) {
    EditHistory h;
    h.Reset(At(0));
    h.Commit(At(1));
    PositionSnapshot seen = At(1);
    seen.pnl.marks.ChBoxCstlWtK = !seen.pnl.marks.ChBoxCstlWtK;
    EXPECT_TRUE(h.Commit(seen, EditRun::CstlWtK));
    EXPECT_EQ(h.UndoSteps(), 1u);
    EXPECT_EQ(h.Current(), seen);
    // The click after the press is a step of its own although it names the run
    // the press named.
    PositionSnapshot toggled = seen;
    toggled.pnl.ChBoxCstlWtK = !toggled.pnl.ChBoxCstlWtK;
    EXPECT_TRUE(h.Commit(toggled, EditRun::CstlWtK));
    EXPECT_EQ(h.UndoSteps(), 2u);
    EXPECT_EQ(h.Undo(), seen);
    EXPECT_EQ(h.Undo(), At(0));
}

TEST(EditHistory, NewEditDropsTheRedoSteps) {
    EditHistory h;
    h.Reset(At(0));
    h.Commit(At(1));
    h.Commit(At(2));
    h.Undo();
    EXPECT_TRUE(h.CanRedo());
    h.Commit(At(7));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Undo(), At(1));
    EXPECT_EQ(h.Undo(), At(0));
}

TEST(EditHistory, RunsJoinUntilEnded) {
    struct Case {
        const char* name;
        EditRun first, second;
        bool endBetween;
        std::size_t steps;
    } cases[] = {
        {"same run", EditRun::HalfMove, EditRun::HalfMove, false, 1},
        {"same run, ended", EditRun::HalfMove, EditRun::HalfMove, true, 2},
        {"other run", EditRun::HalfMove, EditRun::FirstMoveNum, false, 2},
        {"no run", EditRun::None, EditRun::None, false, 2},
        {"run after none", EditRun::None, EditRun::HalfMove, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHistory h;
        h.Reset(At(0));
        h.Commit(At(1), c.first);
        if (c.endBetween) h.EndRun();
        h.Commit(At(2), c.second);
        EXPECT_EQ(h.UndoSteps(), c.steps);
        // One undo goes back to before the joined edits, or to between them.
        EXPECT_EQ(h.Undo(), c.steps == 1 ? At(0) : At(1));
    }
}

TEST(EditHistory, UndoEndsTheRun) {
    EditHistory h;
    h.Reset(At(0));
    h.Commit(At(1), EditRun::EnPssnTgt);
    h.Undo();
    h.Redo();
    h.Commit(At(2), EditRun::EnPssnTgt);
    EXPECT_EQ(h.Undo(), At(1));
}

TEST(EditHistory, KeepsTheLatestStepsToItsDepth) {
    EditHistory h;
    h.Reset(At(0));
    const int total = static_cast<int>(HistoryDepth) + 5;
    for (int i = 1; i <= total; ++i) h.Commit(At(i));
    EXPECT_EQ(h.UndoSteps(), HistoryDepth);
    static_assert(HistoryDepth >= 200);
    std::optional<PositionSnapshot> last;
    while (auto s = h.Undo()) last = s;
    EXPECT_EQ(last, At(total - static_cast<int>(HistoryDepth)));
}

TEST(EditHistory, ResetForgetsEverything) {
    EditHistory h;
    h.Reset(At(0));
    h.Commit(At(1));
    h.Commit(At(2));
    h.Undo();
    h.Reset(At(9));
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Current(), At(9));
    // A whole settings record survives a round trip, marks included.
    PositionSnapshot s{IniLnrBrd, State("W0 B1* K0* Q1 k0 q1* ep:e3* 12 40")};
    h.Commit(s);
    h.Undo();
    EXPECT_EQ(Describe(h.Redo()->pnl), "W0 B1* K0* Q1 k0 q1* ep:e3* 12 40");
}

} // namespace
} // namespace kivo
