// Drawing the board and the piece box, and the pixels of a drag.
#include "boardview/drawing.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"

namespace kivo {

void StartComposedBoard(ComposedBoard& board, const ImgSpec& spec) {
    const std::int32_t s = spec.geo.SqrSize;
    if (board.SaveBmp.isNull()) {
        board.SaveBmp = QImage(s, s, QImage::Format_RGB32);
        board.SaveBmp.fill(Qt::white);
    }
    if (spec.HasTwin() && board.SaveBmp2x.isNull()) {
        QImage save2x(2 * s, 2 * s, QImage::Format_RGB32);
        // Checked before BrdBmp or BrdBmp2x is replaced, so a throw leaves the board pictures as
        // they were and SaveBmp2x still null.
        if (save2x.isNull()) throw KivoError(Sj("2倍の絵のためのメモリが足りません"));
        save2x.fill(Qt::white);
        board.SaveBmp2x = std::move(save2x);
    }
    // Shared with the picture until the first square is drawn.
    board.BrdBmp = spec.BoardPicture();
    if (spec.HasTwin()) board.BrdBmp2x = spec.BoardPicture2x();
}

void InnerDrawBrd(ComposedBoard& board, const ImgSpec& spec, const LnrBrdT& brd) {
    const Geometry& g = spec.geo;
    const std::int32_t s = g.SqrSize;
    // The top left square is light (a8, or h1 when the board is turned); each square
    // to the right and each row down switches the shade.
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t column = 0; column < 8; ++column) {
            const Rect sqr{g.a8Left + column * s, g.a8Top + row * s, g.a8Left + (column + 1) * s,
                           g.a8Top + (row + 1) * s};
            // The shade depends only on the screen place: row 0, column 1 is dark; row 1, column 1
            // is light again.
            const bool dark = (row + column) % 2 != 0;
            // SqrAt turns the screen place into a square index by Flipped, so a turned board shows
            // other pieces on the same shades; a dark square takes the sheet's second row of
            // cells.
            const Rect cell = PcCellRect(g, brd[SqrAt(g, column, row)], dark);
            CopyRectImage(board.BrdBmp, sqr, spec.PcsBmp, cell);
            // Doubled keeps the geometry in canvas pixels, so the twin is read from the twin sheet
            // at the same place.
            if (board.HasTwin())
                CopyRectImage(board.BrdBmp2x, Doubled(sqr), spec.PcsBmp2x, Doubled(cell));
        }
    }
}

void CopyBrdImg(Canvas& canvas, const ComposedBoard& board, const ImgSpec& spec) {
    // The same rectangle on both sides puts the picture at the client origin; a null BrdBmp2x
    // makes CopyRect double BrdBmp for the canvas's twin instead.
    canvas.CopyRect(spec.geo.BrdImgRect, board.BrdBmp, spec.geo.BrdImgRect, &board.BrdBmp2x);
}

void DrawTheBrd(Canvas& canvas, ComposedBoard& board, const ImgSpec& spec, const LnrBrdT& brd) {
    InnerDrawBrd(board, spec, brd);
    CopyBrdImg(canvas, board, spec);
}

void DrawPcsBox(Canvas& canvas, const ImgSpec& spec) {
    const Geometry& g = spec.geo;
    const Rect& box = g.PcsBoxRect;
    const std::int32_t s = g.SqrSize;

    const QColor oldBrush = canvas.BrushColor;
    const int oldPenWidth = canvas.PenWidth;
    canvas.BrushColor = Qt::white;
    canvas.PenWidth = 2;
    // The second corner lies outside, so the figure runs from Left-1 to Right+1 and from Top-1 to
    // Bottom-1. A pen of width 2 covers the figure's outermost pixels and one pixel beyond them.
    canvas.Rectangle(box.Left - 1, box.Top - 1, box.Right + 2, box.Bottom + 1);
    canvas.PenWidth = oldPenWidth;
    canvas.BrushColor = oldBrush;

    // King at the top down to the pawn: white on the left, black on the right.
    for (int i = 0; i <= 5; ++i) {
        const std::int32_t top = box.Top + i * s;
        // Codes 12 down to 7 on the left and 0 up to 5 on the right, the mapping PcsBoxHit reads
        // back.
        canvas.CopyRect({box.Left, top, box.Left + s, top + s}, spec.PcsBmp,
                        PcCellRect(g, static_cast<PieceCode>(12 - i), false), &spec.PcsBmp2x);
        canvas.CopyRect({box.Left + s, top, box.Left + 2 * s, top + s}, spec.PcsBmp,
                        PcCellRect(g, static_cast<PieceCode>(i), false), &spec.PcsBmp2x);
    }
}

void SavePixels(Canvas& canvas, ComposedBoard& board, const ImgSpec& spec, Rect& dragRect, int x,
                int y) {
    const std::int32_t s = spec.geo.SqrSize;
    dragRect = {x, y, x + s, y + s};
    CopyRectImage(board.SaveBmp, spec.geo.SqrRect, canvas.Image(), dragRect);
    // With no SaveBmp2x, RevertPixels falls back to doubling SaveBmp on the canvas's twin.
    if (canvas.HasTwin() && !board.SaveBmp2x.isNull())
        CopyRectImage(board.SaveBmp2x, Doubled(spec.geo.SqrRect), canvas.Twin(), Doubled(dragRect));
}

void RevertPixels(Canvas& canvas, const ComposedBoard& board, const ImgSpec& spec,
                  const Rect& dragRect) {
    // Uses the canvas's current copy mode, so it puts the saved pixels back exactly only in
    // SrcCopy, with the dragRect that SavePixels set.
    canvas.CopyRect(dragRect, board.SaveBmp, spec.geo.SqrRect, &board.SaveBmp2x);
}

void DrawDragging(Canvas& canvas, const ImgSpec& spec, const Rect& dragRect,
                  const Rect& dragPcRect) {
    const CopyMode oldMode = canvas.Mode;
    // With AND, sheet pixels with every bit set leave the canvas pixel unchanged. The mode is put
    // back afterwards so that later copies replace pixels again.
    canvas.Mode = CopyMode::SrcAnd;
    canvas.CopyRect(dragRect, spec.PcsBmp, dragPcRect, &spec.PcsBmp2x);
    canvas.Mode = oldMode;
}

} // namespace kivo
