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

    // The twin of the canvas at twice the resolution, for screens with two device
    // pixels to a pixel. While it is on, every drawing is made on both: from the
    // twin of the source picture where the caller has one, else from the source
    // picture with each pixel doubled. Geometry stays in the canvas's pixels.
    void EnableTwin(bool on);
    bool HasTwin() const { return !twin_.isNull(); }
    QImage& Twin() { return twin_; }
    const QImage& Twin() const { return twin_; }

    QColor BrushColor = Qt::white;
    int PenWidth = 1;
    QColor PenColor = Qt::black;
    CopyMode Mode = CopyMode::SrcCopy;

    // Copies `source` of `src` onto `dest` of this canvas with the current copy mode.
    // Both rectangles have the same size; whatever lies outside a picture is clipped.
    // `srcTwin`, when given and not null, is `src` at twice the size: the twin canvas
    // takes the doubled rectangle from it.
    void CopyRect(const Rect& dest, const QImage& src, const Rect& source,
                  const QImage* srcTwin = nullptr);

    // A rectangle figure with the corners (x1, y1) and (x2, y2), the second corner
    // lying outside the figure: filled with the brush, outlined with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);

    // The part of the canvas changed since the last call; the window repaints it.
    QRect TakeDirty();

private:
    void MarkDirty(const QRect& r) { dirty_ |= r; }
    QImage image_;
    QImage twin_; // null while the twin is off
    QRect dirty_;
};

// Copies between pictures that are not the window canvas (the board picture),
// always with the plain source copy.
void CopyRectImage(QImage& dst, const Rect& dest, const QImage& src, const Rect& source);

// A rectangle at twice the size: every side doubled.
constexpr Rect Doubled(const Rect& r) {
    return {2 * r.Left, 2 * r.Top, 2 * r.Right, 2 * r.Bottom};
}

} // namespace kivo
