#include "boardview/geometry.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A board picture of the standard size, squares of 32 pixels, a8 at (20, 24).
Geometry Design() {
    return MakeGeometry(32, 20, 24, 296, 304);
}

int Sq(const char* name) {
    return SqrName2Index(name);
}

TEST(Geometry, DerivedRectangles) {
    struct Case {
        int sqr, a8Left, a8Top, width, height;
        Rect brd, box;
        int extraW, extraH;
    };
    const Case cases[] = {
        // standard size: the box starts 14 pixels right of the picture
        {32, 20, 24, 296, 304, {20, 24, 276, 280}, {310, 56, 375, 249}, 0, 0},
        // 100 pixels wider: the box moves along
        {32, 20, 24, 396, 304, {20, 24, 276, 280}, {410, 56, 475, 249}, 100, 0},
        // 150 pixels wide: the box follows the picture, however narrow
        {16, 3, 4, 150, 140, {3, 4, 131, 132}, {164, 56, 197, 153}, -146, -164},
        // a8 outside the picture is taken as it is
        {40, -5, 7, 400, 420, {-5, 7, 315, 327}, {414, 56, 495, 297}, 104, 116},
    };
    for (const Case& c : cases) {
        const Geometry g = MakeGeometry(c.sqr, c.a8Left, c.a8Top, c.width, c.height);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(g.SqrSize, c.sqr);
        EXPECT_EQ(g.BrdSize, 8 * c.sqr);
        EXPECT_EQ(g.SqrRect, (Rect{0, 0, c.sqr, c.sqr}));
        EXPECT_EQ(g.BrdRect, c.brd);
        EXPECT_EQ(g.BrdImgRect, (Rect{0, 0, c.width, c.height}));
        EXPECT_EQ(g.ExtraWidth, c.extraW);
        EXPECT_EQ(g.ExtraHeight, c.extraH);
        EXPECT_EQ(g.PcsBoxRect, c.box);
    }
}

TEST(Geometry, WindowFitRaisesTheExtraSizes) {
    struct Case {
        int sqr, width, height;
        WindowFit fit;
    };
    const Case cases[] = {
        {32, 296, 304, {0, 0, 551, 456, 0}},       // outer 559 x 510
        {32, 396, 304, {100, 0, 651, 456, 0}},     // outer 659 wide
        {32, 150, 304, {-130, 0, 421, 456, 0}},    // outer 429 wide, not 413
        {32, 166, 204, {-130, -100, 421, 356, 0}}, // exactly the minimums
        {32, 165, 203, {-130, -100, 421, 356, 0}},
        {32, 296, 100, {0, -100, 551, 356, 0}},
        {32, 700, 620, {404, 316, 955, 772, 0}},
        {16, 370, 380, {74, 76, 625, 532, 0}},    // a narrower box leaves more room
        {33, 370, 380, {76, 76, 627, 532, 2}},    // one pixel each column wider
        {48, 444, 456, {180, 152, 731, 608, 32}}, // room made for the box
        {64, 592, 608, {360, 304, 911, 760, 64}},
        {64, 150, 304, {-82, 0, 469, 456, 48}}, // raised from -130, not from -146
    };
    for (const Case& c : cases) {
        const Geometry g = MakeGeometry(c.sqr, 8, 8, c.width, c.height);
        const WindowFit fit = FitWindow(g);
        SCOPED_TRACE(testing::Message() << c.sqr << ": " << c.width << " x " << c.height);
        EXPECT_EQ(fit.ExtraWidth, c.fit.ExtraWidth);
        EXPECT_EQ(fit.ExtraHeight, c.fit.ExtraHeight);
        EXPECT_EQ(fit.ClientWidth, c.fit.ClientWidth);
        EXPECT_EQ(fit.ClientHeight, c.fit.ClientHeight);
        EXPECT_EQ(fit.BoxWidening, c.fit.BoxWidening);
        // The settings panel (386 from the left with the standard picture) stays
        // clear of the piece box.
        EXPECT_GE(386 + fit.ExtraWidth, g.PcsBoxRect.Right + 11);
    }
    // The fitting leaves the piece box where the picture put it.
    const Geometry narrow = MakeGeometry(32, 8, 8, 150, 304);
    FitWindow(narrow);
    EXPECT_EQ(narrow.PcsBoxRect.Left, 164);
}

TEST(Geometry, PcCellRect) {
    const Geometry g = Design();
    EXPECT_EQ(PcCellRect(g, BkKing, false), (Rect{0, 0, 32, 32}));
    EXPECT_EQ(PcCellRect(g, BkKing, true), (Rect{0, 32, 32, 64}));
    EXPECT_EQ(PcCellRect(g, PcEmpty, false), (Rect{192, 0, 224, 32}));
    EXPECT_EQ(PcCellRect(g, WtKing, true), (Rect{384, 32, 416, 64}));
    const Geometry small = MakeGeometry(3, 0, 0, 296, 304);
    EXPECT_EQ(PcCellRect(small, WtPawn, true), (Rect{21, 3, 24, 6}));
}

TEST(Geometry, BrdHitBoundaries) {
    const Geometry g = Design(); // BrdRect (20, 24, 276, 280)
    struct Case {
        int x, y, index;
    };
    const Case cases[] = {
        {20, 24, Sq("a8")},                                              // top-left pixel of a8
        {51, 55, Sq("a8")},                                              // bottom-right pixel of a8
        {52, 24, Sq("b8")},   {20, 56, Sq("a7")},  {275, 279, Sq("h1")}, // bottom-right pixel of h1
        {20, 279, Sq("a1")},  {275, 24, Sq("h8")}, {148, 152, Sq("e4")},
        {179, 215, Sq("e3")}, {276, 100, -1}, // Right is outside
        {100, 280, -1},                       // Bottom is outside
        {19, 100, -1},        {100, 23, -1},       {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrdHit(g, c.x, c.y), c.index) << c.x << ", " << c.y;
    }
}

TEST(Geometry, SqrLocIsTheTopLeftPixelOfTheSquareBrdHitFinds) {
    for (const Geometry& g : {Design(), MakeGeometry(3, 5, 2, 40, 36)}) {
        const int s = g.SqrSize;
        EXPECT_EQ(SqrLoc(g, SqA1), (Point{g.a8Left, g.a8Top + 7 * s}));
        EXPECT_EQ(SqrLoc(g, SqH8), (Point{g.a8Left + 7 * s, g.a8Top}));
        for (int rank = 0; rank < 8; ++rank) {
            for (int file = 0; file < 8; ++file) {
                const int index = SqrOf(file, rank);
                const Point p = SqrLoc(g, index);
                EXPECT_EQ(BrdHit(g, p.x, p.y), index);
                EXPECT_EQ(BrdHit(g, p.x + s - 1, p.y + s - 1), index);
                EXPECT_NE(BrdHit(g, p.x - 1, p.y), index);
                EXPECT_NE(BrdHit(g, p.x, p.y - 1), index);
            }
        }
    }
}

TEST(Geometry, TurnedBoardPutsA1AtTheTopRight) {
    Geometry g = Design(); // BrdRect (20, 24, 276, 280)
    g.Flipped = true;
    struct Case {
        int x, y, index;
    };
    const Case cases[] = {
        {275, 24, Sq("a1")},  // top-right pixel: a1
        {244, 55, Sq("a1")},  // its bottom-left pixel
        {20, 24, Sq("h1")},   // top-left: h1
        {20, 279, Sq("h8")},  // bottom-left: h8
        {275, 279, Sq("a8")}, // bottom-right: a8
        {148, 130, Sq("d4")}, // column 4 from the left, row 3 from the top: d4
        {276, 24, -1},        {100, 280, -1}, {19, 100, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(BrdHit(g, c.x, c.y), c.index) << c.x << ", " << c.y;
    EXPECT_EQ(SqrLoc(g, SqA1), (Point{20 + 7 * 32, 24}));
    EXPECT_EQ(SqrLoc(g, SqH8), (Point{20, 24 + 7 * 32}));
    for (int index = SqA1; index <= SqH8; ++index) {
        if (!IsSquare(index)) continue;
        const Point p = SqrLoc(g, index);
        EXPECT_EQ(BrdHit(g, p.x, p.y), index);
        EXPECT_EQ(BrdHit(g, p.x + 31, p.y + 31), index);
    }
}

TEST(Geometry, PcsBoxHitBoundaries) {
    const Geometry g = Design(); // box (310, 56, 375, 249)
    const int L = 310, T = 56, s = 32;
    struct Case {
        int x, y;
        PieceCode code;
    };
    const Case cases[] = {
        {L, T, WtKing},
        {L + s, T, WtKing},     // the column x = Left + SqrSize is still white
        {L + s + 1, T, BkKing}, // one further is black
        {L, T + s, WtQueen},
        {L + 2 * s, T + s, BkQueen},
        {L, T + 5 * s, WtPawn},
        {L + 2 * s, T + 5 * s, BkPawn}, // the extra pixel column is black's
        {L + 2 * s, T + 6 * s - 1, BkPawn},
        {L, T + 6 * s, PcEmpty}, // the extra pixel row is nobody's
        {L + 2 * s, T + 6 * s, PcEmpty},
        {L - 1, T, PcEmpty},
        {L + 2 * s + 1, T, PcEmpty}, // Right
        {L, T - 1, PcEmpty},
        {L, T + 6 * s + 1, PcEmpty}, // Bottom
        {L + 5, T + 2 * s + 7, WtRook},
        {L + s + 5, T + 3 * s, BkBishop},
        {L + 5, T + 4 * s + 31, WtKnight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PcsBoxHit(g, c.x, c.y), c.code) << c.x << ", " << c.y;
    }
}

TEST(Geometry, PcsBoxCellLoc) {
    const Geometry g = Design();
    const int L = 310, s = 32;
    EXPECT_EQ(PcsBoxCellLoc(g, WtKing), (Point{L, 57}));
    EXPECT_EQ(PcsBoxCellLoc(g, BkKing), (Point{L + s, 57}));
    EXPECT_EQ(PcsBoxCellLoc(g, WtPawn), (Point{L, 57 + 5 * s}));
    EXPECT_EQ(PcsBoxCellLoc(g, BkPawn), (Point{L + s, 57 + 5 * s}));
    EXPECT_EQ(PcsBoxCellLoc(g, WtBishop), (Point{L, 57 + 3 * s}));
    EXPECT_EQ(PcsBoxCellLoc(g, BkRook), (Point{L + s, 57 + 2 * s}));
    // One pixel below the top of the cell that the box shows for the code.
    for (PieceCode c : {WtKing, WtQueen, WtRook, WtBishop, WtKnight, WtPawn}) {
        const Point p = PcsBoxCellLoc(g, c);
        EXPECT_EQ(PcsBoxHit(g, p.x, p.y - 1), c);
        EXPECT_EQ(PcsBoxHit(g, p.x, p.y + s - 2), c);
    }
}

} // namespace
} // namespace kivo
