// Positions for the move tests: a FEN-like text taken literally (no field is
// corrected to fit the board), and the lines of the corpus files.
#pragma once

#include "moves/chessrules.h"
#include "moves/notation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kivo::test {

struct Pos {
    LnrBrdT brd{};
    FenPnlState pnl;
    ChessPos Chess() const { return MakeChessPos(brd, pnl); }
};

// Placement, side "w", "b" or "-" (neither button on), castling letters, the
// en-passant text, the half-move text and the move-number text; "~" stands for
// an empty text. Missing fields keep "w - - 0 1".
inline Pos Parse(const std::string& fen) {
    Pos p;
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

// The move as UCI writes it: "e2e4", "e7e8q".
inline std::string Uci(ChessMove m) {
    std::string s{static_cast<char>('a' + (m.from & 7)), static_cast<char>('1' + (m.from >> 3)),
                  static_cast<char>('a' + (m.to & 7)), static_cast<char>('1' + (m.to >> 3))};
    if (m.promo != PcKind::None) s += "pnbrqk"[static_cast<int>(m.promo)];
    return s;
}

// The legal move of that UCI form; fails the test when there is none.
inline ChessMove Find(const ChessPos& p, const std::string& uci) {
    MoveList l;
    GenLegalMoves(p, l);
    for (const ChessMove& m : l)
        if (Uci(m) == uci) return m;
    ADD_FAILURE() << "no legal move " << uci;
    return {};
}

inline std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace kivo::test
