// Drawing the board and the piece box, and the pixels of a drag.
#pragma once

#include "boardview/canvas.h"
#include "boardview/imgspec.h"
#include "position/board.h"

namespace kivo {

// What drawing writes: the board picture with the position composed into its 64
// squares (BrdBmp, and BrdBmp2x at twice the size once the set's twin is read),
// and the window pixels saved under a dragged piece (SaveBmp, SaveBmp2x). It
// starts from the pictures of an ImgSpec, which drawing only reads.
struct ComposedBoard {
    QImage BrdBmp;    // the board picture of the side seen from, its squares composed
    QImage BrdBmp2x;  // the same at twice the size; null until the twin is read
    QImage SaveBmp;   // SqrSize x SqrSize: the pixels saved under the drag
    QImage SaveBmp2x; // the same at twice the size; null until the twin is read
    bool HasTwin() const { return !BrdBmp2x.isNull(); }
};

// Starts the board picture afresh from the picture of the side the board is seen
// from (and its twin when the set's twin is read): after the start, a turn of the
// board or the twin's first reading. Every drawing draws all 64 squares anew, so
// only what lies outside them comes from the picture; the squares are drawn by
// the next InnerDrawBrd. The saved square is made white where it is missing.
// Throws KivoError when there is no memory for the twin's saved square; the board
// is then left without a twin.
void StartComposedBoard(ComposedBoard& board, const ImgSpec& spec);

// The inner part of drawing the board: composes the 64 squares into the board
// picture (BrdBmp), without showing it.
void InnerDrawBrd(ComposedBoard& board, const ImgSpec& spec, const LnrBrdT& brd);
// Copies the whole board picture to the canvas at the client origin.
void CopyBrdImg(Canvas& canvas, const ComposedBoard& board, const ImgSpec& spec);
// Draws the board: InnerDrawBrd, then CopyBrdImg.
void DrawTheBrd(Canvas& canvas, ComposedBoard& board, const ImgSpec& spec, const LnrBrdT& brd);
// The piece box: a white frame with a 2-pixel black outline and the twelve light-row
// cells. The canvas's brush colour and pen width are left as they were.
void DrawPcsBox(Canvas& canvas, const ImgSpec& spec);

// dragRect <- (x, y, x + SqrSize, y + SqrSize); the canvas pixels there go to SaveBmp.
void SavePixels(Canvas& canvas, ComposedBoard& board, const ImgSpec& spec, Rect& dragRect, int x,
                int y);
// SaveBmp back to the canvas at dragRect.
void RevertPixels(Canvas& canvas, const ComposedBoard& board, const ImgSpec& spec,
                  const Rect& dragRect);
// The dragged piece's cell (dragPcRect of PcsBmp) ANDed onto dragRect; the canvas's
// copy mode is put back afterwards.
void DrawDragging(Canvas& canvas, const ImgSpec& spec, const Rect& dragRect,
                  const Rect& dragPcRect);

} // namespace kivo
