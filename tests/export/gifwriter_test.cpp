/*
 * Tests the picture export: WriteGif writes a picture as a GIF file, GifPixels gives the pixels
 * that file will hold, ReduceColours turns a picture into a palette of at most 256 entries with an
 * index per pixel and an exact flag, and EncodePng gives PNG bytes. Most tests draw a picture with
 * BoardPicture, write it, read the file back through Qt's GIF reader and compare pixels, counting
 * distinct colours with CountColours. The file tests check the mode of a new file and the
 * replacement of an older, longer one. They also check that each failure throws a KivoError naming
 * the path, leaves no new file and keeps any old picture.
 */
#include "export/gifwriter.h"
#include "export/pngwriter.h"

#include "bytetext/errors.h"
#include "tests/support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace kivo {
namespace {

// A board-like picture: light and dark squares, a frame and some "pieces" in a
// few more colours; `extra` distinct colours are scattered over it.
QImage BoardPicture(int extra) {
    QImage img(203, 197, QImage::Format_RGB32); // odd sizes on purpose
    // A brown frame surrounds an 8 by 8 grid of 24 by 23 squares starting at (5, 4), so the grid
    // ends at x 197 and y 188 inside the 203 by 197 picture.
    img.fill(QColor(90, 60, 30));
    QPainter p(&img);
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 8; ++f)
            p.fillRect(5 + f * 24, 4 + r * 23, 24, 23,
                       (r + f) % 2 ? QColor(118, 150, 86) : QColor(238, 238, 210));
    p.setBrush(Qt::black);
    p.drawEllipse(30, 30, 15, 15);
    p.end();
    // A fixed seed makes the scattered pixels the same on every run. All three channels repeat
    // every 256 steps of i, so at most 256 new colours are added whatever extra is, and fewer if
    // pixels land on one another.
    std::mt19937 rnd(7);
    for (int i = 0; i < extra; ++i) {
        const int x = static_cast<int>(rnd() % 203), y = static_cast<int>(rnd() % 197);
        img.setPixel(x, y, qRgb(i % 256, (i * 7) % 256, (i * 13 + 1) % 256));
    }
    return img;
}

// Counts distinct colours by sorting every pixel value and counting unique runs; the alpha byte is
// part of the value.
int CountColours(const QImage& img) {
    std::vector<QRgb> px;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) px.push_back(img.pixel(x, y));
    std::sort(px.begin(), px.end());
    return static_cast<int>(std::unique(px.begin(), px.end()) - px.begin());
}

// Converting to RGB32 lets the result compare equal to RGB32 originals; a file Qt cannot read
// gives a null image.
QImage ReadBack(const std::string& path) {
    QImage back(QString::fromStdString(path), "GIF");
    return back.convertToFormat(QImage::Format_RGB32);
}

TEST(WriteGif, PictureOfAtMost256ColoursComesBackPixelForPixel) {
    test::TempDir dir;
    // 1 colour (padded palette), few colours, exactly 256 colours.
    QImage one(16, 9, QImage::Format_RGB32);
    one.fill(QColor(12, 34, 56));
    QImage few = BoardPicture(0);
    // 16 x 16 blocks of 256 different colours.
    QImage full(160, 96, QImage::Format_RGB32);
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            // Blocks are 10 pixels wide and 6 high, so i runs from 0 to 255: x = 25, y = 13 gives
            // i = 34 and colour (34, 221, 234); red equals i, so all 256 colours differ.
            const int i = (y / 6) * 16 + x / 10;
            full.setPixel(x, y, qRgb(i, 255 - i, (i * 37) % 256));
        }
    ASSERT_EQ(CountColours(full), 256);
    // A picture in another format is taken by its colours too.
    QImage argb = few.convertToFormat(QImage::Format_ARGB32);

    int n = 0;
    // Each picture goes to its own file and must read back equal to its RGB32 form.
    for (const QImage* img : {&one, &few, &full, &argb}) {
        const std::string path = dir.Path() + "pic" + std::to_string(n++) + ".gif";
        WriteGif(*img, path);
        const QImage back = ReadBack(path);
        ASSERT_FALSE(back.isNull()) << path;
        EXPECT_EQ(back, img->convertToFormat(QImage::Format_RGB32)) << path;
    }
}

TEST(GifPixels, AreWhatTheGifFileHolds) {
    test::TempDir dir;
    for (int extra : {0, 2000}) { // exact, and reduced from more than 256 colours
        const QImage img = BoardPicture(extra);
        const std::string path = dir.Path() + "p" + std::to_string(extra) + ".gif";
        WriteGif(img, path);
        EXPECT_EQ(GifPixels(img), ReadBack(path)) << extra;
    }
    // With few colours GifPixels returns the picture itself; with 2000 extra pixels the reduction
    // must change some pixel.
    EXPECT_EQ(GifPixels(BoardPicture(0)), BoardPicture(0));
    EXPECT_NE(GifPixels(BoardPicture(2000)), BoardPicture(2000));
}

TEST(WriteGif, RichPictureIsReducedCloselyAndKeepsItsSize) {
    test::TempDir dir;
    QImage img(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + 2 * y) % 256));
    ASSERT_GT(CountColours(img), 256);

    const std::string path = dir.Path() + "rich.gif";
    WriteGif(img, path);
    const QImage back = ReadBack(path);
    ASSERT_FALSE(back.isNull());
    ASSERT_EQ(back.size(), img.size());
    // err sums each pixel's difference over three channels, up to 765, and is divided by three
    // times the pixel count into a mean per channel; worst keeps the largest per-pixel sum.
    double err = 0;
    int worst = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
            err += d;
            worst = std::max(worst, d);
        }
    err /= 3.0 * img.width() * img.height();
    EXPECT_LT(err, 6.0) << "mean error per channel, of 255";
    EXPECT_LT(worst, 90) << "mean " << err;
    // The file itself must hold no more than 256 colours.
    EXPECT_LE(CountColours(back), 256);
}

TEST(WriteGif, FewRareColoursOnALargeAreaKeepTheSquaresExact) {
    // 300 colours, most of them single pixels: the board's own colours must
    // survive unchanged, since they cover nearly every pixel.
    const QImage img = BoardPicture(300);
    ASSERT_GT(CountColours(img), 256);
    const IndexedImage pic = ReduceColours(img);
    ASSERT_EQ(pic.palette.size(), 256u);
    EXPECT_FALSE(pic.exact);
    int same = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            same += pic.palette[pic.indices[static_cast<std::size_t>(y * img.width() + x)]] ==
                    (img.pixel(x, y) & 0xFFFFFFu);
    EXPECT_GT(same, img.width() * img.height() - 300);
}

TEST(WriteGif, ReplacesAFileAndCreatesItWithTheUsualRights) {
    test::TempDir dir;
    const std::string path = dir.Path() + "board.gif";
    // An older, longer file is written first.
    test::WriteFile(path, std::string(100000, 'x'));
    // Under umask 022 the newly created file is expected to come out as 0644; the unlink makes
    // WriteGif create the file rather than reuse it.
    const mode_t old = ::umask(022);
    ::unlink(path.c_str());
    WriteGif(BoardPicture(0), path);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A GIF file begins with the signature GIF8.
    EXPECT_EQ(test::ReadFile(path).substr(0, 4), "GIF8");

    // Replacing: the old, longer content is gone.
    test::WriteFile(path, std::string(100000, 'x'));
    // Writing over the longer file must leave no tail behind: the whole file reads back as the new
    // picture.
    WriteGif(BoardPicture(0), path);
    EXPECT_EQ(ReadBack(path), BoardPicture(0));
}

TEST(WriteGif, FailureThrowsNamingTheFileAndLeavesNoFile) {
    test::TempDir dir;
    const std::string missing = dir.Path() + "no such folder/board.gif";
    try {
        WriteGif(BoardPicture(0), missing);
        FAIL() << "no error";
    } catch (const KivoError& e) {
        // The error text must contain the full path.
        EXPECT_NE(e.Text().find(missing), std::string::npos) << e.Text();
    }
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A folder standing where the file should go.
    std::filesystem::create_directory(dir.Path() + "taken.gif");
    // A directory at the path makes the write fail, and the directory must still be there
    // afterwards.
    EXPECT_THROW(WriteGif(BoardPicture(0), dir.Path() + "taken.gif"), KivoError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "taken.gif"));
}

TEST(WriteGif, ADeviceIsRefusedAndLeftAlone) {
    // On Linux every write to /dev/full fails for lack of space; the test is skipped where that
    // device is missing.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_THROW(WriteGif(BoardPicture(0), "/dev/full"), KivoError);
    // The device must still be a character device, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(WriteGif, ReplacingOnAFullDiskKeepsTheOldPicture) {
    // A larger picture than the old one, so that it cannot fit where the old one was.
    QImage big(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 7));
    // Returns an empty string when everything holds, else the first thing that went wrong, so a
    // failure prints its reason. It writes a board picture, keeps its bytes, fills the disk if
    // asked, then requires the larger write to fail naming the path, the old bytes to stay and
    // only board.gif and filler to remain.
    auto scenario = [&](const std::string& dir, bool fill) -> std::string {
        const std::string path = dir + "board.gif";
        WriteGif(BoardPicture(0), path);
        const std::string old = test::ReadFile(path);
        if (fill) test::FillDisk(dir);
        const std::string err = test::ErrorText([&] { WriteGif(big, path); });
        if (err.find(path) == std::string::npos) return "the message names no file: " + err;
        if (test::ReadFile(path) != old) return "the old picture changed";
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name != "board.gif" && name != "filler") return "left behind: " + name;
        }
        return {};
    };
    test::TempDir dir;
    // The tmpfs holds 64 * 1024 bytes; the result is empty where such a mount cannot be made, and
    // otherwise holds the scenario's text.
    const auto onTmpfs =
        test::RunOnSmallTmpfs(dir.Path(), 64 * 1024, [&] { return scenario(dir.Path(), true); });
    if (onTmpfs) {
        EXPECT_EQ(*onTmpfs, "");
    } else {
        test::FileSizeLimit limit(
            20000); // no tmpfs here: a write limit stands in for the full disk
        // The disk is not filled here: the 20000-byte limit alone must make the larger write fail.
        EXPECT_EQ(scenario(dir.Path(), false), "");
    }
}

TEST(WriteGif, NullPictureIsRefused) {
    test::TempDir dir;
    // A null picture is refused before any file is made.
    EXPECT_THROW(WriteGif(QImage(), dir.Path() + "x.gif"), KivoError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "x.gif"));
}

// PNG: a palette image when the picture has at most 256 colours, 24-bit colour
// otherwise; lossless either way, and compressed: a board of a few colours takes
// a small fraction of its raw bytes.
TEST(EncodePng, PaletteUpTo256ColoursLosslessAndCompressed) {
    const struct {
        int extra;
        QImage::Format read;
    } cases[] = {
        {0, QImage::Format_Indexed8}, {150, QImage::Format_Indexed8}, {5000, QImage::Format_RGB32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const QImage img = BoardPicture(c.extra);
        const QByteArray png = EncodePng(img);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG"));
        EXPECT_EQ(back.format(), c.read);
        // Either way the pixels must come back unchanged.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), img);
        if (c.extra == 0) {
            // For 203 by 197 = 39991 pixels the bound is 1999 bytes, about one eightieth of the
            // 159964 raw RGB32 bytes.
            EXPECT_LT(png.size(), img.width() * img.height() / 20);
        }
    }
    // A null picture throws here too.
    EXPECT_THROW(EncodePng(QImage()), KivoError);
}

} // namespace
} // namespace kivo
