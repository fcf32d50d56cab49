/*
 * Builds the application context on fakes for the window tests: a temporary documents folder, a
 * preferences folder made in it, and the picture set and text diagrams read as at start-up. The
 * window itself comes only from CreateForm, which runs the creation handler right after
 * construction. ShowAndActivate and Mouse need that window first.
 */
#include "tests/app/appfixture.h"

#include "app/kivoapp.h"
#include "app/textdiagfile.h"
#include "boardview/imgspec.h"
#include "textdiag/textdiag.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>

namespace kivo::test {

std::string TestExeDir() {
    std::string dir = KIVO_EXE_DIR;
    // The separator is appended only when it is missing, so file names can be joined straight on.
    if (dir.back() != '/') dir += '/';
    return dir;
}

void WriteTestTheme(const std::string& folder) {
    // With 32-pixel squares and a8 at (20, 24), the board's far edges fall at 20 + 256 = 276 and
    // 24 + 256 = 280, inside 296 x 304.
    QImage board(296, 304, QImage::Format_RGB32);
    board.fill(QColor(0xC0, 0xA0, 0x70));
    board.save(QString::fromStdString(folder + "testboard.bmp"), "BMP");

    QImage pieces(13 * 32, 2 * 32, QImage::Format_RGB32);
    // Code and row alone fix each cell's colour, so the cells differ. For example, code 12 in row
    // 1 gives red 228, green 0x60 and blue 27.
    for (int code = 0; code < 13; ++code)
        for (int row = 0; row < 2; ++row)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    pieces.setPixel(code * 32 + x, row * 32 + y,
                                    qRgb(code * 19, row ? 0x60 : 0xE0, 0xFF - code * 19));
    pieces.save(QString::fromStdString(folder + "testpieces.bmp"), "BMP");

    WriteFile(folder + "ImgSpec.txt", "BrdImg=testboard.bmp\r\nPcsImg=testpieces.bmp\r\n"
                                      "SqrSize=32\r\na8Left=20\r\na8Top=24\r\n");
}

AppHarness::AppHarness() {
    fake.documents.path = docs.Path().substr(0, docs.Path().size() - 1);
    ctx.platform = fake.View();
    MakePrefsDir(ctx, TestExeDir());
    // The test set is written before the reads below, so ReadImgSpec finds it in PrefsDir.
    if (!std::filesystem::exists(ctx.ExeDir + "ImgSpec.txt")) WriteTestTheme(ctx.PrefsDir);
    ctx.imgSpec = ReadImgSpec(ctx.PrefsDir, ctx.ExeDir);
    ctx.textDiag = ReadTextDiag(ctx.PrefsDir, ctx.ExeDir);
    ctx.textDiagBk = ReadTextDiagBk(ctx.PrefsDir, ctx.ExeDir);
}

AppHarness::~AppHarness() = default;

TForm1& AppHarness::CreateForm() {
    form = std::make_unique<TForm1>(ctx);
    form->FormCreate();
    return *form;
}

void AppHarness::ShowAndActivate() {
    form->show();
    form->activateWindow();
    // EXPECT is used rather than ASSERT, so a wait that times out is reported and the test goes
    // on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void AppHarness::Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
                       Qt::KeyboardModifiers mods) {
    QWidget* client = form->Client();
    QMouseEvent e(type, QPointF(p), QPointF(client->mapToGlobal(p)), button, held, mods);
    QApplication::sendEvent(client, &e);
}

QPoint AppHarness::OnSquare(const char* name) {
    const Geometry& g = ctx.imgSpec.geo;
    const Point p = SqrLoc(g, SqrName2Index(name));
    // With 32-pixel squares this is 16 pixels right and 10 pixels down from the square's top-left
    // corner.
    return {p.x + g.SqrSize / 2, p.y + g.SqrSize / 3};
}

} // namespace kivo::test
