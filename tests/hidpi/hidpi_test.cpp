// The window on a screen with two device pixels to a pixel (QT_SCALE_FACTOR=2):
// the canvas is shown from the twin pictures at device resolution, while the
// mouse, the squares and the drag keep to the window's own pixels.
#include "app/clientarea.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "platform/kivostyle.h"
#include "tests/app/appfixture.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <cstdlib>

namespace kivo {
namespace {

// Before the test main makes the QApplication: the scale of a HiDPI screen.
const bool ScaledScreen = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

class HiDpi : public test::AppFixture {
protected:
    const Geometry& geo() { return ctx.imgSpec.geo; }
    // What the screen shows of the client area, at device resolution.
    QImage Screen() {
        return Form().Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(HiDpi, DropFromTheBoxLandsOnE4AndTheBoardIsDrawnFromTheTwin) {
    ASSERT_TRUE(ScaledScreen);
    ASSERT_TRUE(ctx.imgSpec.HasTwin()) << "the shipped 32-pixel set carries its twin";
    ShowAndActivate();
    ASSERT_EQ(Form().Client()->devicePixelRatioF(), 2.0);

    const Point n = PcsBoxCellLoc(geo(), WtKnight);
    const QPoint from(n.x + 10, n.y + 10), to = OnSquare("e4");
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    // While dragging, the picture under the pointer comes from the twin sheet too.
    QApplication::processEvents();
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtKnight);
    QApplication::processEvents();

    const QImage screen = Screen();
    ASSERT_EQ(screen.size(), Form().Client()->size() * 2);
    const Rect& r = geo().BrdImgRect;
    const QImage board2x = ctx.board.BrdBmp2x.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen.copy(0, 0, 2 * r.Width(), 2 * r.Height()), board2x);
    // The knight on e4 is the twin sheet's cell, not the small one enlarged.
    const Point e4 = SqrLoc(geo(), SqrName2Index("e4"));
    const int s2 = 2 * geo().SqrSize;
    const QImage cell2x = ctx.imgSpec.PcsBmp2x.copy(WtKnight * s2, 0, s2, s2);
    EXPECT_EQ(screen.copy(2 * e4.x, 2 * e4.y, s2, s2),
              cell2x.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(cell2x,
              ctx.imgSpec.PcsBmp.copy(WtKnight * geo().SqrSize, 0, geo().SqrSize, geo().SqrSize)
                  .scaled(s2, s2));
    // The piece box too.
    const Rect& box = geo().PcsBoxRect;
    EXPECT_EQ(
        screen.copy(2 * box.Left, 2 * box.Top, s2, s2),
        ctx.imgSpec.PcsBmp2x.copy(WtKing * s2, 0, s2, s2).convertToFormat(QImage::Format_RGB32));

    // Seen from Black's side: the twin of that board picture (its margin with the
    // rank numbers the other way round), and the knight drawn where e4 now is.
    ASSERT_TRUE(ctx.imgSpec.CanFlip());
    Controls().miFlipBoard->trigger();
    QApplication::processEvents();
    const QImage turned = Screen();
    const int margin = 2 * geo().a8Left;
    const QImage bk2x = ctx.imgSpec.BrdImgBk2x.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(turned.copy(0, 0, margin, 2 * r.Height()), bk2x.copy(0, 0, margin, 2 * r.Height()));
    EXPECT_NE(bk2x.copy(0, 0, margin, 2 * r.Height()), board2x.copy(0, 0, margin, 2 * r.Height()));
    const Point e4turned = SqrLoc(geo(), SqrName2Index("e4"));
    EXPECT_NE(e4turned.x, e4.x);
    EXPECT_EQ(turned.copy(2 * e4turned.x, 2 * e4turned.y, s2, s2),
              ctx.imgSpec.PcsBmp2x
                  .copy(WtKnight * s2, 0, s2, s2) // a light square still
                  .convertToFormat(QImage::Format_RGB32));
}

TEST(HiDpiTwin, ATwinThatCannotBeReadIsReportedOnceAndTheCanvasIsShownEnlarged) {
    ASSERT_TRUE(ScaledScreen);
    test::AppHarness h;
    ASSERT_TRUE(h.ctx.imgSpec.TwinNamed());
    h.ctx.imgSpec.PcsImg2xName = "no-such-pieces@2x.bmp";
    h.CreateForm();
    h.ShowAndActivate();
    for (int i = 0; i < 5; ++i) {
        h.Form().Client()->repaint();
        QApplication::processEvents();
    }
    ASSERT_EQ(h.fake.messages.boxes.size(), 1u);
    EXPECT_NE(h.fake.messages.boxes[0].text.find("no-such-pieces@2x.bmp"), std::string::npos)
        << h.fake.messages.boxes[0].text;
    EXPECT_FALSE(h.ctx.imgSpec.HasTwin());
    EXPECT_FALSE(h.Form().WindowCanvas().HasTwin());

    // The board still works and is shown with every pixel doubled.
    h.Form().PasteFENText("8/8/8/8/4N3/8/8/8 w - - 0 1");
    QApplication::processEvents();
    const QImage screen = h.Form().Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& canvas = h.Form().WindowCanvas().Image();
    const Rect& r = h.ctx.imgSpec.geo.BrdImgRect;
    EXPECT_EQ(screen.copy(0, 0, 2 * r.Width(), 2 * r.Height()),
              canvas.copy(0, 0, r.Width(), r.Height())
                  .scaled(2 * r.Width(), 2 * r.Height())
                  .convertToFormat(QImage::Format_RGB32));
}

// On a screen of twice the pixels, the menu bar's lazily read extension icon
// gives the pixels of the icon it stands for, asked at either ratio.
TEST(HiDpiLazyIcon, GivesTheRealIconsPixmapAtEitherRatio) {
    ASSERT_TRUE(ScaledScreen);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const QIcon real = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    const QIcon lazy = LazyIcon([real] { return real; });
    for (const qreal ratio : {1.0, 2.0}) {
        EXPECT_EQ(lazy.pixmap(QSize(16, 16), ratio).toImage(),
                  real.pixmap(QSize(16, 16), ratio).toImage())
            << ratio;
    }
    EXPECT_EQ(lazy.pixmap(16).toImage(), real.pixmap(16).toImage());
}

} // namespace
} // namespace kivo
