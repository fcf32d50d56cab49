// Text diagrams pasted back: the placement read from a diagram laid out by the
// loaded template (the template's lines with the `Men` strings in the squares),
// wherever it stands in a text and whatever mail did to it. Exactly as drawn, with
// a "> " or ">" quote on every line, trailing blanks removed, CR LF or LF; failing
// that, loosely: any quote or indent (blanks, a tab, ideographic spaces) before
// each line's text, leading blanks lost, blank lines between the lines (CR CR LF),
// only the rank lines without the frame, and the diagram of the template seen from
// Black's side (TextDiagBk.txt) when there is one.
#pragma once

#include "fen/fenreader.h"
#include "position/board.h"
#include "textdiag/textdiag.h"

#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// The board of the first diagram in the text that the template draws exactly as
// it stands (after the quote and the trailing blanks are taken off); where there
// is none, of the first diagram that the template or tdBk draws as it stands after
// the loose changes above. When the line after it is a counts line, its counts
// must be those of the board. nullopt when there is no such diagram, or when the
// template cannot draw one (no lines, a rank on a line outside the template).
std::optional<LnrBrdT> ReadTxtDia(const TextDiag& td, std::string_view cp932Text,
                                  const TextDiag* tdBk = nullptr);

struct TxtDiaReading {
    std::optional<LnrBrdT> brd;
    // Without a board, when a text looks like a diagram (a frame line or a rank
    // line of the template and more): why it cannot be read, naming the line of
    // the text and what was expected there (code page 932); else empty.
    std::string unread;
};
TxtDiaReading ReadTxtDiaText(const TextDiag& td, std::string_view cp932Text,
                             const TextDiag* tdBk = nullptr);

enum class PasteSource {
    Fen,       // a FEN record, by the plain reading or the search that finds it anywhere
    TxtDia,    // a text diagram
    PieceList, // a piece list (fen/piecelist.h)
};

struct PasteResult {
    FenReadResult read; // for a diagram: Applied, with the settings below
    PasteSource source = PasteSource::Fen;
    // When nothing was read and the text looks like a diagram: why it cannot be
    // read (TxtDiaReading::unread).
    std::string unread;
};

// The paste: a FEN record (ReadFENWide); where there is none, a text diagram of td
// or tdBk, which gives White to move, half-move "0", move number "1", en passant
// "-" and the castling rights whose king and rook stand at home; where there is
// neither and the FEN reading found nothing, a piece list (the same settings, with
// the side to move it names); else the FEN reading's result (nothing, or the
// 64-squares message), with `unread` when nothing was found and the text looks
// like a diagram.
PasteResult ReadPaste(const TextDiag& td, std::string_view cp932Text,
                      const TextDiag* tdBk = nullptr);

} // namespace kivo
