// The move reader on arbitrary bytes: it must never crash, and whatever it accepts
// is a legal move of the position, whose SAN reads back to the same move. The
// first byte picks one of a few positions (promotions, castling, en passant,
// knights and rooks to disambiguate, a mate, a board without a king).
#include "moves/chessrules.h"
#include "moves/notation.h"
#include "moves/playmove.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace kivo;

// A board from a FEN placement and side; settings literal.
struct Pos {
    LnrBrdT brd;
    FenPnlState pnl;
};

Pos Make(std::string_view placement, bool black, std::string_view ep) {
    Pos p;
    InitBoard(p.brd);
    ClearBoard(p.brd);
    int k = 0;
    for (char c : placement) {
        if (c >= '1' && c <= '8')
            k += c - '0';
        else if (c != '/') {
            p.brd[static_cast<std::size_t>(SqrOf(k % 8, 7 - k / 8))] =
                static_cast<PieceCode>(PcLetters.find(c));
            ++k;
        }
    }
    InitSettings(p.pnl);
    if (black) SetSideToMove(p.pnl, Side::Black);
    p.pnl.EdEnPssnTgt = std::string(ep);
    return p;
}

const Pos Positions[] = {
    Make("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false, "-"),
    Make("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", false, "-"),
    Make("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1", true, "-"),
    Make("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR", false, "f6"),
    Make("7k/8/8/8/Q1Q5/8/Q1Q5/K7", false, "-"),
    Make("4k3/8/8/8/8/2n5/1P1B4/4K3", false, "-"),
    Make("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR", false, "-"),
    Make("8/8/8/8/8/8/4P3/4K3", false, "-"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Pos& pos = Positions[data[0] % (sizeof Positions / sizeof Positions[0])];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const ChessPos p = MakeChessPos(pos.brd, pos.pnl);
    const MoveReadResult r = ReadMove(p, text);
    if (!r.ok) {
        if (r.message.empty()) __builtin_trap();
        return 0;
    }
    MoveList legal;
    GenLegalMoves(p, legal);
    bool found = false;
    for (const ChessMove& m : legal) found |= m == r.move;
    if (!found) __builtin_trap();
    const MoveReadResult back = ReadMove(p, MoveToSan(p, r.move));
    if (!back.ok || back.move != r.move) __builtin_trap();
    // Played as typed, the board changes and the side to move passes.
    LnrBrdT brd = pos.brd;
    FenPnlState pnl = pos.pnl;
    const TypedMoveResult played = PlayTypedMove(brd, pnl, text);
    if (!played.ok || brd == pos.brd || pnl.RBtnBkToMove == pos.pnl.RBtnBkToMove) __builtin_trap();
    return 0;
}
