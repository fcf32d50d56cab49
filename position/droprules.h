// The chess side of drag-and-drop editing: which piece a press picks up, and what a
// release does to the board and to the position settings. Plain functions over the
// board array and the settings record; the window's mouse handlers do the pixels.
#pragma once

#include "position/board.h"
#include "position/settings.h"

namespace kivo {

// The modifier keys held at the press (the only moment they are looked at).
struct DragMods {
    bool shift = false; // change the kind
    bool alt = false;   // change the colour
    bool ctrl = false;  // copy: the piece stays on its square
};

struct PickUpResult {
    PieceCode pc = PcEmpty;     // the piece being dragged; PcEmpty: no drag begins
    int from = 0;               // the square it came from; 0 for the piece box
    bool sourceEmptied = false; // the source square was emptied: redraw the board
};

// The press. boxPc is the piece shown in the piece box under the pointer (PcEmpty
// when none) and sq the square under it (-1 when none); the box is looked at first.
// A piece lifted off the board leaves its square empty unless Ctrl is held. Alt
// changes the colour, then Shift the kind (a white king becomes a black queen).
PickUpResult PickUp(LnrBrdT& brd, PieceCode boxPc, int sq, DragMods mods);

// The release of a drag of pc that started at from (0: the piece box), over the
// square sq (-1: not over the board, which throws the piece away).
// On a square: castling moves the rook, a pawn from its fifth rank captures en
// passant, a pawn from straight or diagonally behind the last rank becomes a queen;
// the piece is written to sq, the en-passant target follows a pawn on its fourth
// rank ("-" otherwise) and the side that did not move is to move.
// Always, also after a throw-away: each castling right follows the home squares.
// Every setting changed is marked. Returns true when the board was written.
bool ApplyDrop(LnrBrdT& brd, FenPnlState& s, PieceCode pc, int from, int sq);

} // namespace kivo
