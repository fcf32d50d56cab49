// The board array: piece codes, square indexes and the 120-cell mailbox LnrBrd.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

using PieceCode = std::uint8_t;

// 0..5 black king, queen, rook, bishop, knight, pawn; 6 empty; 7..12 white pawn,
// knight, bishop, rook, queen, king; 13 a border cell. Codes c and 12 - c are the
// same kind in opposite colours.
inline constexpr PieceCode BkKing = 0, BkQueen = 1, BkRook = 2, BkBishop = 3, BkKnight = 4,
                           BkPawn = 5, PcEmpty = 6, WtPawn = 7, WtKnight = 8, WtBishop = 9,
                           WtRook = 10, WtQueen = 11, WtKing = 12, PcOffBrd = 13;

// The FEN letter of each code.
inline constexpr std::string_view PcLetters = "kqrbnp PNBRQK?";

constexpr bool IsBlackPc(int code) {
    return code >= 0 && code <= 5;
}
constexpr bool IsWhitePc(int code) {
    return code > 6 && code < 13;
}

// Square index = 21 + file + 10 * rank (file 0..7 = a..h, rank 0..7 = ranks 1..8).
inline constexpr int SqA1 = 21, SqC1 = 23, SqD1 = 24, SqE1 = 25, SqF1 = 26, SqG1 = 27, SqH1 = 28,
                     SqA8 = 91, SqC8 = 93, SqD8 = 94, SqE8 = 95, SqF8 = 96, SqG8 = 97, SqH8 = 98;

using LnrBrdT = std::array<PieceCode, 120>;

// The standard starting position, border cells included.
extern const LnrBrdT IniLnrBrd;

// "e3" gives 45. The name is not validated.
int SqrName2Index(std::string_view name);
// 45 gives "e3"; an index of 20 or less gives "??".
std::string Index2SqrName(int index);
// The square of the pawn captured en passant by a one-step diagonal move, or 0.
int EpVictimSqr(int from, int to);
// The same kind in the other colour (12 - code).
PieceCode ChgPcColor(PieceCode code);
// The next kind in the same colour: king, queen, rook, bishop, knight, pawn, king.
PieceCode ChgPcKind(PieceCode code);

enum class CstlRight { WtK, WtQ, BkK, BkQ };
// True when the king and the rook of that right stand on their home squares.
bool CstlHomeOk(const LnrBrdT& brd, CstlRight right);

// The board side of the two resets.
void InitBoard(LnrBrdT& brd);  // copies IniLnrBrd
void ClearBoard(LnrBrdT& brd); // every square empty, border cells kept

struct PcCounts {
    int white = 0;
    int black = 0;
};
PcCounts CountPcs(const LnrBrdT& brd);

} // namespace kivo
