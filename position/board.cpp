/*
 * Defines the starting mailbox and the helpers that name squares and change piece codes on it.
 * Every index follows the 10-by-12 layout of board.h, so loops from SqA1 to SqH8 also pass the
 * border cells between ranks.
 */
#include "position/board.h"

namespace kivo {

// clang-format off
const LnrBrdT IniLnrBrd = {
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, //
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, //
    13, 10, 8,  9,  11, 12, 9,  8,  10, 13, // rank 1
    13, 7,  7,  7,  7,  7,  7,  7,  7,  13, // rank 2
    13, 6,  6,  6,  6,  6,  6,  6,  6,  13, //
    13, 6,  6,  6,  6,  6,  6,  6,  6,  13, //
    13, 6,  6,  6,  6,  6,  6,  6,  6,  13, //
    13, 6,  6,  6,  6,  6,  6,  6,  6,  13, //
    13, 5,  5,  5,  5,  5,  5,  5,  5,  13, // rank 7
    13, 2,  4,  3,  1,  0,  3,  4,  2,  13, // rank 8
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, //
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, //
};
// clang-format on

int SqrName2Index(std::string_view name) {
    // A missing character reads as 0, which puts the index far below SqA1; "e3" gives SqrOf(4, 2)
    // = 5 + 40 = 45.
    const int l = name.size() > 0 ? static_cast<unsigned char>(name[0]) : 0;
    const int d = name.size() > 1 ? static_cast<unsigned char>(name[1]) : 0;
    return SqrOfName(l, d);
}

std::string Index2SqrName(int index) {
    if (index < SqA1) return "??";
    std::string s(2, ' ');
    s[0] = static_cast<char>('a' + FileOf(index));
    s[1] = static_cast<char>('1' + RankOf(index));
    return s;
}

int EpVictimSqr(int from, int to) {
    // One file to the right or to the left, one rank up or down.
    const int step = to - from;
    // A diagonal step to the right, up or down, puts the victim one file right of from. From e5
    // (65) to d6 (74) the step is +9, left and up, giving 64, d5.
    if (step == StepOf(1, -1) || step == StepOf(1, 1)) return from + FileStep;
    if (step == StepOf(-1, -1) || step == StepOf(-1, 1)) return from - FileStep;
    return 0;
}

PieceCode ChgPcColor(PieceCode code) {
    return static_cast<PieceCode>(12 - code);
}

PieceCode ChgPcKind(PieceCode code) {
    // Black codes run king 0 to pawn 5, so the kind moves by +1 and pawn wraps to king; white
    // codes run the other way, so it moves by -1 and pawn 7 wraps to king 12.
    if (code <= 5) return code == 5 ? 0 : static_cast<PieceCode>(code + 1);
    if (code == 7) return 12;
    return static_cast<PieceCode>(code - 1);
}

bool CstlHomeOk(const LnrBrdT& brd, CstlRight right) {
    const CstlSquares c = CstlSquaresOf(right);
    const bool white = c.side == Side::White;
    return brd[c.king] == (white ? WtKing : BkKing) && brd[c.rook] == (white ? WtRook : BkRook);
}

void InitBoard(LnrBrdT& brd) {
    brd = IniLnrBrd;
}

void ClearBoard(LnrBrdT& brd) {
    // Border cells between the ranks fall in this range and keep their code.
    for (int i = SqA1; i <= SqH8; ++i)
        if (brd[i] != PcOffBrd) brd[i] = PcEmpty;
}

PcCounts CountPcs(const LnrBrdT& brd) {
    PcCounts c;
    for (int i = SqA1; i <= SqH8; ++i) {
        if (brd[i] <= 5)
            ++c.black;
        else if (brd[i] > 6 && brd[i] < 13)
            ++c.white;
    }
    return c;
}

} // namespace kivo
