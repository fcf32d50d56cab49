#include "moves/chessrules.h"
#include "moves/jtext.h"
#include "tests/moves/movefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Find;
using test::Parse;
using test::Uci;

std::vector<std::string> UciList(const ChessPos& p) {
    MoveList l;
    GenLegalMoves(p, l);
    std::vector<std::string> v;
    for (const ChessMove& m : l) v.push_back(Uci(m));
    std::sort(v.begin(), v.end());
    return v;
}

bool Has(const ChessPos& p, const std::string& uci) {
    const auto v = UciList(p);
    return std::find(v.begin(), v.end(), uci) != v.end();
}

// The standard perft positions with the published leaf counts, to depths that
// stay quick; deeper ones run in bench_moves.
TEST(Perft, StandardPositions) {
    struct Case {
        const char* name;
        const char* fen;
        std::vector<std::uint64_t> counts; // depth 1, 2, ...
    };
    const Case cases[] = {
        {"initial",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         {20, 400, 8902, 197281}},
        {"Kiwipete",
         "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         {48, 2039, 97862}},
        {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238}},
        {"position 4",
         "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
         {6, 264, 9467}},
        {"position 4 mirrored",
         "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
         {6, 264, 9467}},
        {"position 5",
         "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
         {44, 1486, 62379}},
        {"position 6",
         "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
         {46, 2079, 89890}},
    };
    for (const Case& c : cases) {
        const ChessPos p = Parse(c.fen).Chess();
        for (std::size_t d = 0; d < c.counts.size(); ++d)
            EXPECT_EQ(Perft(p, static_cast<int>(d + 1)), c.counts[d])
                << c.name << " depth " << d + 1;
    }
}

TEST(Rules, SettingsMakeThePosition) {
    // Neither side-to-move button on: White moves, as the FEN writer has it.
    EXPECT_EQ(Parse("4k3/8/8/8/8/8/4P3/4K3 - - - 0 1").Chess().SideToMove(), Side::White);
    EXPECT_EQ(Parse("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1").Chess().SideToMove(), Side::Black);
    // The en-passant text counts only as a square of the right rank.
    struct Case {
        const char* fen;
        bool epCapture;
    };
    const Case cases[] = {
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6", true},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e3", false}, // rank 3 is Black's
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - -", false},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - ~", false},
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - i6", false},
        {"4k3/8/8/3P4/8/8/8/4K3 w - e6", false}, // no pawn to take
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", true},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e6", false},
    };
    for (const Case& c : cases) {
        const ChessPos p = Parse(c.fen).Chess();
        EXPECT_EQ(Has(p, p.stm == 0 ? "d5e6" : "d4e3"), c.epCapture) << c.fen;
    }
}

TEST(Rules, Castling) {
    struct Case {
        const char* fen;
        bool kingSide, queenSide;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", true, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - -", false, false},      // boxes off
        {"r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq -", false, true},   // no rook on h1
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq -", false, false},   // king not on e1
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq -", false, false}, // pieces between
        {"r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq -", false, false}, // out of check
        {"r3k2r/8/8/8/5r2/8/8/R3K2R w KQkq -", false, true},  // through f1
        {"r3k2r/8/8/8/6r1/8/8/R3K2R w KQkq -", false, true},  // into g1
        {"r3k2r/8/8/8/3r4/8/8/R3K2R w KQkq -", true, false},  // through d1
        {"r3k2r/8/8/8/1r6/8/8/R3K2R w KQkq -", true, true},   // b1 may be attacked
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", true, true},
        {"r3k2r/8/8/8/8/8/5R2/R3K3 b kq -", false, true}, // f8 attacked
    };
    for (const Case& c : cases) {
        const ChessPos p = Parse(c.fen).Chess();
        const std::string k = p.stm == 0 ? "e1g1" : "e8g8", q = p.stm == 0 ? "e1c1" : "e8c8";
        EXPECT_EQ(Has(p, k), c.kingSide) << c.fen;
        EXPECT_EQ(Has(p, q), c.queenSide) << c.fen;
    }
    // Castling moves the rook, and a right ends with a move of its king or rook
    // or a capture on its corner.
    const ChessPos p = Parse("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -").Chess();
    const ChessPos q = AfterMove(p, Find(p, "e1g1"));
    EXPECT_EQ(q.KindAt(5), PcKind::Rook);
    EXPECT_EQ(q.KindAt(7), PcKind::None);
    EXPECT_EQ(q.castle, CrBkK | CrBkQ);
    EXPECT_EQ(AfterMove(p, Find(p, "a1a8")).castle, CrWtK | CrBkK);
    EXPECT_EQ(AfterMove(Parse("r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq -").Chess(),
                        Find(Parse("r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq -").Chess(), "g2h1"))
                  .castle,
              CrWtQ | CrBkK | CrBkQ);
}

TEST(Rules, EnPassantAndPins) {
    // The capture that would leave the king open along the rank is no move.
    EXPECT_FALSE(Has(Parse("8/8/8/KPp4r/8/8/8/7k w - c6").Chess(), "b5c6"));
    EXPECT_TRUE(Has(Parse("8/8/8/KPp5/8/8/8/7k w - c6").Chess(), "b5c6"));
    // A pinned pawn may take en passant along its pin, but not when the pawn it
    // takes was shielding the king.
    EXPECT_TRUE(Has(Parse("7k/3b4/8/1Pp5/K7/8/8/8 w - c6").Chess(), "b5c6"));
    EXPECT_FALSE(Has(Parse("8/8/3b4/1Pp5/1K6/8/8/7k w - c6").Chess(), "b5c6"));
    // Taking the pawn that gives check en passant answers the check.
    const ChessPos check = Parse("8/8/8/2k5/3Pp3/8/8/4K3 b - d3").Chess();
    EXPECT_TRUE(InCheck(check));
    EXPECT_TRUE(Has(check, "e4d3"));
    const ChessPos q = AfterMove(check, Find(check, "e4d3"));
    EXPECT_EQ(q.KindAt(27), PcKind::None); // d4 taken
    EXPECT_EQ(q.KindAt(19), PcKind::Pawn);
    // A pinned piece moves only along its pin.
    const ChessPos pin = Parse("4k3/4r3/8/8/8/8/4R3/4K3 w - -").Chess();
    EXPECT_TRUE(Has(pin, "e2e7"));
    EXPECT_FALSE(Has(pin, "e2d2"));
}

TEST(Rules, PromotionAndPawnsOnTheirFirstRank) {
    const auto promos = UciList(Parse("1n5k/P7/8/8/8/8/8/K7 w - -").Chess());
    for (const char* m : {"a7a8q", "a7a8r", "a7a8b", "a7a8n", "a7b8q", "a7b8r", "a7b8b", "a7b8n"})
        EXPECT_NE(std::find(promos.begin(), promos.end(), m), promos.end()) << m;
    // The editor allows a pawn on its own first rank: it steps forward once, and
    // a white pawn on rank 8 (or a black one on rank 1) cannot move.
    const auto odd = UciList(Parse("P6k/8/8/8/8/8/8/K3P2p w - -").Chess());
    EXPECT_NE(std::find(odd.begin(), odd.end(), "e1e2"), odd.end());
    EXPECT_EQ(std::find(odd.begin(), odd.end(), "e1e3"), odd.end());
    for (const auto& m : odd) EXPECT_NE(m.substr(0, 2), "a8") << m;
}

TEST(Rules, TheKingIsNeverTaken) {
    // Black is in check with White to move: no game leads here; the rook does
    // not take the king.
    const ChessPos p = Parse("k7/8/8/8/8/8/8/R6K w - -").Chess();
    EXPECT_FALSE(Has(p, "a1a8"));
    EXPECT_TRUE(Has(p, "a1a7"));
}

TEST(Rules, CrowdedBoardsTheEditorCanHold) {
    // A ring of queens no game reaches has more legal moves than any game
    // position (218): the list holds them all.
    const ChessPos p = Parse("QQQQQQQk/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQQ w - -").Chess();
    MoveList l;
    GenLegalMoves(p, l);
    EXPECT_GT(l.size, 256);
    EXPECT_EQ(l.size, CountLegalMoves(p));
    EXPECT_EQ(static_cast<int>(UciList(p).size()), l.size);
}

TEST(Rules, KingsThatAreMissingOrTooMany) {
    struct Case {
        const char* fen;
        const char* problem;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/8 w", jtext::NoWhiteKing},
        {"8/8/8/8/8/8/8/4K3 w", jtext::NoBlackKing},
        {"4k3/8/8/8/8/8/8/K3K3 b", jtext::TwoWhiteKings},
        {"k3k3/8/8/8/8/8/8/4K3 w", jtext::TwoBlackKings},
        {"8/8/8/8/8/8/8/8 w", jtext::NoWhiteKing},
        {"4k3/8/8/8/8/8/8/4K3 w", ""},
    };
    for (const Case& c : cases) {
        const test::Pos pos = Parse(c.fen);
        EXPECT_EQ(KingProblem(pos.brd), c.problem) << c.fen;
        const bool ok = std::string(c.problem).empty();
        EXPECT_EQ(CountLegalMoves(pos.Chess()) > 0, ok) << c.fen;
        EXPECT_EQ(StateOf(pos.Chess()) == GameState::NoKings, !ok) << c.fen;
        if (!ok) {
            EXPECT_EQ(StateText(pos.brd, pos.pnl), c.problem) << c.fen;
        }
    }
}

TEST(Rules, CheckMateAndStalemate) {
    struct Case {
        const char* fen;
        GameState state;
        const char* text;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", GameState::Normal, ""},
        {"rnbqkbnr/ppppp2p/5p2/6pQ/4P3/8/PPPP1PPP/RNB1KBNR b KQkq -", GameState::Checkmate,
         jtext::Checkmate},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", GameState::Checkmate,
         jtext::Checkmate},
        {"4k3/8/8/8/8/8/4q3/4K3 w - -", GameState::Check, jtext::Check},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", GameState::Stalemate, jtext::Stalemate},
        // Double check: only the king may move.
        {"3rk3/8/8/8/8/1b6/8/3K4 w - -", GameState::Check, jtext::Check},
    };
    for (const Case& c : cases) {
        const test::Pos pos = Parse(c.fen);
        EXPECT_EQ(StateOf(pos.Chess()), c.state) << c.fen;
        EXPECT_EQ(StateText(pos.brd, pos.pnl), c.text) << c.fen;
    }
    // In the double check above the only moves are the king's.
    for (const auto& m : UciList(Parse("3rk3/8/8/8/8/1b6/8/3K4 w - -").Chess()))
        EXPECT_EQ(m.substr(0, 2), "d1");
}

} // namespace
} // namespace kivo
