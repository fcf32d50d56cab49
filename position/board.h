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

// The board array is a mailbox of 10 columns and 12 rows round the 64 squares: one
// file to the right is +1, one rank up is +10, and a border of cells that are no
// square keeps every step of a king or a knight from leaving the array.
inline constexpr int FileStep = 1;
inline constexpr int RankStep = 10;
// Two border rows lie below rank 1 and one border column left of file a.
inline constexpr int BorderRows = 2, BorderColumns = 1;

// The square index of a file 0..7 (a..h) and a rank 0..7 (ranks 1..8).
constexpr int SqrOf(int file, int rank) {
    return (BorderColumns + file) * FileStep + (BorderRows + rank) * RankStep;
}
// The file 0..7 and the rank 0..7 of a square index.
constexpr int FileOf(int sq) {
    return sq % RankStep - BorderColumns;
}
constexpr int RankOf(int sq) {
    return sq / RankStep - BorderRows;
}
// The square named by a file letter 'a'..'h' and a rank digit '1'..'8'; nothing
// is checked, other letters give indexes off the board.
constexpr int SqrOfName(int fileLetter, int rankDigit) {
    return SqrOf(fileLetter - 'a', rankDigit - '1');
}
// The index of a step of some files to the right and some ranks up (negative:
// left, down).
constexpr int StepOf(int files, int ranks) {
    return files * FileStep + ranks * RankStep;
}

inline constexpr int SqA1 = SqrOf(0, 0), SqC1 = SqrOf(2, 0), SqD1 = SqrOf(3, 0), SqE1 = SqrOf(4, 0),
                     SqF1 = SqrOf(5, 0), SqG1 = SqrOf(6, 0), SqH1 = SqrOf(7, 0), SqA8 = SqrOf(0, 7),
                     SqC8 = SqrOf(2, 7), SqD8 = SqrOf(3, 7), SqE8 = SqrOf(4, 7), SqF8 = SqrOf(5, 7),
                     SqG8 = SqrOf(6, 7), SqH8 = SqrOf(7, 7);

// The first (a-file) and the last (h-file) square of a rank 0..7. Whole-board
// scans run from SqA1 to SqH8, over the border cells between the ranks too.
constexpr int RankFirstSqr(int rank) {
    return SqrOf(0, rank);
}
constexpr int RankLastSqr(int rank) {
    return SqrOf(7, rank);
}
// True for the 64 square indexes, false for the border cells and beyond.
constexpr bool IsSquare(int index) {
    return index >= SqA1 && index <= SqH8 && FileOf(index) >= 0 && FileOf(index) <= 7;
}
// a1 is dark: a square is dark when its file and its rank are both even or both odd.
constexpr bool IsDarkSqr(int sq) {
    return (FileOf(sq) + RankOf(sq)) % 2 == 0;
}

enum class Side { White, Black };

// One rank forward for a pawn of the side: up for White, down for Black.
constexpr int PawnStep(Side side) {
    return side == Side::White ? RankStep : -RankStep;
}
// The square in front of a pawn of the side standing on sq, and the one behind it.
constexpr int SqrInFront(int sq, Side side) {
    return sq + PawnStep(side);
}
constexpr int SqrBehind(int sq, Side side) {
    return sq - PawnStep(side);
}

// The linear board (LnrBrd): the 12 rows of 10 cells one after the other in one
// array, rank 1 first; the window's copy is the only copy of the placement.
using LnrBrdT = std::array<PieceCode, 120>;

// The initial arrangement: the standard starting position, border cells included.
extern const LnrBrdT IniLnrBrd;

// Square name to square index: "e3" gives 45. The name is not validated.
int SqrName2Index(std::string_view name);
// Square index to square name: 45 gives "e3"; an index below SqA1 gives "??".
std::string Index2SqrName(int index);
// The en-passant victim: the square of the pawn captured en passant by a one-step
// diagonal move, or 0.
int EpVictimSqr(int from, int to);
// Change the piece's colour: the same kind in the other colour (12 - code).
PieceCode ChgPcColor(PieceCode code);
// Change the piece's kind: the next kind in the same colour, in the cycle king,
// queen, rook, bishop, knight, pawn, king.
PieceCode ChgPcKind(PieceCode code);

// A castling right: White (Wt) or Black (Bk), king side (K) or queen side (Q).
enum class CstlRight { WtK, WtQ, BkK, BkQ };
// The four rights in the order the panel's castling boxes are visited: Black's
// queen side first, White's king side last.
inline constexpr CstlRight CstlRights[] = {CstlRight::BkQ, CstlRight::BkK, CstlRight::WtQ,
                                           CstlRight::WtK};
// The squares of a castling right: where its king and rook stand at home, and
// where castling puts them.
struct CstlSquares {
    Side side;
    int king, rook;     // the home squares
    int kingTo, rookTo; // after castling
};
constexpr CstlSquares CstlSquaresOf(CstlRight right) {
    const bool white = right == CstlRight::WtK || right == CstlRight::WtQ;
    const bool kingSide = right == CstlRight::WtK || right == CstlRight::BkK;
    const int home = white ? 0 : 7;
    return {white ? Side::White : Side::Black, SqrOf(4, home), SqrOf(kingSide ? 7 : 0, home),
            SqrOf(kingSide ? 6 : 2, home), SqrOf(kingSide ? 5 : 3, home)};
}
// The letter of a castling right in a FEN's castling field: K, Q, k or q.
constexpr char CstlLetter(CstlRight right) {
    switch (right) {
    case CstlRight::WtK:
        return 'K';
    case CstlRight::WtQ:
        return 'Q';
    case CstlRight::BkK:
        return 'k';
    case CstlRight::BkQ:
        break;
    }
    return 'q';
}
// True when the king and the rook of that right stand on their home squares.
bool CstlHomeOk(const LnrBrdT& brd, CstlRight right);

// The board side of the two resets.
void InitBoard(LnrBrdT& brd);  // copies IniLnrBrd
void ClearBoard(LnrBrdT& brd); // every square empty, border cells kept

// The number of pieces of each colour on the board.
struct PcCounts {
    int white = 0;
    int black = 0;
};
PcCounts CountPcs(const LnrBrdT& brd);

} // namespace kivo
