// The paste that finds the FEN anywhere. Where the reading of fenreader.h gives up
// (no record, or a placement that is not 64 squares, as when a date, a result or a
// web address stands before the FEN), the text is searched further: the first
// placement of exactly eight ranks of eight squares each that starts after a
// character no FEN holds is read by the same rules. Such a start is the start of
// the text or the byte after a blank, a quote, a bracket, "=", ":", a double-byte
// character, or a "/" that ends a path name of a link. So a mistyped FEN (a "9", a
// ninth piece or a ninth rank, a letter glued to its front) is never read from its
// middle as another position. Web links of chess sites are read too: in the FEN
// after an "/editor/" or "/analysis/" path, or after "?fen=" or "&fen=", "_", "+"
// and "%20" stand for a blank and "%2F" for "/". A FEN line that a mail program
// wrapped at a blank is read on over the line end. Linear in the text.
#pragma once

#include "fen/fenreader.h"

#include <string>
#include <string_view>

namespace kivo {

// The record that starts at the first such placement in `source` (a text after
// TrimLeftBlanks; the search takes an ideographic space for a blank and drops
// what DelMultiByteChars drops, keeping where it stood), decoded when it stands in
// a chess-site link and a blank written as "_", "+" or "%20" follows its
// placement. Empty when there is none.
std::string FindFENAnywhere(std::string_view source);

// The paste. ReadFEN; where it finds no record or a placement that is not 64
// squares, the record FindFENAnywhere finds; where that finds none either, the
// first "?fen=" link whose placement, its "/" written as "%2F", has eight ranks of
// eight squares; when there is none, ReadFEN's result. Two additions where the
// reading runs out of fields before the move number, which never change a field
// it read: a record that stands in a "?fen=" link and stops at an encoded blank is
// read in the link's decoded form; a record that stops exactly at a line end goes
// on with the next line (after a reply quote of ">" and blanks) when that starts
// with what the next field accepts ("w" or "b"; "-" or castling letters; "-" or an
// en-passant square; a number), and so on over further lines.
FenReadResult ReadFENWide(std::string_view cp932Text);

} // namespace kivo
