#include "position/droprules.h"

#include <string>

namespace kivo {

namespace {

// True when sq stands on the rank numbered 1..8 as on the board.
constexpr bool OnRank(int sq, int rankNumber) {
    return sq >= RankFirstSqr(rankNumber - 1) && sq <= RankLastSqr(rankNumber - 1);
}

// True when from is the square straight behind sq for a pawn of the side, or one
// of the two squares diagonally behind it.
constexpr bool JustBehind(int from, int sq, Side side) {
    const int behind = SqrBehind(sq, side);
    return behind - FileStep <= from && from <= behind + FileStep;
}

// The drop rules of the dragged piece; may change the piece (promotion), other
// squares (castling rook, pawn captured en passant) and the en-passant text.
void ApplyRules(LnrBrdT& brd, const FenPnlState& s, PieceCode& pc, int from, int sq,
                std::string& enPssn) {
    switch (pc) {
    case WtPawn:
        if (OnRank(sq, 4)) {
            enPssn = Index2SqrName(SqrBehind(sq, Side::White));
        } else if (OnRank(from, 5)) {
            const int v = EpVictimSqr(from, sq);
            if (v != 0 && brd[v] == BkPawn) brd[v] = PcEmpty;
        } else if (OnRank(sq, 8) && JustBehind(from, sq, Side::White)) {
            pc = WtQueen;
        }
        break;
    case BkPawn:
        if (OnRank(sq, 5)) {
            enPssn = Index2SqrName(SqrBehind(sq, Side::Black));
        } else if (OnRank(from, 4)) {
            const int v = EpVictimSqr(from, sq);
            if (v != 0 && brd[v] == WtPawn) brd[v] = PcEmpty;
        } else if (OnRank(sq, 1) && JustBehind(from, sq, Side::Black)) {
            pc = BkQueen;
        }
        break;
    case WtKing:
        if (sq == SqG1 && s.ChBoxCstlWtK) {
            brd[SqH1] = PcEmpty;
            brd[SqF1] = WtRook;
        } else if (sq == SqC1 && s.ChBoxCstlWtQ) {
            brd[SqA1] = PcEmpty;
            brd[SqD1] = WtRook;
        }
        break;
    case BkKing:
        if (sq == SqG8 && s.ChBoxCstlBkK) {
            brd[SqH8] = PcEmpty;
            brd[SqF8] = BkRook;
        } else if (sq == SqC8 && s.ChBoxCstlBkQ) {
            brd[SqA8] = PcEmpty;
            brd[SqD8] = BkRook;
        }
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
    for (CstlRight right : {CstlRight::BkQ, CstlRight::BkK, CstlRight::WtQ, CstlRight::WtK})
        MarkedWriteCstl(s, right, CstlHomeOk(brd, right));
    return onBoard;
}

} // namespace kivo
