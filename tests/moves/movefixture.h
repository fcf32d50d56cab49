// Positions for the move tests: a FEN-like text taken literally (no field is
// corrected to fit the board), and the lines of the corpus files.
#pragma once

#include "moves/chessrules.h"
#include "moves/notation.h"
#include "tests/support/literalpos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kivo::test {

struct Pos : LiteralPos {
    ChessPos Chess() const { return MakeChessPos(brd, pnl); }
};

// The position of a FEN-like text, taken literally (see ParseLiteralPos).
inline Pos Parse(const std::string& fen) {
    return Pos{ParseLiteralPos(fen)};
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
