// Text diagrams pasted back: the placement read from a diagram laid out by the
// loaded template (the template's lines with the `Men` strings in the squares),
// wherever it stands in a text and whatever mail did to it: a "> " or ">" quote
// on every line, trailing blanks removed, CR LF or LF.
#pragma once

#include "fen/fenreader.h"
#include "position/board.h"
#include "textdiag/textdiag.h"

#include <optional>
#include <string_view>

namespace kivo {

// The board of the first diagram in the text that the template draws exactly as
// it stands (after the quote and the trailing blanks are taken off). When the
// line after it is a counts line, its counts must be those of the board. nullopt
// when there is no such diagram, or when the template cannot draw one (no lines,
// a rank on a line outside the template).
std::optional<LnrBrdT> ReadTxtDia(const TextDiag& td, std::string_view cp932Text);

enum class PasteSource {
    Fen,       // a FEN record, by the plain reading or the search that finds it anywhere
    TxtDia,    // a text diagram
    PieceList, // a piece list (fen/piecelist.h)
};

struct PasteResult {
    FenReadResult read; // for a diagram: Applied, with the settings below
    PasteSource source = PasteSource::Fen;
};

// The paste: a FEN record (ReadFENWide); where there is none, a text diagram, which
// gives White to move, half-move "0", move number "1", en passant "-" and the
// castling rights whose king and rook stand at home; where there is neither and the
// FEN reading found nothing, a piece list (the same settings, with the side to move
// it names); else the FEN reading's result (nothing, or the 64-squares message).
PasteResult ReadPaste(const TextDiag& td, std::string_view cp932Text);

} // namespace kivo
