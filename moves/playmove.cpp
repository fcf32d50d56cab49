#include "moves/playmove.h"

#include "bytetext/bytetext.h"

#include <cstdint>
#include <limits>

namespace kivo {
namespace {

// The piece code of a kind in a colour (0 White, 1 Black).
PieceCode CodeOf(PcKind kind, int colour) {
    const int k = static_cast<int>(kind);
    return static_cast<PieceCode>(colour == 0 ? WtPawn + k : BkPawn - k);
}

// One more on a counter text; a text that is no number, or a number that cannot
// grow, stays.
void CountOn(std::string& text) {
    const std::int32_t v = Str2NonNegInt(text);
    if (v < 0 || v == std::numeric_limits<std::int32_t>::max()) return;
    text = std::to_string(v + 1);
}

} // namespace

void MoveOnBoard(LnrBrdT& brd, ChessMove m) {
    const auto at = [&brd](int sq) -> PieceCode& {
        return brd[static_cast<std::size_t>(IndexOfSq64(sq))];
    };
    PieceCode pc = at(m.from);
    const int colour = IsBlackPc(pc) ? 1 : 0;
    at(m.from) = PcEmpty;
    if (m.flags & MvEnPassant) at(colour == 0 ? m.to - 8 : m.to + 8) = PcEmpty;
    if (m.promo != PcKind::None) pc = CodeOf(m.promo, colour);
    at(m.to) = pc;
    if (m.flags & MvCastle) {
        const int base = m.to & 56;
        const bool kingSide = (m.to & 7) == 6;
        at(kingSide ? base + 7 : base) = PcEmpty;
        at(kingSide ? base + 5 : base + 3) = CodeOf(PcKind::Rook, colour);
    }
}

void PlayMove(LnrBrdT& brd, FenPnlState& s, ChessMove m) {
    const bool black = IsBlackPc(brd[static_cast<std::size_t>(IndexOfSq64(m.from))]);
    MoveOnBoard(brd, m);
    SetSideToMove(s, black ? Side::White : Side::Black);
    // A king or a rook that leaves its home square, or a rook taken there, ends
    // the right.
    for (const int sq : {static_cast<int>(m.from), static_cast<int>(m.to)}) {
        switch (sq) {
        case 4:
            s.ChBoxCstlWtK = s.ChBoxCstlWtQ = false;
            break;
        case 7:
            s.ChBoxCstlWtK = false;
            break;
        case 0:
            s.ChBoxCstlWtQ = false;
            break;
        case 60:
            s.ChBoxCstlBkK = s.ChBoxCstlBkQ = false;
            break;
        case 63:
            s.ChBoxCstlBkK = false;
            break;
        case 56:
            s.ChBoxCstlBkQ = false;
            break;
        default:
            break;
        }
    }
    std::string ep(1, '-');
    if (m.flags & MvDoubleStep) ep = Index2SqrName(IndexOfSq64((m.from + m.to) / 2));
    s.EdEnPssnTgt.swap(ep);
    CountMoveOn(s, m, black ? Side::Black : Side::White);
}

void CountMoveOn(FenPnlState& s, ChessMove m, Side mover) {
    if (m.kind == PcKind::Pawn || (m.flags & MvCapture))
        s.EdHalfMove.assign(1, '0');
    else
        CountOn(s.EdHalfMove);
    if (mover == Side::Black) CountOn(s.Ed1stMoveNum);
}

TypedMoveResult PlayTypedMove(LnrBrdT& brd, FenPnlState& s, std::string_view cp932Text) {
    TypedMoveResult r;
    const ChessPos p = MakeChessPos(brd, s);
    MoveReadResult read = ReadMove(p, cp932Text);
    if (!read.ok) {
        r.message = std::move(read.message);
        return r;
    }
    r.ok = true;
    r.move = read.move;
    r.san = MoveToSan(p, read.move);
    r.mail = MailForm(p, s.Ed1stMoveNum, read.move);
    PlayMove(brd, s, read.move);
    return r;
}

std::optional<ChessMove> RecogniseMove(const LnrBrdT& before, const FenPnlState& s,
                                       const LnrBrdT& after) {
    // A move changes two squares, three for a capture en passant, four for a
    // castling. The moving piece leaves a square that then is empty (in a
    // castling the rook's corner is emptied too).
    int changed = 0, emptied = 0;
    int from64[2] = {-1, -1};
    const bool black = s.RBtnBkToMove;
    for (int i = SqA1; i <= SqH8; ++i) {
        const PieceCode b = before[static_cast<std::size_t>(i)];
        const PieceCode a = after[static_cast<std::size_t>(i)];
        if (b == a) continue;
        if (++changed > 4) return std::nullopt;
        if (a == PcEmpty && (black ? IsBlackPc(b) : IsWhitePc(b)) && emptied < 2)
            from64[emptied++] = Sq64OfIndex(i);
    }
    if (changed < 2 || emptied == 0) return std::nullopt;
    const ChessPos p = MakeChessPos(before, s);
    MoveList legal;
    GenLegalMoves(p, legal);
    for (const ChessMove& m : legal) {
        if (m.from != from64[0] && m.from != from64[1]) continue;
        const auto to = static_cast<std::size_t>(IndexOfSq64(m.to));
        if (after[to] == before[to]) continue;
        LnrBrdT b = before;
        MoveOnBoard(b, m);
        if (b == after) return m;
    }
    return std::nullopt;
}

} // namespace kivo
