#include "bytetext/cp932.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace kivo {
namespace {

struct Position {
    LnrBrdT brd{};
    FenPnlState pnl;
};

Position Initial() {
    Position p;
    InitBoard(p.brd);
    InitSettings(p.pnl);
    return p;
}

Position Cleared() {
    Position p;
    InitBoard(p.brd); // the border cells
    ClearBoard(p.brd);
    ClearSettings(p.pnl);
    return p;
}

TEST(FenWriter, InitialAndClearedPositions) {
    const Position ini = Initial();
    EXPECT_EQ(FEN2Buff(ini.brd, ini.pnl, "", ""),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(Epd2Buff(ini.brd, ini.pnl), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    const Position clr = Cleared();
    EXPECT_EQ(FEN2Buff(clr.brd, clr.pnl, "", ""), "8/8/8/8/8/8/8/8 w - - 0 1");
}

TEST(FenWriter, PlacementRunsAndLetters) {
    Position p = Cleared();
    p.brd[SqA8] = p.brd[SqH8] = BkRook;
    p.brd[SqA1] = p.brd[SqH1] = WtRook;
    for (int f = 0; f < 8; ++f) p.brd[SqrOf(f, 6)] = BkPawn; // rank 7
    p.brd[SqrName2Index("e4")] = WtKnight;
    p.brd[SqrName2Index("a2")] = WtKing;
    p.brd[SqrName2Index("h2")] = BkQueen;
    EXPECT_EQ(Epd2Buff(p.brd, p.pnl), "r6r/pppppppp/8/8/4N3/8/K6q/R6R w - -");
}

// Every way of a rank to be occupied, written as a plain count of empty squares
// and letters would write it: on rank 8, and on rank 1 with the other pieces.
TEST(FenWriter, EveryOccupancyOfARank) {
    for (int occupied = 0; occupied < 256; ++occupied) {
        Position p = Cleared();
        std::string rank8, rank1;
        int empties = 0;
        for (int f = 0; f < 8; ++f) {
            if ((occupied >> f & 1) == 0) {
                ++empties;
                continue;
            }
            if (empties > 0) {
                rank8 += static_cast<char>('0' + empties);
                rank1 += static_cast<char>('0' + empties);
            }
            empties = 0;
            const auto black = static_cast<PieceCode>(f % 6);      // k q r b n p k q
            const auto white = static_cast<PieceCode>(12 - f % 6); // K Q R B N P K Q
            p.brd[SqrOf(f, 7)] = black;
            p.brd[SqrOf(f, 0)] = white;
            rank8 += PcLetters[black];
            rank1 += PcLetters[white];
        }
        if (empties > 0) {
            rank8 += static_cast<char>('0' + empties);
            rank1 += static_cast<char>('0' + empties);
        }
        EXPECT_EQ(Epd2Buff(p.brd, p.pnl), rank8 + "/8/8/8/8/8/8/" + rank1 + " w - -") << occupied;
    }
}

// The window rebuilds its FEN buffer in place: what the buffer held before, longer
// or shorter, leaves no trace.
TEST(FenWriter, RebuildInPlaceReplacesTheOldText) {
    const Position ini = Initial();
    const Position clr = Cleared();
    std::string buf(300, 'x');
    FEN2Buff(clr.brd, clr.pnl, "<", ">", buf);
    EXPECT_EQ(buf, "<8/8/8/8/8/8/8/8 w - - 0 1>");
    FEN2Buff(ini.brd, ini.pnl, "[FEN \"", "\"]", buf);
    EXPECT_EQ(buf, FEN2Buff(ini.brd, ini.pnl, "[FEN \"", "\"]"));
    FEN2Buff(clr.brd, clr.pnl, "", "", buf);
    EXPECT_EQ(buf, "8/8/8/8/8/8/8/8 w - - 0 1");
}

TEST(FenWriter, SettingsAreCopiedAsShown) {
    struct Case {
        const char* name;
        void (*edit)(FenPnlState&);
        std::string tail; // everything after the placement
    } cases[] = {
        {"black to move", [](FenPnlState& s) { SetSideToMove(s, Side::Black); }, "b - - 0 1"},
        {"black castling only", [](FenPnlState& s) { s.ChBoxCstlBkK = s.ChBoxCstlBkQ = true; },
         "w kq - 0 1"},
        {"white king side and black queen side",
         [](FenPnlState& s) { s.ChBoxCstlWtK = s.ChBoxCstlBkQ = true; }, "w Kq - 0 1"},
        {"incomplete en passant", [](FenPnlState& s) { s.EdEnPssnTgt = "e"; }, "w - e 0 1"},
        {"empty en passant", [](FenPnlState& s) { s.EdEnPssnTgt = ""; }, "w -  0 1"},
        {"empty half-move", [](FenPnlState& s) { s.EdHalfMove = ""; }, "w - -  1"},
        {"counters unchanged", [](FenPnlState& s) { s.EdHalfMove = "0012", s.Ed1stMoveNum = "0"; },
         "w - - 0012 0"},
    };
    for (const Case& c : cases) {
        Position p = Cleared();
        c.edit(p.pnl);
        EXPECT_EQ(FEN2Buff(p.brd, p.pnl, "", ""), "8/8/8/8/8/8/8/8 " + c.tail) << c.name;
    }
}

TEST(FenWriter, WrapsTheWholeLineOnce) {
    const Position p = Initial();
    const std::string bef = Sj("【局面】 ["), aft = Sj("] です");
    const std::string line = FEN2Buff(p.brd, p.pnl, bef, aft);
    EXPECT_EQ(line, bef + "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" + aft);
    EXPECT_EQ(FEN2Buff(p.brd, p.pnl, bef, aft), line); // building twice gives the same text
}

// A random legal-looking position whose settings are all valid FEN: they must
// read back unchanged.
Position RandomValidPosition(std::mt19937& rng) {
    Position p = Cleared();
    std::uniform_int_distribution<int> piece(0, 12), coin(0, 3), num(0, 300);
    for (int sq = SqA1; sq <= SqH8; ++sq) {
        if (p.brd[sq] == PcOffBrd) continue;
        if (coin(rng) == 0) p.brd[sq] = static_cast<PieceCode>(piece(rng));
    }
    if (coin(rng) & 1) {
        p.brd[SqE1] = WtKing;
        p.brd[SqA1] = p.brd[SqH1] = WtRook;
        p.brd[SqE8] = BkKing;
        p.brd[SqA8] = WtRook; // no black queen-side right possible
    }
    SetSideToMove(p.pnl, coin(rng) & 1 ? Side::White : Side::Black);
    for (CstlRight r : {CstlRight::WtK, CstlRight::WtQ, CstlRight::BkK, CstlRight::BkQ})
        CstlBox(p.pnl, r) = CstlHomeOk(p.brd, r) && coin(rng) != 0;
    // An en-passant square with the double-stepped pawn in front of it.
    const int file = coin(rng) * 2;
    if (coin(rng) & 1) {
        p.brd[SqrOf(file, 3)] = WtPawn; // rank 4
        p.pnl.EdEnPssnTgt = std::string{char('a' + file), '3'};
    }
    p.pnl.EdHalfMove = std::to_string(num(rng));
    p.pnl.Ed1stMoveNum = std::to_string(num(rng) + 1);
    return p;
}

TEST(FenRoundTrip, WriterOutputReadsBackToTheSamePosition) {
    std::mt19937 rng(20240517);
    const std::string befs[] = {"", "[FEN \"", Sj("局面："), "FEN: ", Sj("８") + "-"};
    const std::string afts[] = {"", "\"]", Sj("　です"), " ;", "\r\nnext"};
    for (int i = 0; i < 300; ++i) {
        const Position p = RandomValidPosition(rng);
        const std::string bef = befs[i % 5], aft = afts[(i / 5) % 5];
        const std::string text = FEN2Buff(p.brd, p.pnl, bef, aft);
        const FenReadResult r = ReadFEN(text);
        ASSERT_EQ(r.outcome, FenReadResult::Outcome::Applied) << text;
        EXPECT_EQ(r.brd, p.brd) << text;
        EXPECT_EQ(r.pnl, p.pnl) << text;
        EXPECT_EQ(r.fieldsApplied, 6) << text;
    }
}

// Positions of played games (the benchmarks' corpus, written by chess.js): each
// reads and writes back to the same text.
TEST(FenRoundTrip, CorpusOfPlayedGamesReadsBackUnchanged) {
    std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/tests/data/random_games.fen",
                     std::ios::binary);
    ASSERT_TRUE(in) << "tests/data/random_games.fen";
    int lines = 0;
    std::string buf;
    for (std::string fen; std::getline(in, fen);) {
        const FenReadResult r = ReadFEN(fen);
        ASSERT_EQ(r.outcome, FenReadResult::Outcome::Applied) << fen;
        ASSERT_EQ(r.fieldsApplied, 6) << fen;
        FEN2Buff(r.brd, r.pnl, "", "", buf);
        ASSERT_EQ(buf, fen);
        ++lines;
    }
    EXPECT_GT(lines, 1000);
}

TEST(FenRoundTrip, InvalidSettingsReadBackByTheReadersRules) {
    Position p = Initial();
    p.pnl.RBtnWtToMove = p.pnl.RBtnBkToMove = false; // neither side: written as "w"
    p.brd[SqH1] = PcEmpty;                           // white king side right without its rook
    p.pnl.EdEnPssnTgt = "c6";                        // no black pawn on c5
    p.pnl.EdHalfMove = "5";
    p.pnl.Ed1stMoveNum = "9";
    FenReadResult r = ReadFEN(FEN2Buff(p.brd, p.pnl, "[FEN \"", "\"]"));
    ASSERT_EQ(r.outcome, FenReadResult::Outcome::Applied);
    EXPECT_EQ(r.brd, p.brd);
    EXPECT_TRUE(r.pnl.RBtnWtToMove);
    EXPECT_FALSE(r.pnl.ChBoxCstlWtK);
    EXPECT_TRUE(r.pnl.ChBoxCstlWtQ);
    EXPECT_EQ(r.pnl.EdEnPssnTgt, "-");
    EXPECT_EQ(r.pnl.EdHalfMove, "5");
    EXPECT_EQ(r.pnl.Ed1stMoveNum, "9");

    // An incomplete en-passant text stops the reading at that field.
    p = Initial();
    p.pnl.EdEnPssnTgt = "e";
    p.pnl.EdHalfMove = "5";
    r = ReadFEN(FEN2Buff(p.brd, p.pnl, "", ""));
    EXPECT_EQ(r.fieldsApplied, 3);
    EXPECT_EQ(r.pnl.EdHalfMove, "0");
}

TEST(FenRoundTrip, WrappersThatBreakTheReadBack) {
    const Position p = Initial();
    // A placement character at the end of BefFEN joins the placement.
    EXPECT_EQ(ReadFEN(FEN2Buff(p.brd, p.pnl, "FEN", "")).outcome,
              FenReadResult::Outcome::Not64Squares);
    // A slash in BefFEN becomes the anchor.
    EXPECT_EQ(ReadFEN(FEN2Buff(p.brd, p.pnl, "a/b ", "")).outcome,
              FenReadResult::Outcome::Not64Squares);
}

} // namespace
} // namespace kivo
