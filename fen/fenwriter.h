// The FEN writer: the position as one line of text, the six FEN fields wrapped in
// the two texts of the text-diagram template. The settings are copied as the
// panel shows them, without validation.
#pragma once

#include "position/board.h"
#include "position/settings.h"

#include <string>
#include <string_view>

namespace kivo {

// EPD to buffer: the four fields of an EPD record (a FEN record without its two
// counters): placement, side to move, castling, en-passant text.
std::string Epd2Buff(const LnrBrdT& brd, const FenPnlState& pnl);

// FEN to buffer: befFEN, the EPD fields, the half-move text and the move-number
// text, then aftFEN.
std::string FEN2Buff(const LnrBrdT& brd, const FenPnlState& pnl, std::string_view befFEN,
                     std::string_view aftFEN);
// The same text, built in `buf` in place of what it held, in its own storage when
// that is large enough: the window's FEN buffer is rebuilt this way.
void FEN2Buff(const LnrBrdT& brd, const FenPnlState& pnl, std::string_view befFEN,
              std::string_view aftFEN, std::string& buf);

} // namespace kivo
