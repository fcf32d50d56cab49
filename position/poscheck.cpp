/*
 * Judges whether an edited position could arise in a game and lists what does not fit.
 * CheckPosition first scans the board to count each colour's pieces, then appends warnings in a
 * fixed order: kings, back-rank pawns, side to move, the waiting king in check, piece and
 * promotion counts, en passant, castling and the two counters. SqrAttacked reads the mailbox
 * directly and relies on its border cells to end every step and slide.
 */
#include "position/poscheck.h"

#include "bytetext/bytetext.h"

#include <cstdint>
#include <string_view>

namespace kivo {

namespace {

// From any square each step stays inside the array and reads a border cell, code 13, when it
// leaves the board, so no bounds test is needed.
constexpr int KnightSteps[] = {StepOf(-1, -2), StepOf(1, -2), StepOf(-2, -1), StepOf(2, -1),
                               StepOf(-2, 1),  StepOf(2, 1),  StepOf(-1, 2),  StepOf(1, 2)};
constexpr int KingSteps[] = {StepOf(-1, -1), StepOf(0, -1), StepOf(1, -1), StepOf(-1, 0),
                             StepOf(1, 0),   StepOf(-1, 1), StepOf(0, 1),  StepOf(1, 1)};
constexpr int RookSteps[] = {StepOf(0, -1), StepOf(-1, 0), StepOf(1, 0), StepOf(0, 1)};
constexpr int BishopSteps[] = {StepOf(-1, -1), StepOf(1, -1), StepOf(-1, 1), StepOf(1, 1)};

// The code of a kind in a colour, from the black code of that kind.
constexpr PieceCode Of(Side side, PieceCode blackCode) {
    // White codes mirror black ones: Of(White, BkPawn) is 12 - 5 = 7.
    return side == Side::Black ? blackCode : static_cast<PieceCode>(12 - blackCode);
}

constexpr Side Other(Side side) {
    return side == Side::White ? Side::Black : Side::White;
}

// Empty cells are passed over; the first piece or border cell ends the ray, and only a or b there
// counts as a hit.
bool SlideHits(const LnrBrdT& brd, int sq, const int (&steps)[4], PieceCode a, PieceCode b) {
    for (int step : steps) {
        int t = sq + step;
        while (brd[t] == PcEmpty) t += step;
        if (brd[t] == a || brd[t] == b) return true;
    }
    return false;
}

// The value of a counter text of decimal digits; -1 when it is empty or holds
// anything else. Values beyond what the check needs are held at that bound.
std::int64_t CounterValue(std::string_view text) {
    if (text.empty()) return -1;
    std::int64_t v = 0;
    for (char c : text) {
        if (!IsDigit(c)) return -1;
        // Once v reaches 1000000, later digits are still checked but not added, so a long text
        // cannot overflow and still reads above 150.
        if (v < 1000000) v = 10 * v + (c - '0');
    }
    return v;
}

struct ColourCount {
    int pieces = 0;
    int kings = 0;
    int queens = 0;
    int rooks = 0;
    int knights = 0;
    int pawns = 0;
    int lightBishops = 0;
    int darkBishops = 0;
};

constexpr int Excess(int have, int start) {
    return have > start ? have - start : 0;
}

EpFault CheckEnPassant(const LnrBrdT& brd, const std::string& ep, Side toMove) {
    if (ep == "-") return EpFault::None;
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8')
        return EpFault::NotASquare;
    // After White's double step Black is to move and the target lies on rank 3; after Black's it
    // lies on rank 6.
    const char rank = toMove == Side::White ? '6' : '3';
    if (ep[1] != rank) return EpFault::WrongRank;
    // The pawn of the side that just moved stands one rank beyond the square; the
    // square and the one it started from are empty.
    const int sq = SqrName2Index(ep);
    const Side mover = Other(toMove);
    const PieceCode pawn = Of(mover, BkPawn);
    // Black to move with "e3": e4 must hold a white pawn, and e3 and e2 must be empty.
    if (brd[SqrInFront(sq, mover)] != pawn || brd[sq] != PcEmpty ||
        brd[SqrBehind(sq, mover)] != PcEmpty)
        return EpFault::NoPawn;
    return EpFault::None;
}

} // namespace

Side SideToMove(const FenPnlState& s) {
    // White unless the Black button is on, also when neither is on.
    return s.RBtnBkToMove ? Side::Black : Side::White;
}

bool SqrAttacked(const LnrBrdT& brd, int sq, Side by) {
    // A pawn attacks the two squares diagonally in front of it.
    const int behind = SqrBehind(sq, by);
    const PieceCode pawn = Of(by, BkPawn);
    // For a white attacker and sq e5 (65), behind is e4 (55), so d4 and f4 are looked at.
    if (brd[behind + FileStep] == pawn || brd[behind - FileStep] == pawn) return true;
    const PieceCode knight = Of(by, BkKnight), king = Of(by, BkKing);
    for (int step : KnightSteps)
        if (brd[sq + step] == knight) return true;
    for (int step : KingSteps)
        if (brd[sq + step] == king) return true;
    const PieceCode queen = Of(by, BkQueen);
    return SlideHits(brd, sq, RookSteps, Of(by, BkRook), queen) ||
           SlideHits(brd, sq, BishopSteps, Of(by, BkBishop), queen);
}

std::vector<PosWarning> CheckPosition(const LnrBrdT& brd, const FenPnlState& s) {
    std::vector<PosWarning> out;
    ColourCount count[2]; // White, Black
    std::vector<int> backRankPawns;
    for (int sq = SqA1; sq <= SqH8; ++sq) {
        const PieceCode pc = brd[sq];
        // Border cells between the ranks lie in the scanned range and are skipped here.
        if (pc == PcEmpty || pc == PcOffBrd) continue;
        ColourCount& c = count[IsBlackPc(pc) ? 1 : 0];
        ++c.pieces;
        // White codes fold onto black ones (12 - pc), so one case serves each kind in both
        // colours.
        switch (IsBlackPc(pc) ? pc : 12 - pc) {
        case BkKing:
            ++c.kings;
            break;
        case BkQueen:
            ++c.queens;
            break;
        case BkRook:
            ++c.rooks;
            break;
        case BkKnight:
            ++c.knights;
            break;
        case BkBishop:
            (IsDarkSqr(sq) ? c.darkBishops : c.lightBishops) += 1;
            break;
        case BkPawn:
            ++c.pawns;
            if (RankOf(sq) == 0 || RankOf(sq) == 7) backRankPawns.push_back(sq);
            break;
        }
    }
    constexpr Side Sides[] = {Side::White, Side::Black};

    for (Side side : Sides) {
        // The bool gives index 0 for White and 1 for Black, the order of count.
        const ColourCount& c = count[side == Side::Black];
        if (c.kings == 0) out.emplace_back(PosWarningKind::NoKing, side);
        if (c.kings > 1) out.emplace_back(PosWarningKind::ManyKings, side, c.kings);
    }
    if (!backRankPawns.empty()) {
        PosWarning w{PosWarningKind::PawnOnBackRank};
        w.squares = std::move(backRankPawns);
        out.push_back(std::move(w));
    }
    if (!s.RBtnWtToMove && !s.RBtnBkToMove) out.emplace_back(PosWarningKind::NoSideToMove);

    const Side toMove = SideToMove(s);
    const Side waiting = Other(toMove);
    const PieceCode waitingKing = Of(waiting, BkKing);
    for (int sq = SqA1; sq <= SqH8; ++sq) {
        // The loop stops at the first attacked king, so the waiting side gets at most one warning.
        if (brd[sq] == waitingKing && SqrAttacked(brd, sq, toMove)) {
            out.emplace_back(PosWarningKind::OppositeCheck, waiting);
            break;
        }
    }

    for (Side side : Sides) {
        const ColourCount& c = count[side == Side::Black];
        if (c.pieces > 16) out.emplace_back(PosWarningKind::TooManyPieces, side, c.pieces);
    }
    for (Side side : Sides) {
        const ColourCount& c = count[side == Side::Black];
        // Pieces beyond the starting set must have come from pawns: 3 queens and 7 pawns give 2 +
        // 7 = 9, over 8.
        const int promoted = Excess(c.queens, 1) + Excess(c.rooks, 2) + Excess(c.knights, 2) +
                             Excess(c.lightBishops, 1) + Excess(c.darkBishops, 1);
        if (c.pawns + promoted > 8) {
            PosWarning w{PosWarningKind::TooManyPromoted, side, c.pawns + promoted};
            w.pawns = c.pawns;
            out.push_back(std::move(w));
        }
    }

    if (const EpFault f = CheckEnPassant(brd, s.EdEnPssnTgt, toMove); f != EpFault::None) {
        PosWarning w{PosWarningKind::BadEnPassant, toMove};
        w.ep = f;
        out.push_back(std::move(w));
    }

    struct RightOf {
        CstlRight right;
        bool on;
        Side side;
    };
    for (const RightOf& r : {RightOf{CstlRight::WtK, s.ChBoxCstlWtK, Side::White},
                             RightOf{CstlRight::WtQ, s.ChBoxCstlWtQ, Side::White},
                             RightOf{CstlRight::BkK, s.ChBoxCstlBkK, Side::Black},
                             RightOf{CstlRight::BkQ, s.ChBoxCstlBkQ, Side::Black}}) {
        if (r.on && !CstlHomeOk(brd, r.right)) {
            PosWarning w{PosWarningKind::CastlingNotHome, r.side};
            w.right = r.right;
            out.push_back(std::move(w));
        }
    }

    const std::int64_t halfMove = CounterValue(s.EdHalfMove);
    // An empty or non-digit text gives -1 and warns like a value over 150.
    if (halfMove < 0 || halfMove > 150) out.emplace_back(PosWarningKind::HalfMoveOver150);
    // Empty, non-digit and 0 all fall below 1.
    if (CounterValue(s.Ed1stMoveNum) < 1) out.emplace_back(PosWarningKind::MoveNumberBelow1);
    return out;
}

} // namespace kivo
