// Small helpers for position tests: boards built from a list of placements, and a
// readable picture of a board for failure messages.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <sstream>
#include <stdexcept>

#include <initializer_list>
#include <string>
#include <utility>

namespace kivo::test {

using Placement = std::pair<const char*, PieceCode>;

// An empty board with the given pieces ("e1", WtKing), ...
inline LnrBrdT Board(std::initializer_list<Placement> pieces) {
    LnrBrdT b = IniLnrBrd;
    ClearBoard(b);
    for (const auto& [name, pc] : pieces) b[SqrName2Index(name)] = pc;
    return b;
}

// Rank 8 first, one line per rank, "." for an empty square; border cells that do not
// hold the border code show as "!" at the end of the picture.
inline std::string Picture(const LnrBrdT& b) {
    std::string s;
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            const PieceCode pc = b[SqrOf(file, rank)];
            s += pc == PcEmpty ? '.' : pc < PcLetters.size() ? PcLetters[pc] : '#';
        }
        s += '\n';
    }
    for (int i = 0; i < static_cast<int>(b.size()); ++i)
        if (!IsSquare(i) && b[i] != PcOffBrd) s += '!';
    return s;
}

// The settings in one line: "W1* B0 K1 Q1 k0* q1 ep:e3* 0 1" = White to move (on,
// marked), Black off, castling white king/queen side and black king/queen side,
// the en-passant text, the half-move clock and the move number; "*" is a mark.
inline std::string Describe(const FenPnlState& s) {
    auto box = [](char name, bool on, bool mark) {
        return std::string{name, on ? '1' : '0'} + (mark ? "*" : "");
    };
    const FenPnlMarks& m = s.marks;
    return box('W', s.RBtnWtToMove, m.RBtnWtToMove) + " " +
           box('B', s.RBtnBkToMove, m.RBtnBkToMove) + " " +
           box('K', s.ChBoxCstlWtK, m.ChBoxCstlWtK) + " " +
           box('Q', s.ChBoxCstlWtQ, m.ChBoxCstlWtQ) + " " +
           box('k', s.ChBoxCstlBkK, m.ChBoxCstlBkK) + " " +
           box('q', s.ChBoxCstlBkQ, m.ChBoxCstlBkQ) + " ep:" + s.EdEnPssnTgt +
           (m.EdEnPssnTgt ? "*" : "") + " " + s.EdHalfMove + " " + s.Ed1stMoveNum;
}

// The reverse of Describe.
inline FenPnlState State(const std::string& text) {
    std::istringstream in(text);
    FenPnlState s;
    FenPnlMarks& m = s.marks;
    auto box = [&](char name, bool& on, bool& mark) {
        std::string t;
        in >> t;
        if (t.size() < 2 || t[0] != name) throw std::invalid_argument(text);
        on = t[1] == '1';
        mark = t.size() > 2 && t[2] == '*';
    };
    box('W', s.RBtnWtToMove, m.RBtnWtToMove);
    box('B', s.RBtnBkToMove, m.RBtnBkToMove);
    box('K', s.ChBoxCstlWtK, m.ChBoxCstlWtK);
    box('Q', s.ChBoxCstlWtQ, m.ChBoxCstlWtQ);
    box('k', s.ChBoxCstlBkK, m.ChBoxCstlBkK);
    box('q', s.ChBoxCstlBkQ, m.ChBoxCstlBkQ);
    std::string ep;
    in >> ep >> s.EdHalfMove >> s.Ed1stMoveNum;
    if (ep.rfind("ep:", 0) != 0) throw std::invalid_argument(text);
    ep = ep.substr(3);
    m.EdEnPssnTgt = !ep.empty() && ep.back() == '*';
    if (m.EdEnPssnTgt) ep.pop_back();
    s.EdEnPssnTgt = ep;
    return s;
}

} // namespace kivo::test
