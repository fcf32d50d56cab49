// Screen geometry of the board and the piece box.
#include "boardview/geometry.h"

#include <algorithm>

namespace kivo {

namespace {

// The board picture's standard size, and the window's client size for it.
constexpr std::int32_t DesignBrdWidth = 296;
constexpr std::int32_t DesignBrdHeight = 304;
constexpr std::int32_t DesignClientWidth = 551;
constexpr std::int32_t DesignClientHeight = 456;
// The window never gets narrower or lower than for a picture this much smaller.
constexpr std::int32_t MinExtraWidth = -130;
constexpr std::int32_t MinExtraHeight = -100;
// The settings panel's left edge with the standard picture, and its distance from the
// piece box there.
constexpr std::int32_t DesignPanelLeft = 386;
constexpr std::int32_t BoxPanelGap = 11;

} // namespace

Geometry MakeGeometry(std::int32_t sqrSize, std::int32_t a8Left, std::int32_t a8Top,
                      std::int32_t brdImgWidth, std::int32_t brdImgHeight) {
    Geometry g;
    g.SqrSize = sqrSize;
    g.BrdSize = 8 * sqrSize;
    g.a8Left = a8Left;
    g.a8Top = a8Top;
    g.SqrRect = {0, 0, sqrSize, sqrSize};
    g.BrdRect = {a8Left, a8Top, a8Left + g.BrdSize, a8Top + g.BrdSize};
    g.BrdImgRect = {0, 0, brdImgWidth, brdImgHeight};
    g.ExtraWidth = brdImgWidth - DesignBrdWidth;
    g.ExtraHeight = brdImgHeight - DesignBrdHeight;
    // One pixel wider than two cells and one pixel taller than six.
    g.PcsBoxRect = {g.ExtraWidth + 310, 56, g.ExtraWidth + 311 + 2 * sqrSize, 57 + 6 * sqrSize};
    return g;
}

Rect PcCellRect(const Geometry& g, PieceCode code, bool dark) {
    const std::int32_t s = g.SqrSize;
    const std::int32_t left = code * s;
    const std::int32_t top = dark ? s : 0;
    return {left, top, left + s, top + s};
}

std::int32_t BrdHit(const Geometry& g, std::int32_t x, std::int32_t y) {
    if (g.SqrSize <= 0 || !g.BrdRect.Contains(x, y)) {
        return -1;
    }
    return SqrAt(g, (x - g.BrdRect.Left) / g.SqrSize, (y - g.BrdRect.Top) / g.SqrSize);
}

std::int32_t SqrAt(const Geometry& g, std::int32_t column, std::int32_t row) {
    if (g.Flipped) return SqrOf(7 - column, row);
    return SqrOf(column, 7 - row);
}

PieceCode PcsBoxHit(const Geometry& g, std::int32_t x, std::int32_t y) {
    const Rect& box = g.PcsBoxRect;
    if (g.SqrSize <= 0 || !box.Contains(x, y)) {
        return PcEmpty;
    }
    // Row 6 is the box's last pixel row: code 6 in either column.
    const std::int32_t row = (y - box.Top) / g.SqrSize;
    if (x > box.Left + g.SqrSize) {
        return static_cast<PieceCode>(row); // black column: k q r b n p
    }
    return static_cast<PieceCode>(12 - row); // white column: K Q R B N P
}

Point SqrLoc(const Geometry& g, std::int32_t index) {
    std::int32_t column = FileOf(index), row = 7 - RankOf(index);
    if (g.Flipped) column = 7 - column, row = 7 - row;
    return {column * g.SqrSize + g.BrdRect.Left, g.BrdRect.Top + row * g.SqrSize};
}

Point PcsBoxCellLoc(const Geometry& g, PieceCode code) {
    const std::int32_t s = g.SqrSize;
    std::int32_t x = g.PcsBoxRect.Left;
    std::int32_t row = 12 - code;
    if (IsBlackPc(code)) {
        x += s;
        row = code;
    }
    return {x, g.PcsBoxRect.Bottom - s - (5 - row) * s};
}

WindowFit FitWindow(const Geometry& g) {
    WindowFit fit;
    fit.ExtraWidth = std::max(g.ExtraWidth, MinExtraWidth);
    // The settings panel starts at 386 + ExtraWidth; the box ends at
    // PcsBoxRect.Right, 375 + ExtraWidth with squares of 32 pixels.
    const std::int32_t boxNeeds = g.PcsBoxRect.Right + BoxPanelGap - DesignPanelLeft;
    fit.BoxWidening = std::max(boxNeeds - fit.ExtraWidth, 0);
    fit.ExtraWidth += fit.BoxWidening;
    fit.ExtraHeight = std::max(g.ExtraHeight, MinExtraHeight);
    fit.ClientWidth = DesignClientWidth + fit.ExtraWidth;
    fit.ClientHeight = DesignClientHeight + fit.ExtraHeight;
    return fit;
}

} // namespace kivo
