#include "boardview/drawing.h"

#include <QImage>
#include <gtest/gtest.h>

namespace kivo {
namespace {

// A tiny synthetic set: squares of 3 pixels, a board picture of 40 x 36 with a8 at
// (4, 5), and a piece sheet whose every pixel has its own colour, so that any
// pixel copied from the wrong place shows.
constexpr int S = 3;
constexpr int A8Left = 4, A8Top = 5;

QRgb SheetPixel(int x, int y) {
    return qRgb(x * 6 + 1, y * 40 + 3, 0x55);
}
QRgb FramePixel(int x, int y) {
    return qRgb(250 - x, 250 - y, 0xAA);
}
const QRgb Background = qRgb(1, 2, 3);

ImgSpec TinySpec() {
    ImgSpec spec;
    spec.BrdImgWt = QImage(40, 36, QImage::Format_RGB32);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 40; ++x) spec.BrdImgWt.setPixel(x, y, FramePixel(x, y));
    spec.PcsBmp = QImage(13 * S, 2 * S, QImage::Format_RGB32);
    for (int y = 0; y < 2 * S; ++y)
        for (int x = 0; x < 13 * S; ++x) spec.PcsBmp.setPixel(x, y, SheetPixel(x, y));
    spec.geo = MakeGeometry(S, A8Left, A8Top, 40, 36);
    return spec;
}

ComposedBoard Composed(const ImgSpec& spec) {
    ComposedBoard board;
    StartComposedBoard(board, spec);
    return board;
}

Canvas WindowFor(const ImgSpec& spec) {
    const WindowFit fit = FitWindow(spec.geo);
    Canvas c(fit.ClientWidth, fit.ClientHeight);
    c.Image().fill(Background);
    c.TakeDirty();
    return c;
}

// True when the S x S block at (x, y) of `img` shows the sheet cell of code/row.
::testing::AssertionResult ShowsCell(const QImage& img, int x, int y, int code, bool dark) {
    for (int j = 0; j < S; ++j)
        for (int i = 0; i < S; ++i) {
            const QRgb want = SheetPixel(code * S + i, (dark ? S : 0) + j);
            if (img.pixel(x + i, y + j) != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x + i << ", " << y + j << ") is not the "
                       << (dark ? "dark" : "light") << " cell of code " << code;
        }
    return ::testing::AssertionSuccess();
}

// Square at file f (0 = a) and rank k (0 = rank 1): its top-left pixel and shade.
int SqX(int f) {
    return A8Left + f * S;
}
int SqY(int k) {
    return A8Top + (7 - k) * S;
}
bool SqDark(int f, int k) {
    return (f + k) % 2 == 0;
} // a1 is dark

TEST(Drawing, InitialPositionEachPieceOnItsSquaresShade) {
    ImgSpec spec = TinySpec();
    ComposedBoard board = Composed(spec);
    InnerDrawBrd(board, spec, IniLnrBrd);
    // The corners by name.
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(0), SqY(7), BkRook, false));  // a8 light
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(7), SqY(0), WtRook, false));  // h1 light
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(0), SqY(0), WtRook, true));   // a1 dark
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(7), SqY(7), BkRook, true));   // h8 dark
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(4), SqY(0), WtKing, true));   // e1 dark
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(3), SqY(0), WtQueen, false)); // d1 light
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(3), SqY(7), BkQueen, true));  // d8 dark
    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(4), SqY(7), BkKing, false));  // e8 light
    // Every square, empty ones included.
    for (int k = 0; k < 8; ++k)
        for (int f = 0; f < 8; ++f)
            EXPECT_TRUE(
                ShowsCell(board.BrdBmp, SqX(f), SqY(k), IniLnrBrd[SqrOf(f, k)], SqDark(f, k)));
}

TEST(Drawing, FrameOutsideTheSquaresIsNeverTouched) {
    for (bool empty : {false, true}) {
        ImgSpec spec = TinySpec();
        ComposedBoard board = Composed(spec);
        LnrBrdT brd = IniLnrBrd;
        if (empty) ClearBoard(brd);
        InnerDrawBrd(board, spec, brd);
        EXPECT_EQ(spec.BrdImgWt, TinySpec().BrdImgWt) << "the picture read stays as read";
        const Rect& b = spec.geo.BrdRect;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 40; ++x)
                if (!b.Contains(x, y)) {
                    ASSERT_EQ(board.BrdBmp.pixel(x, y), FramePixel(x, y));
                }
        if (empty) {
            for (int k = 0; k < 8; ++k)
                for (int f = 0; f < 8; ++f)
                    EXPECT_TRUE(ShowsCell(board.BrdBmp, SqX(f), SqY(k), PcEmpty, SqDark(f, k)));
        }
    }
}

TEST(Drawing, DrawTheBrdCopiesTheWholePictureToTheWindow) {
    ImgSpec spec = TinySpec();
    ComposedBoard board = Composed(spec);
    Canvas canvas = WindowFor(spec);
    LnrBrdT brd = IniLnrBrd;
    brd[SqrName2Index("e4")] = WtKnight;
    DrawTheBrd(canvas, board, spec, brd);
    EXPECT_EQ(canvas.TakeDirty(), QRect(0, 0, 40, 36));
    EXPECT_TRUE(canvas.TakeDirty().isEmpty());
    const QImage& img = canvas.Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb want = (x < 40 && y < 36) ? board.BrdBmp.pixel(x, y) : Background;
            ASSERT_EQ(img.pixel(x, y), want) << x << ", " << y;
        }
    EXPECT_TRUE(ShowsCell(img, SqX(4), SqY(3), WtKnight, false)); // e4 is light
}

TEST(Drawing, PieceBox) {
    ImgSpec spec = TinySpec();
    ComposedBoard board = Composed(spec);
    Canvas canvas = WindowFor(spec);
    const Rect box = spec.geo.PcsBoxRect; // (54, 56, 61, 75)
    ASSERT_EQ(box, (Rect{54, 56, 61, 75}));
    canvas.BrushColor = Qt::red;
    canvas.PenWidth = 5;
    DrawPcsBox(canvas, spec);
    EXPECT_EQ(canvas.BrushColor, QColor(Qt::red));
    EXPECT_EQ(canvas.PenWidth, 5);
    EXPECT_EQ(canvas.Mode, CopyMode::SrcCopy);

    const QImage& img = canvas.Image();
    const int L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(ShowsCell(img, L, T + i * S, 12 - i, false)) << "white row " << i;
        EXPECT_TRUE(ShowsCell(img, L + S, T + i * S, i, false)) << "black row " << i;
    }
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // The pixel column and row left over inside the box show the white fill.
    for (int y = T; y < B; ++y) EXPECT_EQ(img.pixel(R - 1, y), white) << y;
    for (int x = L; x < R; ++x) EXPECT_EQ(img.pixel(x, B - 1), white) << x;
    // A 2-pixel black outline around it, and nothing touched beyond.
    for (int y = T - 3; y <= B + 2; ++y)
        for (int x = L - 3; x <= R + 3; ++x) {
            const bool inside = x >= L && x <= R && y >= T && y < B;
            const bool outline = !inside && x >= L - 2 && x <= R + 2 && y >= T - 2 && y <= B + 1;
            if (outline) {
                EXPECT_EQ(img.pixel(x, y), black) << x << ", " << y;
            } else if (!inside) {
                EXPECT_EQ(img.pixel(x, y), Background) << x << ", " << y;
            }
        }
    EXPECT_EQ(img.pixel(R, T + 4), white); // the figure's own interior column
    EXPECT_EQ(canvas.TakeDirty(), QRect(QPoint(L - 2, T - 2), QPoint(R + 2, B + 1)));
}

TEST(Canvas, RectangleFollowsTheWindowsConvention) {
    struct Case {
        int pen;
        QRect black; // what the outline covers (inclusive)
        QRect fill;  // the brush's part
    };
    // Figure (10, 20) - (15, 26): pixels x 10..14, y 20..25.
    const Case cases[] = {
        {1, QRect(QPoint(10, 20), QPoint(14, 25)), QRect(QPoint(11, 21), QPoint(13, 24))},
        {2, QRect(QPoint(9, 19), QPoint(15, 26)), QRect(QPoint(11, 21), QPoint(13, 24))},
        {3, QRect(QPoint(9, 19), QPoint(15, 26)), QRect(QPoint(12, 22), QPoint(12, 23))},
    };
    for (const Case& c : cases) {
        Canvas canvas(30, 40);
        canvas.Image().fill(Background);
        canvas.BrushColor = Qt::green;
        canvas.PenWidth = c.pen;
        canvas.Rectangle(10, 20, 15, 26);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x) {
                const QRgb want = c.fill.contains(x, y)    ? qRgb(0, 255, 0)
                                  : c.black.contains(x, y) ? qRgb(0, 0, 0)
                                                           : Background;
                ASSERT_EQ(canvas.Image().pixel(x, y), want)
                    << "pen " << c.pen << " at " << x << ", " << y;
            }
    }
}

TEST(Canvas, AndCopyAndClipping) {
    const QRgb base = qRgb(0xF0, 0x0F, 0xAA), srcColour = qRgb(0x3C, 0xFF, 0x0F),
               anded = qRgb(0x30, 0x0F, 0x0A);
    QImage src(3, 3, QImage::Format_RGB32);
    src.fill(srcColour);
    src.setPixel(1, 1, qRgb(255, 255, 255)); // white leaves the window pixel alone
    src.setPixel(2, 2, qRgb(0, 0, 0));       // black makes it black
    struct Case {
        Rect dest, source;
        QRect dirty;
    };
    const Case cases[] = {
        {{2, 1, 5, 4}, {0, 0, 3, 3}, QRect(2, 1, 3, 3)},   // all inside
        {{4, 2, 7, 5}, {0, 0, 3, 3}, QRect(4, 2, 2, 2)},   // off the right and bottom
        {{-1, -2, 2, 1}, {0, 0, 3, 3}, QRect(0, 0, 2, 1)}, // off the left and top
        {{0, 0, 3, 3}, {-1, -2, 2, 1}, QRect(1, 2, 2, 1)}, // source off its left and top
        {{3, 0, 6, 3}, {1, 1, 4, 4}, QRect(3, 0, 2, 2)},   // source off its right and bottom
        {{100, 100, 103, 103}, {0, 0, 3, 3}, QRect()},     // nowhere
        {{-2147483647, 0, 2147483647, 3}, {0, 0, 3, 3}, QRect()},
    };
    for (CopyMode mode : {CopyMode::SrcAnd, CopyMode::SrcCopy}) {
        for (const Case& c : cases) {
            Canvas canvas(6, 4);
            canvas.Image().fill(base);
            canvas.TakeDirty();
            canvas.Mode = mode;
            canvas.CopyRect(c.dest, src, c.source);
            EXPECT_EQ(canvas.TakeDirty(), c.dirty);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x) {
                    // The source pixel that lands on (x, y), if any.
                    const long long sx = 0LL + x - c.dest.Left + c.source.Left;
                    const long long sy = 0LL + y - c.dest.Top + c.source.Top;
                    QRgb want = base;
                    if (c.dirty.contains(x, y)) {
                        const QRgb s = src.pixel(static_cast<int>(sx), static_cast<int>(sy));
                        want = mode == CopyMode::SrcCopy ? s : (s & base);
                    }
                    EXPECT_EQ(canvas.Image().pixel(x, y), want) << x << ", " << y;
                }
            if (mode == CopyMode::SrcAnd && c.dirty == QRect(2, 1, 3, 3)) {
                EXPECT_EQ(canvas.Image().pixel(2, 1), anded);
                EXPECT_EQ(canvas.Image().pixel(3, 2), base);
                EXPECT_EQ(canvas.Image().pixel(4, 3), qRgb(0, 0, 0));
            }
        }
    }
}

TEST(Drawing, DragImageIsAndedAndRevertRestoresExactly) {
    ImgSpec spec = TinySpec();
    ComposedBoard board = Composed(spec);
    Canvas canvas = WindowFor(spec);
    DrawTheBrd(canvas, board, spec, IniLnrBrd);
    DrawPcsBox(canvas, spec);
    const QImage before = canvas.Image().copy();
    const Rect pcRect = PcCellRect(spec.geo, WtQueen, false);
    // Over the board, over the box's outline, and hanging off the window's edges.
    const std::pair<int, int> places[] = {{10, 11}, {52, 54}, {-2, -1}, {419, 354}, {0, 0}};
    for (auto [x, y] : places) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        Rect dragRect;
        SavePixels(canvas, board, spec, dragRect, x, y);
        EXPECT_EQ(dragRect, (Rect{x, y, x + S, y + S}));
        DrawDragging(canvas, spec, dragRect, pcRect);
        EXPECT_EQ(canvas.Mode, CopyMode::SrcCopy);
        for (int j = 0; j < S; ++j)
            for (int i = 0; i < S; ++i) {
                if (!before.rect().contains(x + i, y + j)) continue;
                const QRgb want =
                    before.pixel(x + i, y + j) & spec.PcsBmp.pixel(pcRect.Left + i, j);
                EXPECT_EQ(canvas.Image().pixel(x + i, y + j), want | 0xFF000000u);
            }
        RevertPixels(canvas, board, spec, dragRect);
        ASSERT_EQ(canvas.Image(), before);
    }
    // The board picture itself is never touched by a drag.
    const ImgSpec fresh = TinySpec();
    ComposedBoard freshBoard = Composed(fresh);
    InnerDrawBrd(freshBoard, fresh, IniLnrBrd);
    EXPECT_EQ(board.BrdBmp, freshBoard.BrdBmp);
}

// The twin canvas at twice the resolution: drawn from the twin pictures where
// there are some, pixel-doubled elsewhere, and put back exactly after a drag.
QRgb TwinSheetPixel(int x, int y) {
    return qRgb(x * 3 + 2, y * 20 + 1, 0x77);
}
QRgb TwinFramePixel(int x, int y) {
    return qRgb(x, y, 0x33);
}

TEST(Canvas, TwinFollowsEveryDrawingFromTheTwinPictures) {
    ImgSpec spec = TinySpec();
    spec.PcsBmp2x = QImage(26 * S, 4 * S, QImage::Format_RGB32);
    for (int y = 0; y < 4 * S; ++y)
        for (int x = 0; x < 26 * S; ++x) spec.PcsBmp2x.setPixel(x, y, TwinSheetPixel(x, y));
    spec.BrdImgWt2x = QImage(80, 72, QImage::Format_RGB32);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 80; ++x) spec.BrdImgWt2x.setPixel(x, y, TwinFramePixel(x, y));
    ASSERT_TRUE(spec.HasTwin());
    ComposedBoard board = Composed(spec);
    ASSERT_TRUE(board.HasTwin());

    Canvas canvas = WindowFor(spec);
    canvas.EnableTwin(true);
    ASSERT_EQ(canvas.Twin().size(), canvas.Image().size() * 2);
    EXPECT_EQ(canvas.Twin().pixel(5, 5), Background | 0xFF000000u); // doubled from the canvas
    DrawTheBrd(canvas, board, spec, IniLnrBrd);
    DrawPcsBox(canvas, spec);
    const QImage& twin = canvas.Twin();

    // The board: the twin picture, its squares composed from the twin sheet.
    EXPECT_EQ(twin.copy(0, 0, 80, 72), board.BrdBmp2x);
    EXPECT_EQ(twin.pixel(0, 0), TwinFramePixel(0, 0));
    const int e1x = 2 * SqX(4), e1y = 2 * SqY(0); // white king on a dark square
    for (int j = 0; j < 2 * S; ++j)
        for (int i = 0; i < 2 * S; ++i)
            ASSERT_EQ(twin.pixel(e1x + i, e1y + j), TwinSheetPixel(WtKing * 2 * S + i, 2 * S + j));
    // The piece box: twin cells; its outline doubled from the canvas's.
    const Rect& box = spec.geo.PcsBoxRect;
    EXPECT_EQ(twin.pixel(2 * box.Left, 2 * box.Top), TwinSheetPixel(WtKing * 2 * S, 0));
    const QRgb pen = canvas.Image().pixel(box.Left - 2, box.Top - 2);
    EXPECT_EQ(pen, qRgb(0, 0, 0));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(twin.pixel(2 * (box.Left - 2) + i, 2 * (box.Top - 2) + j), pen);

    // A drag: the twin cell ANDed at the doubled place, and put back exactly.
    const QImage before = twin.copy();
    const Rect pcRect = PcCellRect(spec.geo, WtQueen, false);
    for (auto [x, y] : {std::pair{10, 11}, {-2, -1}, {52, 54}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        Rect dragRect;
        SavePixels(canvas, board, spec, dragRect, x, y);
        DrawDragging(canvas, spec, dragRect, pcRect);
        for (int j = 0; j < 2 * S; ++j)
            for (int i = 0; i < 2 * S; ++i) {
                if (!before.rect().contains(2 * x + i, 2 * y + j)) continue;
                const QRgb want =
                    before.pixel(2 * x + i, 2 * y + j) & TwinSheetPixel(2 * pcRect.Left + i, j);
                ASSERT_EQ(canvas.Twin().pixel(2 * x + i, 2 * y + j), want | 0xFF000000u);
            }
        RevertPixels(canvas, board, spec, dragRect);
        ASSERT_EQ(canvas.Twin(), before);
    }

    // A picture without a twin goes onto the twin with every pixel doubled.
    canvas.CopyRect({0, 0, S, S}, spec.PcsBmp, {0, 0, S, S});
    for (int y = 0; y < 2 * S; ++y)
        for (int x = 0; x < 2 * S; ++x)
            EXPECT_EQ(canvas.Twin().pixel(x, y), SheetPixel(x / 2, y / 2));
    // A resize keeps both.
    canvas.Resize(canvas.Image().width() + 3, canvas.Image().height(), Qt::white);
    EXPECT_EQ(canvas.Twin().size(), canvas.Image().size() * 2);
    EXPECT_EQ(canvas.Twin().pixel(e1x, e1y), TwinSheetPixel(WtKing * 2 * S, 2 * S));
}

TEST(Canvas, ResizeKeepsPixelsAndFillsTheNewArea) {
    Canvas canvas(4, 3);
    canvas.Image().fill(qRgb(9, 9, 9));
    canvas.Image().setPixel(3, 2, qRgb(1, 1, 1));
    canvas.TakeDirty();
    canvas.Resize(6, 5, QColor(240, 240, 240));
    ASSERT_EQ(canvas.Image().size(), QSize(6, 5));
    EXPECT_EQ(canvas.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(canvas.Image().pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(canvas.Image().pixel(3, 2), qRgb(1, 1, 1));
    EXPECT_EQ(canvas.Image().pixel(4, 0), qRgb(240, 240, 240));
    EXPECT_EQ(canvas.Image().pixel(0, 3), qRgb(240, 240, 240));
    EXPECT_EQ(canvas.TakeDirty(), QRect(0, 0, 6, 5));
    canvas.Resize(2, 2, Qt::black);
    EXPECT_EQ(canvas.Image().size(), QSize(2, 2));
    EXPECT_EQ(canvas.Image().pixel(1, 1), qRgb(9, 9, 9));
}

} // namespace
} // namespace kivo
