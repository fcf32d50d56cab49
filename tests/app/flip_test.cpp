// The board seen from Black's side: the command, the screen and the mouse, the
// pictures that leave the program, the text diagram and the remembered view.
#include "app/clientarea.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "bytetext/cp932.h"
#include "export/gifwriter.h"
#include "platform/qtcodec.h"
#include "platform/qtplatform.h"
#include "tests/app/appfixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kivo {
namespace {

constexpr const char* Sicilian = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

class Flip : public test::AppFixture {
protected:
    const Geometry& geo() { return ctx.imgSpec.geo; }
    void Turn() { Controls().miFlipBoard->trigger(); }

    void DragTo(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The middle of the square drawn at a column (0 left) and row (0 top).
    QPoint Drawn(int column, int row) {
        const int s = geo().SqrSize;
        return {geo().a8Left + column * s + s / 2, geo().a8Top + row * s + s / 2};
    }

    // The board as it must look from Black's side, put together here from the
    // pictures: the Black-side board picture with, at column c and row r, the cell
    // of the piece on file h - c, rank 1 + r, on the shade of that square.
    QImage ExpectedTurned() {
        const ImgSpec& spec = ctx.imgSpec;
        const int s = spec.geo.SqrSize;
        QImage want = spec.BrdImgBk.convertToFormat(QImage::Format_RGB32);
        for (int rank = 1; rank <= 8; ++rank)
            for (int file = 0; file < 8; ++file) {
                const PieceCode pc = Form().LnrBrd()[SqrOf(file, rank - 1)];
                const bool dark = (file + rank) % 2 == 1; // a1 is dark
                const int x = spec.geo.a8Left + (7 - file) * s, y = spec.geo.a8Top + (rank - 1) * s;
                for (int j = 0; j < s; ++j)
                    for (int i = 0; i < s; ++i)
                        want.setPixel(x + i, y + j,
                                      spec.PcsBmp.pixel(pc * s + i, (dark ? s : 0) + j));
            }
        return want;
    }
};

TEST_F(Flip, ShippedSetTurnsAndTheMenuSaysSo) {
    ASSERT_TRUE(ctx.imgSpec.CanFlip()) << "the shipped set has a board picture for Black's side";
    QAction* flip = Controls().miFlipBoard;
    EXPECT_EQ(flip->text(), QStringLiteral("盤面を反転 (&R)"));
    EXPECT_EQ(flip->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_TRUE(flip->isCheckable());
    EXPECT_TRUE(flip->isEnabled());
    const QList<QAction*> bar = Form().menuBar()->actions();
    const int view = static_cast<int>(bar.indexOf(Controls().mView->menuAction()));
    EXPECT_EQ(bar.value(view - 1), Controls().mEdit->menuAction());
    EXPECT_EQ(bar.value(view + 1), Controls().mMisc->menuAction());
    EXPECT_EQ(Controls().mView->title(), QStringLiteral("表示 (&V)"));

    Turn();
    EXPECT_TRUE(Form().Flipped());
    EXPECT_TRUE(flip->isChecked());
    Turn();
    EXPECT_FALSE(Form().Flipped());
    EXPECT_FALSE(flip->isChecked());
}

TEST_F(Flip, ScreenAndEveryPictureShowTheBoardFromBlacksSide) {
    Form().PasteFENText(Sicilian);
    Turn();
    const QImage want = ExpectedTurned();
    EXPECT_EQ(ctx.board.BrdBmp.convertToFormat(QImage::Format_RGB32), want);
    const Rect& r = geo().BrdImgRect;
    EXPECT_EQ(Form().WindowCanvas().Image().copy(0, 0, r.Width(), r.Height()), want);
    // The clipboard and the GIF file.
    Controls().miCopyImg->trigger();
    EXPECT_EQ(fake.clipboard.image.convertToFormat(QImage::Format_RGB32), GifPixels(want));
    test::TempDir out;
    fake.saveDialog.answer = out.Path() + "black.gif";
    Form().RunCommand([this] { Form().BBtnSaveDiagClick(); });
    EXPECT_EQ(QImage(QString::fromStdString(out.Path() + "black.gif"), "GIF")
                  .convertToFormat(QImage::Format_RGB32),
              GifPixels(want));
    // The FEN is the position's, whichever way the board is seen.
    Form().FEN2Buff();
    EXPECT_EQ(Form().FenBuff(), ctx.textDiag.BefFEN + Sicilian + ctx.textDiag.AftFEN);

    // Back to White's side: the picture of White's side again, frame included.
    Turn();
    const QImage white =
        QImage(QString::fromStdString(ctx.imgSpec.PictureDir + ctx.imgSpec.BrdImgName))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(white.isNull());
    EXPECT_EQ(ctx.board.BrdBmp.copy(0, 0, 10, 10), white.copy(0, 0, 10, 10));
    EXPECT_NE(ctx.board.BrdBmp.convertToFormat(QImage::Format_RGB32), want);
    EXPECT_TRUE(fake.messages.boxes.empty());
}

TEST_F(Flip, DragsLandOnTheSquaresDrawnUnderThePointer) {
    Form().BtnClrClick();
    Turn();
    // From the box onto the square drawn at the top right: a1.
    const Point q = PcsBoxCellLoc(geo(), WtQueen);
    DragTo({q.x + 5, q.y + 5}, Drawn(7, 0));
    EXPECT_EQ(Form().LnrBrd()[SqA1], WtQueen);
    // On to the square drawn at the bottom left: h8.
    DragTo(Drawn(7, 0), Drawn(0, 7));
    EXPECT_EQ(Form().LnrBrd()[SqA1], PcEmpty);
    EXPECT_EQ(Form().LnrBrd()[SqH8], WtQueen);
    // A pawn from e2 (column 3, row 1 seen from Black) to e4 (column 3, row 3):
    // the double step sets the en-passant square as always.
    PositionSnapshot withPawn = Form().Snapshot();
    withPawn.brd[SqrName2Index("e2")] = WtPawn;
    Form().GetEditor().Load(withPawn);
    DragTo(Drawn(3, 1), Drawn(3, 3));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtPawn);
    EXPECT_EQ(Form().PnlState().EdEnPssnTgt, "e3");
    EXPECT_EQ(
        Form().WindowCanvas().Image().copy(0, 0, geo().BrdImgRect.Right, geo().BrdImgRect.Bottom),
        ExpectedTurned());
}

TEST_F(Flip, TurningWhileAPieceIsDraggedWaitsForTheDrop) {
    const QPoint e2 = Drawn(4, 6);
    Mouse(QEvent::MouseButtonPress, e2, Qt::LeftButton, Qt::LeftButton);
    Turn();
    EXPECT_FALSE(Form().Flipped());
    EXPECT_FALSE(Controls().miFlipBoard->isChecked());
    Mouse(QEvent::MouseButtonRelease, Drawn(4, 4), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtPawn);
    Turn();
    EXPECT_TRUE(Form().Flipped());
}

TEST_F(Flip, ViewIsRememberedAcrossRestarts) {
    ctx.options.Load(PrefsDir() + "Options.dta");
    Turn();
    EXPECT_NE(test::ReadFile(PrefsDir() + "Options.dta").find("Flipped=1\r\n"), std::string::npos);
    Options reread;
    reread.Load(PrefsDir() + "Options.dta");
    ctx.options = reread;
    SetFlipped(ctx.imgSpec, false);
    CreateForm(); // the next start
    EXPECT_TRUE(Form().Flipped());
    EXPECT_TRUE(Controls().miFlipBoard->isChecked());
    EXPECT_EQ(ctx.board.BrdBmp.convertToFormat(QImage::Format_RGB32), ExpectedTurned());
    Turn();
    EXPECT_NE(test::ReadFile(PrefsDir() + "Options.dta").find("Flipped=0\r\n"), std::string::npos);
}

// Text diagrams: the copy's first lines, as the clipboard gets them.
std::vector<std::string> CopiedLines(test::AppHarness& h) {
    h.Controls().miCopyTxtDiaFEN->trigger();
    std::vector<std::string> lines;
    const std::string& text = *h.fake.clipboard.text;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(Cp932ToUtf8(text.substr(at, end - at)));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST_F(Flip, TextDiagramFollowsTheViewWhenThereIsATemplateForBlack) {
    ASSERT_TRUE(ctx.textDiagBk.has_value()) << "the shipped TextDiagBk.txt";
    Form().PasteFENText(Sicilian);
    const std::vector<std::string> white = CopiedLines(*this);
    ASSERT_GE(white.size(), 11u);
    EXPECT_EQ(white[1], "８│ｒｎｂｑｋｂｎｒ│");

    Turn();
    const std::vector<std::string> black = CopiedLines(*this);
    ASSERT_EQ(black.size(), white.size());
    EXPECT_EQ(black[1], "１│ＲＮＢＫＱＢＮＲ│");
    EXPECT_EQ(black[3], "３│・：・：・：・：│"); // h3 is light
    EXPECT_EQ(black[4], "４│：・：Ｐ：・：・│");
    EXPECT_EQ(black[5], "５│・：・：・ｐ・：│");
    EXPECT_EQ(black[8], "８│ｒｎｂｋｑｂｎｒ│");
    EXPECT_EQ(black[10], "　　ｈｇｆｅｄｃｂａ");
    EXPECT_EQ(black.back(), white.back()); // the FEN line with its wrappers

    // Without a template for Black's side the diagram stays White's view.
    ctx.textDiagBk.reset();
    EXPECT_EQ(CopiedLines(*this), white);
}

// A set of pictures without a board for Black's side.
class FlipWithoutPicture : public ::testing::Test, public test::AppHarness {
protected:
    void SetUp() override {
        test::WriteTestTheme(PrefsDir());
        ctx.imgSpec = ReadImgSpec(ctx.PrefsDir, ctx.ExeDir);
        ctx.options.Load(PrefsDir() + "Options.dta");
        ctx.options.SetBool("Flipped", true); // stored while another set was in use
        CreateForm();
    }
};

TEST_F(FlipWithoutPicture, CommandIsDisabledAndSaysWhy) {
    ASSERT_FALSE(ctx.imgSpec.CanFlip());
    QAction* flip = Controls().miFlipBoard;
    EXPECT_FALSE(flip->isEnabled());
    EXPECT_FALSE(Form().Flipped());
    EXPECT_TRUE(flip->toolTip().contains(QStringLiteral("BrdImgBk")))
        << flip->toolTip().toStdString();
    EXPECT_TRUE(Controls().mView->toolTipsVisible());
    const QImage before = ctx.board.BrdBmp.copy();
    Form().miFlipBoardClick();
    EXPECT_FALSE(Form().Flipped());
    EXPECT_EQ(ctx.board.BrdBmp, before);
    // The stored choice waits for a set that can turn.
    EXPECT_TRUE(ctx.options.GetBool("Flipped", false));
}

// Black's board picture is read at the first turn, not at start-up. Should it
// go bad while kivo runs (or between the start and the restored turn), the turn
// says so and the board stays seen from White's side, whole.
class FlipPictureGoneBad : public ::testing::Test, public test::AppHarness {
protected:
    void SetUp() override {
        // The shipped set, copied where it can be spoilt.
        for (const char* name : {"ImgSpec.txt", "board.bmp", "pieces.bmp", "board-bk.bmp"})
            std::filesystem::copy_file(ctx.ExeDir + name, PrefsDir() + name);
        ctx.imgSpec = ReadImgSpec(ctx.PrefsDir, ctx.ExeDir);
        ASSERT_TRUE(ctx.imgSpec.CanFlip());
        ASSERT_TRUE(ctx.imgSpec.BrdImgBk.isNull()) << "read before the first turn";
        ctx.options.Load(PrefsDir() + "Options.dta");
    }
    std::string Bk() { return PrefsDir() + "board-bk.bmp"; }
    void Turn() { Controls().miFlipBoard->trigger(); }
    std::vector<std::string> Errors() {
        std::vector<std::string> texts;
        for (const auto& box : fake.messages.boxes) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(FlipPictureGoneBad, TheTurnAtStartUpIsReportedAndTheWindowComesUpFromWhitesSide) {
    ctx.options.SetBool("Flipped", true);
    std::filesystem::remove(Bk());
    CreateForm();
    EXPECT_EQ(Errors(),
              std::vector<std::string>{ErrorReportText(Sj("board-bk.bmp が見つかりません"))});
    EXPECT_FALSE(Form().Flipped());
    EXPECT_FALSE(Controls().miFlipBoard->isChecked());
    EXPECT_TRUE(Controls().miFlipBoard->isEnabled());
    // The board is drawn, the panel and the counts filled in, as on any start.
    EXPECT_NE(ctx.board.BrdBmp, QImage(QString::fromStdString(PrefsDir() + "board.bmp"))
                                    .convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Controls().SttTxtNumWt->text(), QStringLiteral("16"));
    // The choice stays for the next start.
    EXPECT_TRUE(ctx.options.GetBool("Flipped", false));
}

TEST_F(FlipPictureGoneBad, TheTurnCommandReportsItAndTurnsOnceThePictureIsBack) {
    CreateForm();
    const QImage before = ctx.board.BrdBmp.copy();
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"gone", [&] { std::filesystem::rename(Bk(), Bk() + ".kept"); },
         "board-bk.bmp が見つかりません"},
        {"another size",
         [&] {
             std::filesystem::remove(Bk());
             QImage(100, 100, QImage::Format_RGB32).save(QString::fromStdString(Bk()), "BMP");
         },
         "board-bk.bmp の大きさが board.bmp と違います"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.messages.boxes.clear();
        c.spoil();
        Turn();
        EXPECT_EQ(Errors(), std::vector<std::string>{ErrorReportText(Sj(c.message))});
        EXPECT_FALSE(Form().Flipped());
        EXPECT_FALSE(Controls().miFlipBoard->isChecked());
        EXPECT_EQ(ctx.board.BrdBmp, before);
        EXPECT_FALSE(ctx.options.GetBool("Flipped", false));
    }
    std::filesystem::remove(Bk());
    std::filesystem::rename(Bk() + ".kept", Bk());
    fake.messages.boxes.clear();
    Turn();
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_TRUE(Form().Flipped());
    EXPECT_TRUE(Controls().miFlipBoard->isChecked());
    EXPECT_FALSE(ctx.imgSpec.BrdImgBk.isNull());
}

} // namespace
} // namespace kivo
