// Drawing the board and the piece box, and the pixels of a drag.
#pragma once

#include "boardview/canvas.h"
#include "boardview/imgspec.h"
#include "position/board.h"

namespace kivo {

// The inner part of drawing the board: composes the 64 squares into the board
// picture (BrdBmp), without showing it.
void InnerDrawBrd(ImgSpec& spec, const LnrBrdT& brd);
// Copies the whole board picture to the canvas at the client origin.
void CopyBrdImg(Canvas& canvas, const ImgSpec& spec);
// Draws the board: InnerDrawBrd, then CopyBrdImg.
void DrawTheBrd(Canvas& canvas, ImgSpec& spec, const LnrBrdT& brd);
// The piece box: a white frame with a 2-pixel black outline and the twelve light-row
// cells. The canvas's brush colour and pen width are left as they were.
void DrawPcsBox(Canvas& canvas, const ImgSpec& spec);

// dragRect <- (x, y, x + SqrSize, y + SqrSize); the canvas pixels there go to SaveBmp.
void SavePixels(Canvas& canvas, ImgSpec& spec, Rect& dragRect, int x, int y);
// SaveBmp back to the canvas at dragRect.
void RevertPixels(Canvas& canvas, const ImgSpec& spec, const Rect& dragRect);
// The dragged piece's cell (dragPcRect of PcsBmp) ANDed onto dragRect; the canvas's
// copy mode is put back afterwards.
void DrawDragging(Canvas& canvas, const ImgSpec& spec, const Rect& dragRect,
                  const Rect& dragPcRect);

} // namespace kivo
