#include "moves/jtext.h"
#include "moves/playmove.h"
#include "position/droprules.h"
#include "tests/moves/movefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Find;
using test::Parse;
using test::Uci;

// The settings as one line: side (w, b or -), castling boxes, en-passant text,
// half-move text, move-number text; "~" for an empty text.
std::string Settings(const FenPnlState& s) {
    auto text = [](const std::string& t) { return t.empty() ? std::string("~") : t; };
    std::string c;
    if (s.ChBoxCstlWtK) c += 'K';
    if (s.ChBoxCstlWtQ) c += 'Q';
    if (s.ChBoxCstlBkK) c += 'k';
    if (s.ChBoxCstlBkQ) c += 'q';
    if (c.empty()) c = "-";
    const std::string side =
        s.RBtnWtToMove ? (s.RBtnBkToMove ? "wb" : "w") : (s.RBtnBkToMove ? "b" : "-");
    return side + " " + c + " " + text(s.EdEnPssnTgt) + " " + text(s.EdHalfMove) + " " +
           text(s.Ed1stMoveNum);
}

TEST(PlayMove, SetsBoardAndSettings) {
    struct Case {
        const char* before;
        const char* uci;
        const char* after; // placement and settings as Parse reads them
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e7e5",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", "g1f3",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
        // A single step after a double step clears the en-passant text.
        {"4k3/8/8/8/8/8/4P3/4K3 w - a6 3 9", "e2e3", "4k3/8/8/8/8/4P3/8/4K3 b - - 0 9"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 4 20", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 5 20"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 4 20", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 5 21"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 4 20", "a1a2", "r3k2r/8/8/8/8/8/R7/4K2R b Kkq - 5 20"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 4 20", "h1h8", "r3k2R/8/8/8/8/8/8/R3K3 b Qq - 0 20"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 4 20", "e1d1", "r3k2r/8/8/8/8/8/8/R2K3R b kq - 5 20"},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 7 30", "d5e6", "4k3/8/4P3/8/8/8/8/4K3 b - - 0 30"},
        {"5n1k/4P3/8/8/8/8/8/K7 w - - 2 40", "e7f8n", "5N1k/8/8/8/8/8/8/K7 b - - 0 40"},
        {"7k/8/8/8/8/8/p7/7K b - - 2 40", "a2a1r", "7k/8/8/8/8/8/8/r6K w - - 0 41"},
        // Neither button on: White moves, then Black is to move.
        {"4k3/8/8/8/8/8/8/4K3 - - - 0 1", "e1e2", "4k3/8/8/8/8/8/4K3/8 b - - 1 1"},
        // Counter texts that are no number stay when they would count on; a reset
        // writes "0"; leading zeros go.
        {"4k3/8/8/8/8/8/4P3/4K3 b - - ~ ~", "e8e7", "8/4k3/8/8/8/8/4P3/4K3 w - - ~ ~"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - ~ ~", "e2e3", "4k3/8/8/8/8/4P3/8/4K3 b - - 0 ~"},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 007 0099", "e8e7", "8/4k3/8/8/8/8/4P3/4K3 w - - 8 100"},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 2147483647 2147483647", "e8e7",
         "8/4k3/8/8/8/8/4P3/4K3 w - - 2147483647 2147483647"},
    };
    for (const Case& c : cases) {
        test::Pos pos = Parse(c.before);
        const ChessMove m = Find(pos.Chess(), c.uci);
        pos.pnl.marks.EdEnPssnTgt = true; // a drag's mark stays
        PlayMove(pos.brd, pos.pnl, m);
        const test::Pos want = Parse(c.after);
        EXPECT_EQ(pos.brd, want.brd) << c.before << " " << c.uci;
        EXPECT_EQ(Settings(pos.pnl), Settings(want.pnl)) << c.before << " " << c.uci;
        EXPECT_TRUE(pos.pnl.marks.EdEnPssnTgt);
        // The board array agrees with the bitboard position after the move.
        EXPECT_EQ(pos.Chess().pcs[0][3], AfterMove(Parse(c.before).Chess(), m).pcs[0][3]);
    }
}

TEST(PlayMove, TypedMoves) {
    test::Pos pos = Parse("4r1k1/8/8/8/4P3/8/8/6K1 b - - 3 23");
    const test::Pos before = pos;
    const TypedMoveResult bad = PlayTypedMove(pos.brd, pos.pnl, "Qe4");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, std::string(jtext::Illegal) + ": Rxe4");
    EXPECT_EQ(pos.brd, before.brd);
    EXPECT_EQ(pos.pnl, before.pnl);

    const TypedMoveResult good = PlayTypedMove(pos.brd, pos.pnl, "23...Rxe4");
    ASSERT_TRUE(good.ok) << good.message;
    EXPECT_EQ(good.san, "Rxe4");
    EXPECT_EQ(good.mail, "23... Rxe4 (5854)");
    EXPECT_EQ(pos.brd, Parse("6k1/8/8/8/4r3/8/8/6K1").brd);
    EXPECT_EQ(Settings(pos.pnl), "w - - 0 24");
}

// The board after a drag of the piece on `from` to `to` (the drop rules decide
// the rest) and the settings the drag leaves.
struct Drag {
    LnrBrdT brd;
    FenPnlState pnl;
};
Drag DragOf(const test::Pos& pos, int from, int to, DragMods mods = {}) {
    Drag d{pos.brd, pos.pnl};
    const PickUpResult up = PickUp(d.brd, PcEmpty, from, mods);
    ApplyDrop(d.brd, d.pnl, up.pc, from, to);
    return d;
}

// Every legal move of a few hundred corpus positions, dragged from its square to
// its destination, is recognised as that move, except where the drop rules do
// something else than the move (they take a pawn beside a pawn that captures
// from its fifth rank); underpromotions cannot come from a drag.
TEST(Recognise, EveryDraggedMove) {
    const auto lines = test::Lines(KIVO_SOURCE_DIR "/tests/data/legal_positions.fen");
    ASSERT_GT(lines.size(), 1000u);
    int recognised = 0, otherDrops = 0;
    for (std::size_t i = 0; i < lines.size(); i += 50) {
        const test::Pos pos = Parse(lines[i]);
        const ChessPos p = pos.Chess();
        MoveList legal;
        GenLegalMoves(p, legal);
        for (const ChessMove& m : legal) {
            if (m.promo != PcKind::None && m.promo != PcKind::Queen) continue;
            const int from = IndexOfSq64(m.from), to = IndexOfSq64(m.to);
            const Drag d = DragOf(pos, from, to);
            LnrBrdT played = pos.brd;
            MoveOnBoard(played, m);
            const auto r = RecogniseMove(pos.brd, pos.pnl, d.brd);
            if (played == d.brd) {
                ++recognised;
                EXPECT_TRUE(r && *r == m) << lines[i] << " " << Uci(m);
            } else {
                ++otherDrops;
                EXPECT_EQ(m.kind, PcKind::Pawn) << lines[i] << " " << Uci(m);
                EXPECT_TRUE(m.flags & MvCapture) << lines[i] << " " << Uci(m);
                EXPECT_FALSE(r) << lines[i] << " " << Uci(m);
            }
        }
    }
    EXPECT_GT(recognised, 5000);
    EXPECT_LT(otherDrops, recognised / 100);
}

TEST(Recognise, NonMoves) {
    const test::Pos start = Parse("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const int e2 = SqrName2Index("e2"), e4 = SqrName2Index("e4"), d2 = SqrName2Index("d2"),
              d4 = SqrName2Index("d4"), g1 = SqrName2Index("g1"), f3 = SqrName2Index("f3");
    // Two pieces moved.
    Drag two = DragOf(start, e2, e4);
    two.brd[static_cast<std::size_t>(d4)] = WtPawn;
    two.brd[static_cast<std::size_t>(d2)] = PcEmpty;
    // A piece from the box.
    LnrBrdT added = start.brd;
    FenPnlState s = start.pnl;
    ApplyDrop(added, s, WtKnight, 0, f3);
    struct Case {
        const char* name;
        test::Pos before;
        LnrBrdT after;
    };
    const test::Pos promo = Parse("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const test::Pos castle = Parse("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    const Case cases[] = {
        {"nothing", start, start.brd},
        {"two pieces", start, two.brd},
        {"from the box", start, added},
        {"Ctrl copy", start, DragOf(start, g1, f3, {false, false, true}).brd},
        {"the other side", start, DragOf(start, SqrName2Index("e7"), SqrName2Index("e5")).brd},
        {"not a move", start, DragOf(start, g1, SqrName2Index("g3")).brd},
        {"Alt: the colour", start, DragOf(start, g1, f3, {false, true, false}).brd},
        {"Shift on the last step", promo,
         DragOf(promo, SqrName2Index("a7"), SqrName2Index("a8"), {true}).brd},
        {"king two squares, box off", castle,
         DragOf(castle, SqrName2Index("e1"), SqrName2Index("g1")).brd},
        {"no black king", Parse("8/8/8/8/8/8/4P3/4K3 w - - 0 1"),
         DragOf(Parse("8/8/8/8/8/8/4P3/4K3 w - - 0 1"), e2, e4).brd},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(RecogniseMove(c.before.brd, c.before.pnl, c.after)) << c.name;
    // And the plain drags of those positions are moves.
    EXPECT_TRUE(RecogniseMove(promo.brd, promo.pnl,
                              DragOf(promo, SqrName2Index("a7"), SqrName2Index("a8")).brd));
    EXPECT_TRUE(RecogniseMove(start.brd, start.pnl, DragOf(start, g1, f3).brd));
}

} // namespace
} // namespace kivo
