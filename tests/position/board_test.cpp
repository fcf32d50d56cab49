#include "position/board.h"

#include <gtest/gtest.h>

#include <string>

namespace kivo {
namespace {

int Sq(const char* name) {
    return SqrName2Index(name);
}

// Every square name gives an index whose file, rank and name come back, and the
// 64 indexes are exactly the squares of the array.
TEST(Board, SquareNamesRoundTrip) {
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const std::string name{char('a' + file), char('1' + rank)};
            const int idx = SqrName2Index(name);
            EXPECT_EQ(idx, SqrOf(file, rank)) << name;
            EXPECT_EQ(FileOf(idx), file) << name;
            EXPECT_EQ(RankOf(idx), rank) << name;
            EXPECT_EQ(Index2SqrName(idx), name);
        }
    int squares = 0;
    for (int i = -1; i <= 120; ++i)
        if (IsSquare(i)) {
            ++squares;
            EXPECT_EQ(SqrName2Index(Index2SqrName(i)), i);
        }
    EXPECT_EQ(squares, 64);
    EXPECT_EQ(Index2SqrName(0), "??");
    EXPECT_EQ(Index2SqrName(SqA1 - 1), "??");
}

// The helpers agree with the literal layout of the array: the starting position
// read square by square through them gives the starting FEN's placement.
TEST(Board, HelpersMatchTheArrayLayout) {
    std::string placement;
    for (int rank = 7; rank >= 0; --rank) {
        for (int sq = RankFirstSqr(rank); sq <= RankLastSqr(rank); ++sq)
            placement += PcLetters[IniLnrBrd[sq]];
        placement += rank > 0 ? "/" : "";
    }
    EXPECT_EQ(placement, "rnbqkbnr/pppppppp/        /        /        /        /PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(IniLnrBrd[RankFirstSqr(0) - 1], PcOffBrd);
    EXPECT_EQ(IniLnrBrd[RankLastSqr(7) + 1], PcOffBrd);
    EXPECT_EQ(IniLnrBrd[SqE1], WtKing);
    EXPECT_EQ(IniLnrBrd[SqE8], BkKing);
    EXPECT_EQ(IniLnrBrd[SqH8], BkRook);
}

TEST(Board, PawnDirectionsAndSquareColours) {
    EXPECT_EQ(SqrInFront(Sq("e2"), Side::White), Sq("e3"));
    EXPECT_EQ(SqrBehind(Sq("e2"), Side::White), Sq("e1"));
    EXPECT_EQ(SqrInFront(Sq("e7"), Side::Black), Sq("e6"));
    EXPECT_EQ(SqrBehind(Sq("e7"), Side::Black), Sq("e8"));
    for (const char* dark : {"a1", "h8", "d4", "e5", "c1", "f8"})
        EXPECT_TRUE(IsDarkSqr(Sq(dark))) << dark;
    for (const char* light : {"h1", "a8", "e4", "d5", "f1", "c8"})
        EXPECT_FALSE(IsDarkSqr(Sq(light))) << light;
}

// The en-passant victim stands on the to-square's file and the from-square's rank,
// for one diagonal step in any of the four directions, and nowhere otherwise.
TEST(Board, EnPassantVictim) {
    const struct {
        const char* from;
        const char* to;
        const char* victim; // nullptr: no victim
    } cases[] = {
        {"e5", "d6", "d5"},    {"e5", "f6", "f5"},    {"d4", "c3", "c4"},    {"d4", "e3", "e4"},
        {"e5", "e6", nullptr}, {"b2", "b4", nullptr}, {"e5", "f5", nullptr}, {"e5", "g6", nullptr},
        {"e5", "f7", nullptr}, {"e5", "e4", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EpVictimSqr(Sq(c.from), Sq(c.to)), c.victim ? Sq(c.victim) : 0)
            << c.from << "-" << c.to;
}

} // namespace
} // namespace kivo
