// The position as a piece list, written and read back.
#include "bytetext/cp932.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "fen/piecelist.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivo {
namespace {

// The position of a FEN record, by the FEN reader.
FenReadResult Fen(const char* fen) {
    FenReadResult r = ReadFEN(fen);
    EXPECT_EQ(r.outcome, FenReadResult::Outcome::Applied) << fen;
    return r;
}

std::string FenOf(const FenReadResult& r) {
    return FEN2Buff(r.brd, r.pnl, {}, {});
}

TEST(PieceList, WritesKingsFirstThenByKindFileAndRank) {
    const FenReadResult r = Fen("6k1/5ppp/8/8/8/8/PP3PPP/3Q1RK1 w - - 0 1");
    EXPECT_EQ(WritePieceList(r.brd, r.pnl),
              Sj("白: Kg1 Qd1 Rf1 Pa2 Pb2 Pf2 Pg2 Ph2 黒: Kg8 Pf7 Pg7 Ph7 白番"));
    const FenReadResult b = Fen("8/8/8/8/8/8/8/k1K5 b - - 0 1");
    EXPECT_EQ(WritePieceList(b.brd, b.pnl), Sj("白: Kc1 黒: Ka1 黒番"));
    // Two pieces of a kind on one file: the lower rank first.
    const FenReadResult n = Fen("4k3/8/8/8/8/8/N7/N3K3 - - - 0 1");
    EXPECT_EQ(WritePieceList(n.brd, n.pnl), Sj("白: Ke1 Na1 Na2 黒: Ke8"));
}

// Each position written as a list and read back is the same board and side to move;
// the castling rights follow the home squares.
TEST(PieceList, ReadsBackWhatItWritesOnACorpus) {
    const std::vector<const char*> corpus = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "6k1/5ppp/8/8/8/8/PP3PPP/3Q1RK1 b - - 0 1",
        "8/8/8/3k4/8/8/8/R3K3 w Q - 0 1",
        "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
        "8/P7/8/8/8/8/7p/K6k w - - 0 1",
        "2b1kb2/8/8/8/8/8/8/1NB1K1N1 w - - 0 1",
    };
    for (const char* fen : corpus) {
        SCOPED_TRACE(fen);
        const FenReadResult r = Fen(fen);
        const auto back = ReadPieceList(WritePieceList(r.brd, r.pnl));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->brd, r.brd);
        EXPECT_EQ(back->pnl.RBtnWtToMove, r.pnl.RBtnWtToMove);
        EXPECT_EQ(back->pnl.RBtnBkToMove, r.pnl.RBtnBkToMove);
        EXPECT_EQ(FenOf(*back), fen);
    }
}

TEST(PieceList, ReadsTheCommonForms) {
    struct Case {
        const char* text;
        const char* fen; // empty: no list found
    };
    const std::vector<Case> cases = {
        {"White: Kg1, Qd1, a2; Black: Kg8; Black to move", "6k1/8/8/8/8/8/P7/3Q2K1 b - - 0 1"},
        {"white: Kg1 Pa2 black: Kg8", "6k1/8/8/8/8/8/P7/6K1 w - - 0 1"},
        {"白：Ｋ", ""},
        {"白: Ke1 Rh1 黒: Ke8 白番", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
        {"Problem 12. White: Kb1, Rc3. Black: Ka1. Mate in 2.", "8/8/8/8/8/2R5/8/kK6 w - - 0 1"},
        {"白:Kd1、Pe2 黒:Kd8 黒番", "3k4/8/8/8/8/8/4P3/3K4 b - - 0 1"},
        {"Kg1 Qd1", ""},             // no heading
        {"White: nothing here", ""}, // no piece
        {"Dear friend, see you soon.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ReadPieceList(Sj(c.text));
        if (std::string(c.fen).empty()) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(FenOf(*r), c.fen);
    }
}

} // namespace
} // namespace kivo
