#include "position/board.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(Board, SquareNamesRoundTrip) {
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            std::string name{char('a' + file), char('1' + rank)};
            const int idx = SqrName2Index(name);
            EXPECT_EQ(idx, 21 + file + 10 * rank) << name;
            EXPECT_EQ(Index2SqrName(idx), name);
        }
    EXPECT_EQ(Index2SqrName(0), "??");
    EXPECT_EQ(Index2SqrName(20), "??");
}

} // namespace
} // namespace kivo
