// The rules of chess over the editor's position: legal moves, check, checkmate and
// stalemate. The board array and the settings record are turned into a compact
// position of bitboards (one 64-bit set of squares per colour and kind), on which
// the generator works; squares there are numbered 0..63, a1 = 0, b1 = 1, h8 = 63.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <array>
#include <cstdint>
#include <string>

namespace kivo {

// The kinds of chess pieces, in the order of the bitboards.
enum class PcKind : std::uint8_t { Pawn, Knight, Bishop, Rook, Queen, King, None };

// The move flags.
inline constexpr std::uint8_t MvCapture = 1, MvEnPassant = 2, MvCastle = 4, MvDoubleStep = 8;

// One move: from and to are squares 0..63; a castling is the king's move (e1 to
// g1); promo is PcKind::None except for a promotion.
struct ChessMove {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    PcKind kind = PcKind::None; // the kind of the moving piece
    PcKind promo = PcKind::None;
    std::uint8_t flags = 0;
    bool operator==(const ChessMove&) const = default;
};

// The square 0..63 of a board-array index, and back.
constexpr int Sq64OfIndex(int index) {
    return FileOf(index) + 8 * RankOf(index);
}
constexpr int IndexOfSq64(int sq) {
    return SqrOf(sq & 7, sq >> 3);
}

// The castling rights of a ChessPos.
inline constexpr std::uint8_t CrWtK = 1, CrWtQ = 2, CrBkK = 4, CrBkQ = 8;

struct ChessPos {
    std::uint64_t pcs[2][6] = {}; // [0 White, 1 Black][kind]
    std::uint64_t occ[2] = {};    // all the pieces of each colour
    std::uint8_t stm = 0;         // the side to move: 0 White, 1 Black
    std::uint8_t castle = 0;      // CrWtK | CrWtQ | CrBkK | CrBkQ
    std::int8_t ep = -1;          // the en-passant target square, or -1
    bool kingsOk = false;         // exactly one king of each colour

    Side SideToMove() const { return stm == 0 ? Side::White : Side::Black; }
    // The kind and colour (0 White, 1 Black) on a square; PcKind::None when empty.
    PcKind KindAt(int sq) const;
    int ColourAt(int sq) const;
    bool operator==(const ChessPos&) const = default;
};

// The position of a board and its settings. Black is to move when its button is
// on, White otherwise (also when neither is on). A castling right counts when its
// box is on and the king and the rook stand on their home squares. The
// en-passant square is the text of the field when it names a square of rank 6
// (White to move) or rank 3 (Black to move), none otherwise.
ChessPos MakeChessPos(const LnrBrdT& brd, const FenPnlState& s);

// Why a board has no legal moves whatever the settings: no king, or more than
// one, of a colour. The Japanese sentence in code page 932, empty when each side
// has exactly one king.
std::string KingProblem(const LnrBrdT& brd);

// At most 218 legal moves exist in a position a game can reach. The editor also
// holds boards no game reaches (a dozen queens, say): the list has room for more
// than twice that, and the generator stops at its end rather than write past it.
struct MoveList {
    static constexpr int Capacity = 512;
    std::array<ChessMove, Capacity> moves;
    int size = 0;
    const ChessMove* begin() const { return moves.data(); }
    const ChessMove* end() const { return moves.data() + size; }
};

// Every legal move of the side to move. A position without exactly one king of
// each colour has none. A king is never captured: in a position where the side
// not to move is in check (no game leads there), the moves that would take the
// king are left out.
void GenLegalMoves(const ChessPos& p, MoveList& out);
// The number of legal moves, without listing them.
int CountLegalMoves(const ChessPos& p);

// The position after a legal move of the side to move.
ChessPos AfterMove(const ChessPos& p, ChessMove m);

// The number of leaf positions depth moves ahead (the last level counted as the
// size of the move list).
std::uint64_t Perft(const ChessPos& p, int depth);

bool InCheck(const ChessPos& p);

enum class GameState { NoKings, Normal, Check, Checkmate, Stalemate };
GameState StateOf(const ChessPos& p);

// A short Japanese text of the state for the status line (code page 932): empty
// for a normal position, the king problem for a position without the kings.
std::string StateText(const LnrBrdT& brd, const FenPnlState& s);

} // namespace kivo
