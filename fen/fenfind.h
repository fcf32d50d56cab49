// The paste that finds the FEN anywhere. Where the reading of fenreader.h gives up
// (no record, or a placement that is not 64 squares, as when a date, a result or a
// web address stands before the FEN), the text is searched further: the first
// placement of exactly eight ranks of eight squares each that starts after a
// character no FEN holds is read by the same rules. Such a start is the start of
// the text or the byte after a blank, a quote, a bracket, "=", ":", a double-byte
// character, or a "/" that ends a path name of a link. So a mistyped FEN (a "9", a
// ninth piece or a ninth rank, a letter glued to its front) is never read from its
// middle as another position. Web links of chess sites, where "_" stands for the
// blanks of the FEN after an "/editor/" or "/analysis/" path, are read too. Linear
// in the text.
#pragma once

#include "fen/fenreader.h"

#include <string>
#include <string_view>

namespace kivo {

// The record that starts at the first such placement in `source` (a text after
// TrimLeftBlanks; the search takes an ideographic space for a blank and drops
// what DelMultiByteChars drops, keeping where it stood), with "_" turned into
// blanks when it stands in a chess-site link. Empty when there is none.
std::string FindFENAnywhere(std::string_view source);

// ReadFEN; where it finds no record or a placement that is not 64 squares, the
// record FindFENAnywhere finds. When that finds none either, ReadFEN's result.
FenReadResult ReadFENWide(std::string_view cp932Text);

} // namespace kivo
