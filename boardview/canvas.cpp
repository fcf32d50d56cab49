// The window canvas and the rectangle copies between pictures.
#include "boardview/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kivo {

namespace {

// A copy of `source` of `src` onto `dest` of `dst`, both of the size of `dest`,
// clipped to both pictures. Computed in 64 bits so that no rectangle, however
// far outside, can overflow. Gives the part of `dst` that changed.
QRect CopyPixels(QImage& dst, const Rect& dest, const QImage& src, const Rect& source,
                 CopyMode mode, int scale = 1) {
    if (dst.isNull() || src.isNull()) {
        return {};
    }
    if (dst.depth() != 32) {
        dst = dst.convertToFormat(QImage::Format_RGB32);
    }
    const QImage srcImage = src.depth() == 32 ? src : src.convertToFormat(QImage::Format_RGB32);

    std::int64_t dx = dest.Left, dy = dest.Top;
    std::int64_t sx = source.Left, sy = source.Top;
    std::int64_t w = std::min<std::int64_t>(std::int64_t{dest.Right} - dest.Left,
                                            std::int64_t{source.Right} - source.Left);
    std::int64_t h = std::min<std::int64_t>(std::int64_t{dest.Bottom} - dest.Top,
                                            std::int64_t{source.Bottom} - source.Top);
    // Clip at the left and top of either picture, then at the right and bottom.
    const std::int64_t skipX = std::max<std::int64_t>({0, -dx, -sx});
    const std::int64_t skipY = std::max<std::int64_t>({0, -dy, -sy});
    dx += skipX, sx += skipX, w -= skipX;
    dy += skipY, sy += skipY, h -= skipY;
    w = std::min<std::int64_t>({w, dst.width() / scale - dx, srcImage.width() - sx});
    h = std::min<std::int64_t>({h, dst.height() / scale - dy, srcImage.height() - sy});
    if (w <= 0 || h <= 0) {
        return {};
    }
    if (scale > 1) {
        // Each source pixel becomes scale x scale pixels of the destination.
        const qsizetype dStride = dst.bytesPerLine();
        for (std::int64_t row = 0; row < h; ++row) {
            const auto* s = reinterpret_cast<const std::uint32_t*>(
                srcImage.constBits() + (sy + row) * srcImage.bytesPerLine() + sx * 4);
            for (int k = 0; k < scale; ++k) {
                auto* d = reinterpret_cast<std::uint32_t*>(
                    dst.bits() + ((dy + row) * scale + k) * dStride + dx * scale * 4);
                for (std::int64_t i = 0; i < w; ++i)
                    for (int j = 0; j < scale; ++j) {
                        std::uint32_t& px = d[i * scale + j];
                        px = mode == CopyMode::SrcAnd ? px & s[i] : s[i];
                    }
            }
        }
        return QRect(static_cast<int>(dx * scale), static_cast<int>(dy * scale),
                     static_cast<int>(w * scale), static_cast<int>(h * scale));
    }

    // Source first: should both be one picture, taking the destination's bits
    // detaches it, and the source still shows the pixels as they were.
    const uchar* sBits = srcImage.constBits() + sy * srcImage.bytesPerLine() + sx * 4;
    uchar* dBits = dst.bits() + dy * dst.bytesPerLine() + dx * 4;
    const qsizetype sStride = srcImage.bytesPerLine(), dStride = dst.bytesPerLine();
    for (std::int64_t row = 0; row < h; ++row, sBits += sStride, dBits += dStride) {
        if (mode == CopyMode::SrcAnd) {
            auto* d = reinterpret_cast<std::uint32_t*>(dBits);
            const auto* s = reinterpret_cast<const std::uint32_t*>(sBits);
            for (std::int64_t i = 0; i < w; ++i) {
                d[i] &= s[i];
            }
        } else {
            std::memmove(dBits, sBits, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        }
    }
    return QRect(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(w),
                 static_cast<int>(h));
}

// Fills the pixels x1 <= x < x2, y1 <= y < y2 (clipped) with a colour.
QRect FillPixels(QImage& img, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                 QColor color) {
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, img.width());
    y2 = std::min<std::int64_t>(y2, img.height());
    if (x1 >= x2 || y1 >= y2) {
        return {};
    }
    const std::uint32_t pixel = 0xFF000000u | (color.rgb() & 0x00FFFFFFu);
    for (std::int64_t y = y1; y < y2; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(img.scanLine(static_cast<int>(y)));
        std::fill(line + x1, line + x2, pixel);
    }
    return QRect(QPoint(static_cast<int>(x1), static_cast<int>(y1)),
                 QPoint(static_cast<int>(x2 - 1), static_cast<int>(y2 - 1)));
}

} // namespace

Canvas::Canvas(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    dirty_ = image_.rect();
}

void Canvas::Resize(int width, int height, QColor background) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!image_.isNull() && image_.width() == width && image_.height() == height) {
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    if (next.isNull()) {
        // Too large to hold: keep the old pixels rather than lose the canvas.
        return;
    }
    next.fill(background);
    if (!image_.isNull()) {
        CopyPixels(next, {0, 0, image_.width(), image_.height()}, image_,
                   {0, 0, image_.width(), image_.height()}, CopyMode::SrcCopy);
    }
    image_ = std::move(next);
    MarkDirty(image_.rect());
    if (!twin_.isNull()) {
        QImage nextTwin(2 * width, 2 * height, QImage::Format_RGB32);
        if (nextTwin.isNull()) {
            twin_ = QImage(); // no room for it: the screen shows the canvas enlarged
            return;
        }
        nextTwin.fill(background);
        CopyPixels(nextTwin, {0, 0, twin_.width(), twin_.height()}, twin_,
                   {0, 0, twin_.width(), twin_.height()}, CopyMode::SrcCopy);
        twin_ = std::move(nextTwin);
    }
}

void Canvas::EnableTwin(bool on) {
    if (!on) {
        twin_ = QImage();
        return;
    }
    if (!twin_.isNull() || image_.isNull()) return;
    twin_ = QImage(2 * image_.width(), 2 * image_.height(), QImage::Format_RGB32);
    if (twin_.isNull()) return;
    CopyPixels(twin_, {0, 0, image_.width(), image_.height()}, image_,
               {0, 0, image_.width(), image_.height()}, CopyMode::SrcCopy, 2);
}

void Canvas::CopyRect(const Rect& dest, const QImage& src, const Rect& source,
                      const QImage* srcTwin) {
    MarkDirty(CopyPixels(image_, dest, src, source, Mode));
    if (twin_.isNull()) return;
    if (srcTwin && !srcTwin->isNull())
        CopyPixels(twin_, Doubled(dest), *srcTwin, Doubled(source), Mode);
    else
        CopyPixels(twin_, dest, src, source, Mode, 2);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (image_.isNull()) {
        return;
    }
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    if (x2 - x1 < 1 || y2 - y1 < 1) {
        return;
    }
    // The figure covers x1..x2-1 and y1..y2-1. The pen runs along its outermost
    // pixels; a wider pen grows to both sides, the odd pixel of an even width
    // going outwards, so the interior keeps its size for widths 1 and 2.
    const std::int64_t w = std::max(PenWidth, 1);
    const std::int64_t out = w / 2;      // pixels outside the 1-pixel outline
    const std::int64_t in = (w - 1) / 2; // pixels inside it
    const std::int64_t l = x1, t = y1, r = std::int64_t{x2} - 1, b = std::int64_t{y2} - 1;

    // The same figure on the twin, every pixel doubled.
    auto draw = [&](QImage& img, std::int64_t k) {
        auto fill = [&](std::int64_t a, std::int64_t c, std::int64_t e, std::int64_t f,
                        QColor col) { return FillPixels(img, a * k, c * k, e * k, f * k, col); };
        QRect changed = fill(l, t, r + 1, b + 1, BrushColor);
        changed |= fill(l - out, t - out, r + out + 1, t + in + 1, PenColor); // top
        changed |= fill(l - out, b - in, r + out + 1, b + out + 1, PenColor); // bottom
        changed |= fill(l - out, t - out, l + in + 1, b + out + 1, PenColor); // left
        changed |= fill(r - in, t - out, r + out + 1, b + out + 1, PenColor); // right
        return changed;
    };
    MarkDirty(draw(image_, 1));
    if (!twin_.isNull()) draw(twin_, 2);
}

QRect Canvas::TakeDirty() {
    QRect r = dirty_;
    dirty_ = QRect();
    return r;
}

void CopyRectImage(QImage& dst, const Rect& dest, const QImage& src, const Rect& source) {
    CopyPixels(dst, dest, src, source, CopyMode::SrcCopy);
}

} // namespace kivo
