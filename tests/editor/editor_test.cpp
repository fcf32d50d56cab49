// The editor core on its own: what each command does to the position and the
// history, and what it tells its observer.
#include "editor/editor.h"
#include "tests/editor/editorfixture.h"

#include "tests/position/posfixture.h"
#include "textdiag/textdiag.h"

#include <gtest/gtest.h>
#include <vector>

namespace kivo {
namespace {

using test::Board;
using test::Describe;
using test::Picture;
using test::State;

using test::Recorder;

// Builds the bit set of the named squares in the form EditorChange::squares uses, by OR-ing each
// square's bit; an empty list gives 0 and a name given twice counts once, so {"e2", "e4"} gives
// the two bits an undone e2-e4 drag must report.
std::uint64_t Bits(std::initializer_list<const char*> squares) {
    std::uint64_t bits = 0;
    for (const char* s : squares) bits |= SquareBit(SqrName2Index(s));
    return bits;
}

// The editor is declared before the recorder, so it is built first and destroyed last; the
// recorder's destructor still calls SetObserver on it.
class EditorTest : public ::testing::Test {
protected:
    // Drops anything told while the fixture was built, so each test counts only the changes its
    // own calls cause.
    void SetUp() override { rec.Clear(); }
    // Loads a board with settings in the Describe text form, then empties the history and the
    // recorder, so the load is neither an undo step nor a told change and the step counts below
    // start from zero.
    void Start(const LnrBrdT& brd, const char* state) {
        editor.Load({brd, State(state)});
        editor.ResetHistory();
        rec.Clear();
    }
    Editor editor;
    Recorder rec{editor};
    TextDiag td; // an empty template: a paste reads FEN only
};

// In the settings text W and B are the side-to-move boxes, K Q k q the castling rights, then the
// en-passant target, the half-move clock and the first move number; a star after a value is a red
// mark.
TEST_F(EditorTest, StartsAtTheGameStartWithNothingToUndo) {
    EXPECT_EQ(editor.Board(), IniLnrBrd);
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
    EXPECT_FALSE(editor.History().CanUndo());
    EXPECT_FALSE(editor.Dragging());
}

TEST_F(EditorTest, ADropFromTheBoxIsToldOnceWithEverythingItChanged) {
    // Square -1 means the piece comes from the box; the result still reports from as 0.
    const PickUpResult r = editor.PickUp(WtKnight, -1, {});
    EXPECT_EQ(r.pc, WtKnight);
    EXPECT_EQ(r.from, 0);
    // The press changes no square: only the drag is told.
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_TRUE(rec.changes[0].drag);
    EXPECT_EQ(rec.changes[0].squares, 0u);
    EXPECT_TRUE(rec.dragging[0]);
    rec.Clear();

    // The drop is told as one change carrying everything at once: the square written, the side to
    // move, its mark, the new step and the end of the drag, with Dragging() already false when
    // told.
    editor.Drop(SqrName2Index("e4"));
    ASSERT_EQ(rec.changes.size(), 1u);
    const EditorChange& c = rec.changes[0];
    EXPECT_EQ(c.squares, Bits({"e4"}));
    EXPECT_TRUE(c.settings); // Black to move
    EXPECT_TRUE(c.marks);
    EXPECT_TRUE(c.history);
    EXPECT_TRUE(c.drag);
    EXPECT_FALSE(rec.dragging[0]);
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1* K1 Q1 k1 q1 ep:- 0 1");
    EXPECT_EQ(editor.History().UndoSteps(), 1u);
}

TEST_F(EditorTest, ALiftedPieceLeavesItsSquareAtOnceAndComesBackOnCancel) {
    const int e2 = SqrName2Index("e2");
    // The press alone empties e2 and tells that square while the drag is already under way.
    editor.PickUp(PcEmpty, e2, {});
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_EQ(rec.changes[0].squares, Bits({"e2"}));
    EXPECT_TRUE(rec.dragging[0]);
    EXPECT_EQ(editor.Board()[e2], PcEmpty);
    EXPECT_EQ(editor.DragFrom(), e2);

    // Undo and a second press do nothing while the piece is in the hand.
    editor.Undo();
    // The second press is refused with PcEmpty and the pawn stays in the hand.
    EXPECT_EQ(editor.PickUp(WtQueen, -1, {}).pc, PcEmpty);
    EXPECT_EQ(editor.DragPc(), WtPawn);

    rec.Clear();
    // Cancelling puts the pawn back and tells e2 again but adds no step, so the history is as
    // empty as before the press.
    editor.CancelDrag();
    EXPECT_EQ(editor.Board(), IniLnrBrd);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_EQ(rec.changes[0].squares, Bits({"e2"}));
    EXPECT_FALSE(rec.changes[0].history); // no step
    EXPECT_FALSE(editor.History().CanUndo());
}

TEST_F(EditorTest, APieceThrownAwayIsToldAsTheSquareItLeft) {
    editor.PickUp(PcEmpty, SqA1, {});
    rec.Clear();
    // Dropping on -1 throws the piece away, and only the square it left is told.
    editor.Drop(-1);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_EQ(rec.changes[0].squares, Bits({"a1"}));
    // With the a1 rook gone the queen-side right goes off and is marked; the undo restores both
    // the board and the right, without the mark.
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q0* k1 q1 ep:- 0 1");
    editor.Undo();
    EXPECT_EQ(editor.Board(), IniLnrBrd);
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
}

TEST_F(EditorTest, MovingOverSquaresIsToldOnlyWhenTheSquareChanges) {
    // A box piece empties no square, so hovering changes no board square and only the drag is
    // told.
    editor.PickUp(BkRook, -1, {});
    rec.Clear();
    const int e4 = SqrName2Index("e4");
    editor.MoveTo(e4);
    editor.MoveTo(e4);
    editor.MoveTo(-1);
    editor.MoveTo(999); // no square: the same as off the board
    // Only the first move onto e4 and the step off to -1 are told; the repeat onto e4 and 999,
    // which counts as -1 again, are not.
    ASSERT_EQ(rec.changes.size(), 2u);
    EXPECT_EQ(editor.DragOver(), -1);
    EXPECT_EQ(rec.changes[0].squares, 0u);
    EXPECT_TRUE(rec.changes[0].drag);
}

// A Shift-, Alt- or Ctrl-click in place is exactly the press and the release on
// the same square.
TEST_F(EditorTest, ChangeInPlaceEqualsAClickWithTheSameKeys) {
    const LnrBrdT brd = Board({{"e1", WtKing}, {"h1", WtRook}, {"e4", WtPawn}, {"c6", BkKnight}});
    const char* state = "W1 B0 K1 Q0 k0 q0 ep:- 3 9";
    // Each square, including the empty d5, is tried with every key combination, each run from a
    // fresh load.
    for (const char* sq : {"e1", "e4", "c6", "h1", "d5"}) {
        for (DragMods mods : {DragMods{true, false, false}, DragMods{false, true, false},
                              DragMods{true, true, false}, DragMods{false, false, true}}) {
            SCOPED_TRACE(std::string(sq) + " shift " + std::to_string(mods.shift) + " alt " +
                         std::to_string(mods.alt) + " ctrl " + std::to_string(mods.ctrl));
            Start(brd, state);
            editor.PickUp(PcEmpty, SqrName2Index(sq), mods);
            editor.Drop(SqrName2Index(sq));
            const PositionSnapshot clicked = editor.Position();

            Start(brd, state);
            editor.ChangeInPlace(SqrName2Index(sq), mods);
            // Pictures and Describe text are compared so a failure prints boards and settings
            // readably.
            EXPECT_EQ(Picture(editor.Board()), Picture(clicked.brd));
            EXPECT_EQ(Describe(editor.Settings()), Describe(clicked.pnl));
            // ChangeInPlace tells at most one change, while a press and a release each tell their
            // own.
            EXPECT_LE(rec.changes.size(), 1u);
        }
    }
}

// A step is a change of the board or of a setting's value: the press that only
// acknowledges a red mark joins the step before it, and the click after it is a
// step of its own.
TEST_F(EditorTest, AcknowledgingAMarkIsNoStepOfItsOwn) {
    editor.PickUp(PcEmpty, SqH1, {});
    editor.Drop(SqrName2Index("h4")); // the king-side box goes off, marked
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1* K0* Q1 k1 q1 ep:- 0 1");
    // The rook drag also gave the move to Black, marked.
    ASSERT_EQ(editor.History().UndoSteps(), 1u);
    rec.Clear();
    // The press only acknowledges the mark on K: it tells marks but not settings and adds no step,
    // joining the drag's step.
    editor.PressCastling(CstlRight::WtK);
    EXPECT_EQ(editor.History().UndoSteps(), 1u);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_TRUE(rec.changes[0].marks);
    EXPECT_FALSE(rec.changes[0].settings);
    // Switching the right back on changes a value, so it is a step of its own.
    editor.SetCastling(CstlRight::WtK, true);
    EXPECT_EQ(editor.History().UndoSteps(), 2u);
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1* K1 Q1 k1 q1 ep:- 0 1");
    editor.Undo();
    // Undo lands on K0 without its star: the acknowledgement belongs to the drag's step, and only
    // undoing that step restores the start.
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1* K0 Q1 k1 q1 ep:- 0 1");
    editor.Undo();
    EXPECT_EQ(editor.Board(), IniLnrBrd);
    EXPECT_FALSE(editor.History().CanUndo());
}

TEST_F(EditorTest, ARunOfTypingIsOneStepAndLeavingTidiesIt) {
    // Each call gives the field's whole text; the three make one step.
    for (const char* t : {"0", "00", "007"}) editor.SetHalfMoveText(t);
    // Leaving tidies 007 to 7 without adding a step.
    editor.LeaveHalfMove();
    EXPECT_EQ(editor.Settings().EdHalfMove, "7");
    EXPECT_EQ(editor.History().UndoSteps(), 1u);
    // Typing after leaving starts a new run and so a new step.
    editor.SetHalfMoveText("70");
    EXPECT_EQ(editor.History().UndoSteps(), 2u);
    // The side-to-move click: both marks go at the press.
    Start(IniLnrBrd, "W0 B1* K1 Q1 k1 q1 ep:e3* 0 1");
    editor.PressSideToMove();
    editor.SetSideToMove(Side::White);
    // The click leaves W and B unmarked while the en-passant mark stays.
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q1 k1 q1 ep:e3* 0 1");
    // A press in the en-passant field joins its typing.
    editor.PressEnPassant();
    editor.SetEnPassantText("e");
    editor.SetEnPassantText("e6");
    editor.LeaveEnPassant();
    // The side-to-move click is one step and the en-passant press with its typing the second; the
    // typed e6 carries no mark.
    EXPECT_EQ(editor.History().UndoSteps(), 2u);
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q1 k1 q1 ep:e6 0 1");
}

TEST_F(EditorTest, PasteAppliesAReadPositionAsOneStepWithoutMarks) {
    Start(IniLnrBrd, "W0 B1* K1 Q1 k1 q1 ep:e3* 0 1");
    // Text with no record and a board of seven ranks are refused with their own outcomes and tell
    // nothing.
    EXPECT_EQ(editor.Paste("no record here", td), PasteOutcome::Nothing);
    EXPECT_EQ(editor.Paste("8/8/8/8/8/8/8 w - - 0 1", td), PasteOutcome::Not64Squares);
    EXPECT_TRUE(rec.changes.empty());

    EXPECT_EQ(editor.Paste("4k3/8/8/8/8/8/8/4K2R b K - 7 40", td), PasteOutcome::Applied);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_TRUE(rec.changes[0].history);
    // The settings come from the FEN, and the earlier marks, such as the one on e3, are gone.
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1 K1 Q0 k0 q0 ep:- 7 40");
    editor.Undo();
    EXPECT_EQ(editor.Board(), IniLnrBrd);
    editor.Redo();
    EXPECT_EQ(Picture(editor.Board()),
              Picture(Board({{"e8", BkKing}, {"e1", WtKing}, {"h1", WtRook}})));
}

TEST_F(EditorTest, ResetAndClearAreStepsThatClearTheMarks) {
    Start(Board({{"a1", BkPawn}}), "W1* B0 K0* Q0 k0 q0 ep:e3* 5 9");
    editor.Reset();
    EXPECT_EQ(editor.Board(), IniLnrBrd);
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
    // Clear empties the board, switches every box off and sets the counters to 0 and 1.
    editor.Clear();
    EXPECT_EQ(Picture(editor.Board()), Picture(Board({})));
    EXPECT_EQ(Describe(editor.Settings()), "W0 B0 K0 Q0 k0 q0 ep:- 0 1");
    // A reset where nothing changes records nothing and tells nothing.
    rec.Clear();
    editor.Clear();
    EXPECT_TRUE(rec.changes.empty());
    // Only Reset and the first Clear count as steps.
    EXPECT_EQ(editor.History().UndoSteps(), 2u);
}

TEST_F(EditorTest, UndoAndRedoTellWhatTheyChanged) {
    const int e2 = SqrName2Index("e2"), e4 = SqrName2Index("e4");
    editor.PickUp(PcEmpty, e2, {});
    editor.Drop(e4);
    rec.Clear();
    editor.Undo();
    ASSERT_EQ(rec.changes.size(), 1u);
    // Undoing the drag tells both squares, the settings, the marks and the history in one change.
    EXPECT_EQ(rec.changes[0].squares, Bits({"e2", "e4"}));
    EXPECT_TRUE(rec.changes[0].settings);
    EXPECT_TRUE(rec.changes[0].marks);
    EXPECT_TRUE(rec.changes[0].history);
    rec.Clear();
    editor.Undo(); // nothing left
    EXPECT_TRUE(rec.changes.empty());
    editor.Redo();
    EXPECT_EQ(editor.Board()[e4], WtPawn);
    // Redo brings back the drag's marks on B and e3 along with its values.
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1* K1 Q1 k1 q1 ep:e3* 0 1");
}

} // namespace
} // namespace kivo
