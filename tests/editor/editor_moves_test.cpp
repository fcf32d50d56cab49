// Moves in the editor core: drags recognised as moves, typed moves, the last
// move through undo and redo, and the option that lets a recognised drag count
// the move as a typed move does.
#include "editor/editor.h"
#include "tests/editor/editorfixture.h"

#include "tests/moves/movefixture.h"
#include "tests/position/posfixture.h"
#include "textdiag/textdiag.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Describe;

using test::Recorder;
using test::Sq;

class EditorMovesTest : public ::testing::Test {
protected:
    void Start(const std::string& fen) {
        const test::Pos p = test::Parse(fen);
        editor.Load({p.brd, p.pnl});
        editor.ResetHistory();
        rec.changes.clear();
    }
    // A drag of the piece on `from` to `to`.
    void Drag(const char* from, const char* to, DragMods mods = {}) {
        editor.PickUp(PcEmpty, Sq(from), mods);
        editor.Drop(Sq(to));
    }
    std::string Mail() const { return editor.LastMove() ? editor.LastMove()->mail : "(none)"; }

    Editor editor;
    Recorder rec{editor};
};

// The drag rules move the castling rook, take the pawn en passant and promote:
// such drags are the moves they make, numbered as the position before them.
TEST_F(EditorMovesTest, DragsThatAreMovesAreRecognised) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        const char* mail;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2", "e4", "1. e4 (5254)"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 17", "e1", "g1", "17. O-O (5171)"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 17", "e8", "c8", "17... O-O-O (5838)"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 5", "e5", "d6", "5. exd6 (5546)"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 40", "a7", "a8", "40. a8=Q+ (17181)"},
        {"4r1k1/8/8/8/4R3/8/8/6K1 b - - 0 23", "e8", "e4", "23... Rxe4 (5854)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Start(c.fen);
        const FenPnlState before = editor.Settings();
        Drag(c.from, c.to);
        EXPECT_EQ(Mail(), c.mail);
        ASSERT_EQ(rec.changes.size(), 2u); // the press and the drop
        EXPECT_FALSE(rec.changes[0].lastMove);
        EXPECT_TRUE(rec.changes[1].lastMove);
        // Recognising changes nothing the drag did: the counters stay.
        EXPECT_EQ(editor.Settings().EdHalfMove, before.EdHalfMove);
        EXPECT_EQ(editor.Settings().Ed1stMoveNum, before.Ed1stMoveNum);
    }
}

TEST_F(EditorMovesTest, DragsThatAreNoMovesAreNotAndForgetTheLastMove) {
    struct Case {
        const char* what;
        const char* from; // nullptr: a white queen from the piece box
        const char* to;
        DragMods mods;
    };
    const Case cases[] = {
        {"an illegal knight jump", "g1", "g4", {}},
        {"the side not to move", "e7", "e5", {}},
        {"a copy with Ctrl", "e2", "e4", {false, false, true}},
        {"a piece from the box", nullptr, "e4", {}},
        {"a piece thrown away", "b1", nullptr, {}},
        {"a pawn that changes its kind", "e2", "e4", {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        editor.PlayMove("d4");
        ASSERT_EQ(Mail(), "1. d4 (4244)");
        editor.PlayMove("d5");
        rec.changes.clear();
        if (c.from != nullptr) {
            editor.PickUp(PcEmpty, Sq(c.from), c.mods);
        } else {
            editor.PickUp(WtQueen, -1, c.mods);
        }
        editor.Drop(c.to != nullptr ? Sq(c.to) : -1);
        EXPECT_FALSE(editor.LastMove().has_value()) << Mail();
        ASSERT_FALSE(rec.changes.empty());
        EXPECT_TRUE(rec.changes.back().lastMove);
    }
}

// The drag sets an en-passant square for any pawn that arrives on its fourth
// rank; after a move other than a double step that square cannot be right.
TEST_F(EditorMovesTest, AOneStepPawnMoveThatSetsAnEnPassantSquareIsFlagged) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        bool wrong;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 9", "e3", "e4", true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 9", "e2", "e4", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 9", "e2", "e3", false},
        {"4k3/8/8/8/3p4/4P3/8/4K3 w - - 0 9", "e3", "d4", true},
        {"4k3/8/3p4/8/8/8/8/4K3 b - - 0 9", "d6", "d5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.from + c.to);
        Start(c.fen);
        Drag(c.from, c.to);
        ASSERT_TRUE(editor.LastMove().has_value());
        EXPECT_EQ(editor.LastMove()->wrongEnPassant, c.wrong);
        // The drag's setting stays either way.
        EXPECT_EQ(editor.Settings().EdEnPssnTgt != "-", c.wrong || std::string(c.to) == "e4");
    }
}

TEST_F(EditorMovesTest, ATypedMoveIsOneStepAndAnIllegalOneChangesNothing) {
    Start("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 17");
    const TypedMoveResult r = editor.PlayMove("5171");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.mail, "17. O-O (5171)");
    EXPECT_EQ(editor.Board()[Sq("f1")], WtRook);
    EXPECT_EQ(Describe(editor.Settings()), "W0 B1 K0 Q0 k1 q1 ep:- 4 17");
    EXPECT_EQ(editor.History().UndoSteps(), 1u);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_TRUE(rec.changes[0].lastMove && rec.changes[0].history && rec.changes[0].settings);

    rec.changes.clear();
    const PositionSnapshot before = editor.Position();
    for (const char* bad : {"Ke6", "Qd1", "", "zz9", "e4"}) {
        SCOPED_TRACE(bad);
        const TypedMoveResult refused = editor.PlayMove(bad);
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.message.empty());
    }
    EXPECT_EQ(editor.Position(), before);
    EXPECT_EQ(Mail(), "17. O-O (5171)");
    EXPECT_TRUE(rec.changes.empty());

    editor.Undo();
    EXPECT_EQ(Describe(editor.Settings()), "W1 B0 K1 Q1 k1 q1 ep:- 3 17");
    EXPECT_EQ(editor.Board()[Sq("e1")], WtKing);
}

TEST_F(EditorMovesTest, ATypedMoveEndsADragUnderWayFirst) {
    Start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    editor.PickUp(PcEmpty, Sq("g1"), {});
    ASSERT_TRUE(editor.Dragging());
    ASSERT_TRUE(editor.PlayMove("Nf3").ok);
    EXPECT_FALSE(editor.Dragging());
    EXPECT_EQ(editor.Board()[Sq("f3")], WtKnight);
    EXPECT_EQ(editor.Board()[Sq("g1")], PcEmpty);
}

TEST_F(EditorMovesTest, UndoAndRedoBringBackTheMoveOfTheirStep) {
    Start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Drag("e2", "e4");
    editor.PlayMove("c5");
    editor.SetHalfMoveText("5"); // an edit that is no move
    EXPECT_EQ(Mail(), "(none)");

    rec.changes.clear();
    editor.Undo();
    EXPECT_EQ(Mail(), "1... c5 (3735)");
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_TRUE(rec.changes[0].lastMove);
    editor.Undo();
    EXPECT_EQ(Mail(), "1. e4 (5254)");
    editor.Undo();
    EXPECT_EQ(Mail(), "(none)");
    editor.Redo();
    editor.Redo();
    EXPECT_EQ(Mail(), "1... c5 (3735)");
    editor.Redo();
    EXPECT_EQ(Mail(), "(none)");

    // A paste forgets the move; undoing the paste brings it back.
    editor.Undo();
    TextDiag td;
    ASSERT_EQ(editor.Paste("4k3/8/8/8/8/8/8/4K3 w - - 0 1", td), PasteOutcome::Applied);
    EXPECT_EQ(Mail(), "(none)");
    editor.Undo();
    EXPECT_EQ(Mail(), "1... c5 (3735)");
    editor.Reset();
    EXPECT_EQ(Mail(), "(none)");
}

// With the option on, a recognised drag counts as a typed move counts: the clock
// is reset by a pawn move or a capture and grows otherwise, the number grows
// after Black's move. Everything else is the drag's own doing.
TEST_F(EditorMovesTest, TheCountersOptionMakesARecognisedDragCount) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        const char* off; // the settings after the drag, option off
        const char* on;  // and on
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 5 9", "g1", "f3", "W0 B1* K0 Q0 k0 q0 ep:- 5 9",
         "W0 B1* K0 Q0 k0 q0 ep:- 6 9"},
        {"4k1n1/8/8/8/8/8/8/4K3 b - - 5 9", "g8", "f6", "W1* B0 K0 Q0 k0 q0 ep:- 5 9",
         "W1* B0 K0 Q0 k0 q0 ep:- 6 10"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 5 9", "e2", "e4", "W0 B1* K0 Q0 k0 q0 ep:e3* 5 9",
         "W0 B1* K0 Q0 k0 q0 ep:e3* 0 9"},
        {"4k3/8/8/8/8/5p2/8/4K1N1 w - - 5 9", "g1", "f3", "W0 B1* K0 Q0 k0 q0 ep:- 5 9",
         "W0 B1* K0 Q0 k0 q0 ep:- 0 9"},
        // No move: the counters stay either way.
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 5 9", "g1", "g5", "W0 B1* K0 Q0 k0 q0 ep:- 5 9",
         "W0 B1* K0 Q0 k0 q0 ep:- 5 9"},
    };
    EXPECT_FALSE(editor.MoveCountersFollowDrag());
    for (const Case& c : cases) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(c.fen) + (on ? " on" : " off"));
            editor.SetMoveCountersFollowDrag(on);
            Start(c.fen);
            Drag(c.from, c.to);
            EXPECT_EQ(Describe(editor.Settings()), on ? c.on : c.off);
            // One step all the same.
            EXPECT_EQ(editor.History().UndoSteps(), 1u);
        }
    }
    editor.SetMoveCountersFollowDrag(false);
}

} // namespace
} // namespace kivo
