// Screen geometry of the board and the piece box, in window client pixels.
// Rectangles are half-open: a point is inside when Left <= x < Right and
// Top <= y < Bottom. Plain C++: testable without a window.
#pragma once

#include "position/board.h"

#include <cstdint>

namespace kivo {

struct Rect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr bool Contains(std::int32_t x, std::int32_t y) const {
        return Left <= x && x < Right && Top <= y && y < Bottom;
    }
    constexpr std::int32_t Width() const { return Right - Left; }
    constexpr std::int32_t Height() const { return Bottom - Top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    std::int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The geometry values, fixed at start-up from ImgSpec.txt and the board picture's size.
struct Geometry {
    std::int32_t SqrSize = 32;    // the edge of one square, in pixels
    std::int32_t BrdSize = 256;   // the edge of the 64-square field: 8 x SqrSize
    std::int32_t a8Left = 0;      // the window place of the top-left corner of the
    std::int32_t a8Top = 0;       // 64-square field (square a8 when seen from White)
    Rect SqrRect;                 // one square at the origin: (0, 0, SqrSize, SqrSize)
    Rect BrdRect;                 // the board: the 64 squares
    Rect BrdImgRect;              // the whole board picture
    std::int32_t ExtraWidth = 0;  // board picture width - 296 (before the window fitting)
    std::int32_t ExtraHeight = 0; // board picture height - 304
    Rect PcsBoxRect;              // the piece box (Pcs: pieces)
    // The board is seen from Black's side: a1 at the top right, h8 at the bottom
    // left. The squares keep their places on the screen; which square each one
    // shows is turned, and BrdHit and SqrLoc turn with it.
    bool Flipped = false;
};

// Derives every value from the square size, the place of a8 and the picture's size.
Geometry MakeGeometry(std::int32_t sqrSize, std::int32_t a8Left, std::int32_t a8Top,
                      std::int32_t brdImgWidth, std::int32_t brdImgHeight);

// The cell of a piece code in the piece sheet: row 0 light, row 1 dark.
Rect PcCellRect(const Geometry& g, PieceCode code, bool dark);
// Board hit test: the square index under a window point, or -1.
std::int32_t BrdHit(const Geometry& g, std::int32_t x, std::int32_t y);
// Piece-box hit test: the piece code under a window point in the box, or PcEmpty.
PieceCode PcsBoxHit(const Geometry& g, std::int32_t x, std::int32_t y);
// Square location: the top-left corner of a square in the window.
Point SqrLoc(const Geometry& g, std::int32_t index);
// The square index shown at a place of the 64: column 0 at the left, row 0 at the top.
std::int32_t SqrAt(const Geometry& g, std::int32_t column, std::int32_t row);
// The reference point of a piece's cell in the piece box (one pixel below the cell's top).
Point PcsBoxCellLoc(const Geometry& g, PieceCode code);

// The window fitting: ExtraWidth and ExtraHeight raised to at least -130 and -100,
// and the client size that follows (551 x 456 at the design size). The piece box
// grows with the square size, the room for it only with the picture: for squares
// over 32 pixels ExtraWidth is raised further, by BoxWidening, so that the box
// keeps its 11-pixel gap to the settings panel on its right.
struct WindowFit {
    std::int32_t ExtraWidth = 0;
    std::int32_t ExtraHeight = 0;
    std::int32_t ClientWidth = 551;
    std::int32_t ClientHeight = 456;
    std::int32_t BoxWidening = 0; // the part of ExtraWidth's raise made for the box
};
WindowFit FitWindow(const Geometry& g);

} // namespace kivo
