// Moves on the editor's position: playing a typed move on the board array and the
// settings, and recognising the move that a drag made.
#pragma once

#include "moves/chessrules.h"
#include "moves/notation.h"

#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// Plays a legal move of the position made from brd and s (MakeChessPos) as a move
// of the game: the board (the castling rook, the pawn taken en passant, the
// promoted piece), the side to move, the castling rights (each box is turned off
// when its king or rook leaves its home square or the rook is taken there), the
// en-passant text (the square behind the pawn after a double step, "-" after any
// other move), the half-move clock ("0" after a pawn move or a capture, one more
// otherwise) and the move number (one more after Black's move). A counter whose
// text is no number (empty, say) is left as it is when it would count on; a
// counter at the largest value its field holds stays there. The red marks are
// left as they are: they tell of the drag editor's changes.
void PlayMove(LnrBrdT& brd, FenPnlState& s, ChessMove m);

// The counters' part of PlayMove alone: the half-move clock and the move number
// after a move of `mover`, by the same rules.
void CountMoveOn(FenPnlState& s, ChessMove m, Side mover);

// A typed move: read, and played when it is legal. On success the board and the
// settings hold the position after it and mail holds the move as a mail gives it
// ("23... Rxe4 (5854)"); otherwise nothing changes and message says why.
struct TypedMoveResult {
    bool ok = false;
    ChessMove move;
    std::string san;     // "Rxe4"
    std::string mail;    // "23... Rxe4 (5854)"
    std::string message; // why the move was refused (code page 932)
};
TypedMoveResult PlayTypedMove(LnrBrdT& brd, FenPnlState& s, std::string_view cp932Text);

// The legal move of the side to move that turns the board before a drag (with
// the settings before it) into the board after it, or nothing. Only boards that
// differ in two to four squares are looked at, so most edits cost one comparison
// of the two arrays.
std::optional<ChessMove> RecogniseMove(const LnrBrdT& before, const FenPnlState& s,
                                       const LnrBrdT& after);

// The board after a move, without the settings.
void MoveOnBoard(LnrBrdT& brd, ChessMove m);

} // namespace kivo
