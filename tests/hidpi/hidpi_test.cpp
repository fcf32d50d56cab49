// The window on a screen with two device pixels to a pixel (QT_SCALE_FACTOR=2):
// the canvas is shown from the twin pictures at device resolution, while the
// mouse, the squares and the drag keep to the window's own pixels.
#include "app/clientarea.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "tests/app/appfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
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
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* client = Form().Client();
        QMouseEvent e(type, QPointF(p), QPointF(client->mapToGlobal(p)), button, held, {});
        QApplication::sendEvent(client, &e);
    }
    QPoint Centre(const char* square) {
        const Point p = SqrLoc(geo(), SqrName2Index(square));
        return {p.x + geo().SqrSize / 2, p.y + geo().SqrSize / 2};
    }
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
    const QPoint from(n.x + 10, n.y + 10), to = Centre("e4");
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
    const QImage board2x = ctx.imgSpec.BrdBmp2x.convertToFormat(QImage::Format_RGB32);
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
}

} // namespace
} // namespace kivo
