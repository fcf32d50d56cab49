// The position as a piece list, as problemists and blind players write it:
// 「白: Kg1 Qd1 Rf1 Pa2 Pb2 黒: Kg8 Pg7 白番」 — each side's pieces, kings first, then
// queens, rooks, bishops, knights and pawns, each kind's squares in file then rank
// order, and the side to move at the end. The reader also takes the common English
// form ("White: Kg1, Qd1, a2; Black: Kg8; Black to move"), with or without "P" for
// pawns, with commas, semicolons or blanks between. Code page 932 bytes.
#pragma once

#include "fen/fenreader.h"
#include "position/board.h"
#include "position/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// The list of the position; the side to move only when one is chosen.
std::string WritePieceList(const LnrBrdT& brd, const FenPnlState& pnl);

// The first piece list in a text: from the first side heading (「白:」「黒:」,
// "White:", "Black:") on, up to the first word that is no piece, heading or side to
// move. nullopt when the text holds no heading followed by a piece. The settings are
// those of the initial arrangement with the castling rights whose king and rook stand
// at home, and the side to move the list names (White when it names none).
std::optional<FenReadResult> ReadPieceList(std::string_view cp932Text);

} // namespace kivo
