// A position from a FEN-like text taken literally, for tests: no field is
// corrected to fit the board (unlike the paste, which keeps only the castling
// rights and en-passant squares that fit). Written apart from the FEN reader, so
// that tests of the reader and of what it feeds do not lean on it.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kivo::test {

struct LiteralPos {
    LnrBrdT brd{};
    FenPnlState pnl;
};

// Placement, side "w", "b" or "-" (neither button on), castling letters, the
// en-passant text, the half-move text and the move-number text; "~" stands for
// an empty text. Missing fields keep "w - - 0 1".
inline LiteralPos ParseLiteralPos(const std::string& fen) {
    LiteralPos p;
    InitBoard(p.brd);
    ClearBoard(p.brd);
    std::istringstream in(fen);
    std::string placement, side = "w", cstl = "-", ep = "-", half = "0", move = "1";
    in >> placement >> side >> cstl >> ep >> half >> move;
    int k = 0;
    for (char c : placement) {
        if (c >= '1' && c <= '8') {
            k += c - '0';
        } else if (c != '/') {
            p.brd[static_cast<std::size_t>(SqrOf(k % 8, 7 - k / 8))] =
                static_cast<PieceCode>(PcLetters.find(c));
            ++k;
        }
    }
    EXPECT_EQ(k, 64) << fen;
    p.pnl.RBtnWtToMove = side == "w";
    p.pnl.RBtnBkToMove = side == "b";
    p.pnl.ChBoxCstlWtK = cstl.find('K') != std::string::npos;
    p.pnl.ChBoxCstlWtQ = cstl.find('Q') != std::string::npos;
    p.pnl.ChBoxCstlBkK = cstl.find('k') != std::string::npos;
    p.pnl.ChBoxCstlBkQ = cstl.find('q') != std::string::npos;
    auto text = [](const std::string& t) { return t == "~" ? std::string() : t; };
    p.pnl.EdEnPssnTgt = text(ep);
    p.pnl.EdHalfMove = text(half);
    p.pnl.Ed1stMoveNum = text(move);
    return p;
}

} // namespace kivo::test
