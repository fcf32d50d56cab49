// The paste that finds the FEN anywhere. Where the reading of fenreader.h gives up
// (no record, or a placement that is not 64 squares, as when a date, a result or a
// web address stands before the FEN), the text is searched further: the first
// place where a placement of exactly eight ranks and 64 squares stands is read by
// the same rules. Web links of chess sites, where "_" stands for the blanks of the
// FEN after an "/editor/" or "/analysis/" path, are read too. Linear in the text.
#pragma once

#include "fen/fenreader.h"

#include <string>
#include <string_view>

namespace kivo {

// The record that starts at the first placement of eight ranks and 64 squares in
// `source` (a text after TrimLeftBlanks, IdeoSpaces2Blanks and DelMultiByteChars),
// with "_" turned into blanks when it stands in a chess-site link. Empty when there
// is none.
std::string FindFENAnywhere(std::string_view source);

// ReadFEN; where it finds no record or a placement that is not 64 squares, the
// record FindFENAnywhere finds. When that finds none either, ReadFEN's result.
FenReadResult ReadFENWide(std::string_view cp932Text);

} // namespace kivo
