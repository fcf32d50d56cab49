// The moves kept with the last position across a restart. LastEditing.dta holds
// the position alone; the game that led to it goes into a file of its own beside
// it, KeptGameFileName, as a PGN game preceded by one escape line that PGN
// readers pass over:
//
//     % kivo index 23
//     [Event "?"]
//     ...
//     1. e4 e5 2. Nf3 *
//
// The index is that of the position the board showed at closing. Lines end with
// CR LF; the text is code page 932.
#pragma once

#include "game/game.h"

#include <string>
#include <string_view>

namespace kivo {

inline constexpr std::string_view KeptGameFileName = "LastGame.pgn";

// The file's text for a game.
std::string KeptGameText(const Game& g);

// The game to keep after a restart: the game of the file's text when replaying
// its moves up to the stored index (the last move when the line is missing or
// wrong) gives the restored position, with the board at that index; otherwise a
// game with no moves that starts at the restored position. The positions are
// compared as the rules of chess see them: the placement, the side to move, the
// castling rights that count and the en-passant square that counts.
Game RestoreKeptGame(std::string_view fileText, const LnrBrdT& brd, const FenPnlState& pnl);

} // namespace kivo
