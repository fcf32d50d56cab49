// The window fitted to the board picture, and the board and piece box on its canvas.
#include "app/clientarea.h"
#include "boardview/canvas.h"
#include "boardview/drawing.h"
#include "tests/app/appfixture.h"

#include <QImage>
#include <QLabel>
#include <QTest>

namespace kivo {
namespace {

using test::AppHarness;

// A picture set of any size: the board picture's pixels all one colour, each
// sheet cell a colour of its own (code, shade) with a darker first pixel row.
ImgSpec Synthetic(int sqr, int a8Left, int a8Top, int width, int height) {
    ImgSpec spec;
    spec.BrdImgWt = QImage(width, height, QImage::Format_RGB32);
    spec.BrdImgWt.fill(qRgb(200, 160, 100));
    spec.PcsBmp = QImage(13 * sqr, 2 * sqr, QImage::Format_RGB32);
    for (int y = 0; y < 2 * sqr; ++y)
        for (int x = 0; x < 13 * sqr; ++x)
            spec.PcsBmp.setPixel(x, y, qRgb(x / sqr * 19, y / sqr ? 60 : 250, y % sqr ? 255 : 128));
    spec.geo = MakeGeometry(sqr, a8Left, a8Top, width, height);
    return spec;
}

TEST(WindowFitting, ClientSizeAndTheFourControls) {
    struct Case {
        int sqr, width, height;
        int clientW, clientH, extraW, extraH;
        int pnlTop; // with the copy button at its laid-out 331 moved by the height
    };
    const Case cases[] = {
        {32, 296, 304, 551, 456, 0, 0, 53},      // the standard picture: outer 559 x 510
        {32, 396, 304, 651, 456, 100, 0, 53},    // 100 pixels wider
        {16, 150, 304, 421, 456, -130, 0, 53},   // narrower than the minimum
        {32, 296, 404, 551, 556, 0, 100, 103},   // taller
        {24, 200, 150, 455, 356, -96, -100, 3},  // lower than the minimum
        {48, 450, 470, 737, 622, 186, 166, 136}, // larger squares: room made for the box
        {64, 592, 608, 911, 760, 360, 304, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        AppHarness h;
        h.ctx.imgSpec = Synthetic(c.sqr, 10, 12, c.width, c.height);
        const Rect box = h.ctx.imgSpec.geo.PcsBoxRect;
        TForm1& form = h.CreateForm();
        Ui::TForm1& ui = h.Controls();

        EXPECT_EQ(form.Client()->size(), QSize(c.clientW, c.clientH));
        EXPECT_EQ(form.WindowCanvas().Image().size(), QSize(c.clientW, c.clientH));
        // The raised values are kept; the piece box stays where the picture put it.
        EXPECT_EQ(h.ctx.imgSpec.geo.ExtraWidth, c.extraW);
        EXPECT_EQ(h.ctx.imgSpec.geo.ExtraHeight, c.extraH);
        EXPECT_EQ(h.ctx.imgSpec.geo.PcsBoxRect, box);

        EXPECT_EQ(ui.SttTxtLabelBk->x() + ui.SttTxtLabelBk->width(), box.Right);
        EXPECT_EQ(ui.SttTxtNumBk->x() + ui.SttTxtNumBk->width(), box.Right);
        EXPECT_EQ(ui.BBtnCopyFEN->y(), 331 + c.clientH - 456);
        EXPECT_EQ(ui.PnlFEN->y(), c.pnlTop);
        EXPECT_EQ(ui.PnlFEN->x(), 386 + c.clientW - 551);
        EXPECT_GE(ui.PnlFEN->x(), box.Right + 11);
        // The white count stands above the left column of the box unless the
        // window had to be made wider than a narrow picture.
        if (c.width - 296 >= -130) {
            EXPECT_EQ(ui.SttTxtLabelWt->x(), box.Left);
            EXPECT_EQ(ui.SttTxtNumWt->x(), box.Left - 1);
        }
        EXPECT_EQ(ui.LblKomabako->y(), box.Bottom + 9);
        EXPECT_EQ(ui.LblKomabako->x(), box.Left + c.sqr + 2 - ui.LblKomabako->width() / 2);
        if (c.width == 296 && c.height == 304) {
            EXPECT_EQ(box, (Rect{310, 56, 375, 249}));
            EXPECT_EQ(ui.SttTxtLabelBk->x(), 359);
            EXPECT_EQ(ui.SttTxtNumBk->x(), 359);
            EXPECT_EQ(ui.LblKomabako->y(), 258);
        }
    }
}

TEST(WindowDrawing, BoardAndPieceBoxReachTheScreen) {
    AppHarness h;
    h.ctx.imgSpec = Synthetic(32, 20, 24, 296, 304);
    TForm1& form = h.CreateForm();
    const ImgSpec& spec = h.ctx.imgSpec;
    const Rect box = spec.geo.PcsBoxRect;

    // The creation handler composed the board; the canvas holds it at the origin.
    const QImage& canvas = form.WindowCanvas().Image();
    EXPECT_EQ(canvas.copy(0, 0, 296, 304), h.ctx.board.BrdBmp);
    h.ShowAndActivate();
    // Shown: the piece box is there too, white king top left, black pawn bottom right.
    EXPECT_EQ(canvas.pixel(box.Left + 5, box.Top + 5), spec.PcsBmp.pixel(12 * 32 + 5, 5));
    EXPECT_EQ(canvas.pixel(box.Left + 37, box.Top + 5 * 32 + 5), spec.PcsBmp.pixel(5 * 32 + 5, 5));
    EXPECT_EQ(canvas.pixel(box.Left - 1, box.Top), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(box.Right - 1, box.Top), qRgb(255, 255, 255));

    // A change of position goes to the board picture and to the screen.
    PositionSnapshot moved = form.Snapshot();
    moved.brd[SqE1] = PcEmpty;
    moved.brd[SqrName2Index("e4")] = WtKing;
    form.GetEditor().Load(moved);
    const Point e4 = SqrLoc(spec.geo, SqrName2Index("e4"));
    const QRgb lightKing = spec.PcsBmp.pixel(12 * 32 + 3, 3);
    EXPECT_EQ(h.ctx.board.BrdBmp.pixel(e4.x + 3, e4.y + 3), lightKing);
    EXPECT_EQ(spec.BrdImgWt.pixel(e4.x + 3, e4.y + 3), qRgb(200, 160, 100)) << "read, not drawn on";
    EXPECT_EQ(canvas.pixel(e4.x + 3, e4.y + 3), lightKing);
    QTest::qWait(50);
    const QImage shown = form.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = shown.devicePixelRatio();
    EXPECT_EQ(shown.pixel(int((e4.x + 3) * dpr), int((e4.y + 3) * dpr)), lightKing);
    EXPECT_EQ(shown.pixel(int((box.Left + 5) * dpr), int((box.Top + 5) * dpr)),
              spec.PcsBmp.pixel(12 * 32 + 5, 5));

    // Covered and uncovered: the paint handler puts back board and box unchanged.
    const QImage before = canvas.copy();
    form.WindowCanvas().Image().fill(Qt::red);
    form.FormPaint();
    EXPECT_EQ(form.WindowCanvas().Image().copy(0, 0, 296, 304), before.copy(0, 0, 296, 304));
    EXPECT_EQ(form.WindowCanvas().Image().copy(box.Left - 2, box.Top - 2, box.Width() + 4,
                                               box.Height() + 3),
              before.copy(box.Left - 2, box.Top - 2, box.Width() + 4, box.Height() + 3));
    EXPECT_EQ(form.WindowCanvas().BrushColor, QColor(Qt::white));
    EXPECT_EQ(form.WindowCanvas().PenWidth, 1);
}

} // namespace
} // namespace kivo
