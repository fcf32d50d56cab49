#include "position/droprules.h"

#include <string>

namespace kivo {

namespace {

// The rank 1..8 of a square as the side counts it, from its own end of the board:
// White's fourth rank is Black's fifth. 0 for what is no square (the piece box).
constexpr int RelativeRank(int sq, Side side) {
    if (!IsSquare(sq)) return 0;
    return side == Side::White ? RankOf(sq) + 1 : 8 - RankOf(sq);
}

// True when from is the square straight behind sq for a pawn of the side, or one
// of the two squares diagonally behind it.
constexpr bool JustBehind(int from, int sq, Side side) {
    const int behind = SqrBehind(sq, side);
    return behind - FileStep <= from && from <= behind + FileStep;
}

// A pawn of the side dropped on sq: the double step sets the en-passant text, a
// pawn from its fifth rank captures en passant, and one from just behind the last
// rank becomes a queen.
void PawnRules(LnrBrdT& brd, Side side, PieceCode& pc, int from, int sq, std::string& enPssn) {
    const PieceCode enemyPawn = side == Side::White ? BkPawn : WtPawn;
    if (RelativeRank(sq, side) == 4) {
        enPssn = Index2SqrName(SqrBehind(sq, side));
    } else if (RelativeRank(from, side) == 5) {
        const int v = EpVictimSqr(from, sq);
        if (v != 0 && brd[v] == enemyPawn) brd[v] = PcEmpty;
    } else if (RelativeRank(sq, side) == 8 && JustBehind(from, sq, side)) {
        pc = side == Side::White ? WtQueen : BkQueen;
    }
}

// A king of the side dropped where castling puts it, while that castling box is
// on: the rook goes from its corner to the king's other side.
void KingRules(LnrBrdT& brd, const FenPnlState& s, Side side, int sq) {
    for (CstlRight right : CstlRights) {
        const CstlSquares c = CstlSquaresOf(right);
        if (c.side != side || sq != c.kingTo || !CstlBox(s, right)) continue;
        brd[c.rook] = PcEmpty;
        brd[c.rookTo] = side == Side::White ? WtRook : BkRook;
        return;
    }
}

// The drop rules of the dragged piece; may change the piece (promotion), other
// squares (castling rook, pawn captured en passant) and the en-passant text.
void ApplyRules(LnrBrdT& brd, const FenPnlState& s, PieceCode& pc, int from, int sq,
                std::string& enPssn) {
    switch (pc) {
    case WtPawn:
    case BkPawn:
        PawnRules(brd, pc == WtPawn ? Side::White : Side::Black, pc, from, sq, enPssn);
        break;
    case WtKing:
    case BkKing:
        KingRules(brd, s, pc == WtKing ? Side::White : Side::Black, sq);
        break;
    default:
        break;
    }
}

} // namespace

PickUpResult PickUp(LnrBrdT& brd, PieceCode boxPc, int sq, DragMods mods) {
    PickUpResult r;
    if (boxPc != PcEmpty) {
        r.pc = boxPc;
        r.from = 0;
    } else {
        r.from = sq;
        if (IsSquare(sq)) {
            r.pc = brd[sq];
            if (r.pc != PcEmpty && !mods.ctrl) {
                brd[sq] = PcEmpty;
                r.sourceEmptied = true;
            }
        }
    }
    if (r.pc == PcEmpty) return PickUpResult{};
    if (mods.alt) r.pc = ChgPcColor(r.pc);
    if (mods.shift) r.pc = ChgPcKind(r.pc);
    return r;
}

bool ApplyDrop(LnrBrdT& brd, FenPnlState& s, PieceCode pc, int from, int sq) {
    const bool onBoard = IsSquare(sq);
    if (onBoard) {
        std::string enPssn = "-";
        ApplyRules(brd, s, pc, from, sq, enPssn);
        brd[sq] = pc;
        MarkedWriteEnPssn(s, enPssn);
        if (IsBlackPc(pc))
            MarkedWriteSide(s, Side::White);
        else if (IsWhitePc(pc))
            MarkedWriteSide(s, Side::Black);
    }
    for (CstlRight right : CstlRights) MarkedWriteCstl(s, right, CstlHomeOk(brd, right));
    return onBoard;
}

} // namespace kivo
