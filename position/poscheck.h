// What is wrong with a position: the warnings of the status line. The check never
// blocks anything; it only says which rules of chess the board and the settings
// break, so that an impossible position is not sent by mistake.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <string>
#include <vector>

namespace kivo {

enum class PosWarningKind {
    NoKing,           // a colour has no king
    ManyKings,        // a colour has more than one king
    PawnOnBackRank,   // a pawn on rank 1 or rank 8
    NoSideToMove,     // neither side-to-move button is on
    OppositeCheck,    // the side not to move is in check
    TooManyPieces,    // more than 16 pieces of a colour
    TooManyPromoted,  // more pawns and promoted pieces than the 8 pawns a side starts with
    BadEnPassant,     // en-passant text that no double step can have left
    CastlingNotHome,  // a castling right whose king or rook is not at home
    HalfMoveOver150,  // half-move clock above 150, or no number
    MoveNumberBelow1, // move number below 1, or no number
};

enum class EpFault {
    None,
    NotASquare, // neither "-" nor a square name
    WrongRank,  // not on rank 6 with White to move, or on rank 3 with Black
    NoPawn,     // no pawn of the other side in front of it, or the squares it passed are taken
};

struct PosWarning {
    explicit PosWarning(PosWarningKind k, Side s = Side::White, int n = 0)
        : kind(k), side(s), count(n) {}
    PosWarningKind kind;
    Side side = Side::White;          // the colour it is about, where it is about one
    int count = 0;                    // kings, pieces, or pawns plus promoted pieces
    int pawns = 0;                    // TooManyPromoted: the pawns among count
    std::vector<int> squares;         // PawnOnBackRank: the squares, in index order
    CstlRight right = CstlRight::WtK; // CastlingNotHome
    EpFault ep = EpFault::None;       // BadEnPassant
    bool operator==(const PosWarning&) const = default;
};

// The side a FEN of the position names: Black when its button is on, otherwise White
// (also when neither is on, as the FEN writer writes it).
Side SideToMove(const FenPnlState& s);

// True when a piece of `by` attacks the square.
bool SqrAttacked(const LnrBrdT& brd, int sq, Side by);

// The warnings of a position, in the order of PosWarningKind; within a kind White
// before Black, castling rights in the order K, Q, k, q. An empty list when the
// position breaks none of these rules.
std::vector<PosWarning> CheckPosition(const LnrBrdT& brd, const FenPnlState& s);

} // namespace kivo
