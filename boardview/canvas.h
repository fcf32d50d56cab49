// The window canvas: an off-screen RGB32 image of the window's client area that
// the paint event shows. Drawing keeps the semantics of a device canvas: rectangle
// copies of equal size with the plain source copy or the bitwise AND, and a
// rectangle figure with brush fill and pen outline.
#pragma once

#include "boardview/geometry.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace kivo {

enum class CopyMode {
    SrcCopy, // the source pixel replaces the destination pixel
    SrcAnd,  // the result is the bitwise AND of source and destination
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    // A new size; the pixels that remain inside keep their values, new ones are
    // filled with the background colour.
    void Resize(int width, int height, QColor background);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    QColor BrushColor = Qt::white;
    int PenWidth = 1;
    QColor PenColor = Qt::black;
    CopyMode Mode = CopyMode::SrcCopy;

    // Copies `source` of `src` onto `dest` of this canvas with the current copy mode.
    // Both rectangles have the same size; whatever lies outside a picture is clipped.
    void CopyRect(const Rect& dest, const QImage& src, const Rect& source);

    // A rectangle figure with the corners (x1, y1) and (x2, y2), the second corner
    // lying outside the figure: filled with the brush, outlined with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);

    // The part of the canvas changed since the last call; the window repaints it.
    QRect TakeDirty();

private:
    void MarkDirty(const QRect& r) { dirty_ |= r; }
    QImage image_;
    QRect dirty_;
};

// Copies between pictures that are not the window canvas (the board picture),
// always with the plain source copy.
void CopyRectImage(QImage& dst, const Rect& dest, const QImage& src, const Rect& source);

} // namespace kivo
