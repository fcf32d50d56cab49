#include "boardview/imgspec.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "tests/support/testsupport.h"

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kivo {
namespace {

using test::TempDir;
using test::WriteFile;

// Writes a BMP of the given size whose pixel (x, y) is (x, y, 77).
void WriteBmp(const std::string& path, int w, int h) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x, y, 77));
    ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
}

// The text of ImgSpec.txt from code page 932 lines (written as UTF-8 literals).
std::string SpecText(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += Sj(l) + "\r\n";
    return text;
}

// A program folder and a preferences folder, both empty at first.
struct Folders {
    TempDir root;
    std::string exe = root.Path() + "exe/";
    std::string prefs = root.Path() + "prefs/";
    Folders() {
        std::filesystem::create_directories(exe);
        std::filesystem::create_directories(prefs);
    }
    // Valid pictures in the program folder: board 296 x 304, sheet 13 x 2 cells of 32.
    void GoodPictures(const std::string& dir) {
        WriteBmp(dir + "brd.bmp", 296, 304);
        WriteBmp(dir + "pcs.bmp", 13 * 32, 64);
    }
    std::string Fail() {
        try {
            ReadImgSpec(prefs, exe);
        } catch (const FatalConfigError& e) {
            return e.Text();
        }
        return "(no failure)";
    }
};

TEST(ImgSpec, ReadsTheProgramFolderSet) {
    Folders f;
    f.GoodPictures(f.exe);
    WriteFile(f.exe + "ImgSpec.txt", "; board set\r\nBrdImg=brd.bmp\r\nPcsImg=pcs.bmp\r\n"
                                     "SqrSize=32\r\na8Left=20\r\na8Top=24\r\n");
    const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
    EXPECT_EQ(spec.PictureDir, f.exe);
    EXPECT_EQ(spec.geo.SqrSize, 32);
    EXPECT_EQ(spec.geo.BrdRect, (Rect{20, 24, 276, 280}));
    EXPECT_EQ(spec.geo.BrdImgRect, (Rect{0, 0, 296, 304}));
    EXPECT_EQ(spec.geo.PcsBoxRect, (Rect{310, 56, 375, 249}));
    EXPECT_EQ(spec.BrdBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.PcsBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.SaveBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.SaveBmp.size(), QSize(32, 32));
    EXPECT_EQ(spec.PcsBmp.size(), QSize(416, 64));
    EXPECT_EQ(spec.BrdBmp.pixel(5, 7), qRgb(5, 7, 77));
    EXPECT_EQ(spec.BrdBmp.pixel(250, 300), qRgb(250, 300 & 0xFF, 77));
}

TEST(ImgSpec, PreferencesFolderWinsAndHoldsThePictures) {
    Folders f;
    f.GoodPictures(f.exe);
    WriteFile(f.exe + "ImgSpec.txt", SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32",
                                               "a8Left=20", "a8Top=24"}));
    WriteFile(f.prefs + "ImgSpec.txt",
              SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=16", "a8Left=0", "a8Top=0"}));
    // The pictures are looked for beside the ImgSpec.txt in use, and only there.
    EXPECT_EQ(f.Fail(), Sj("brd.bmp が見つかりません"));
    f.GoodPictures(f.prefs);
    const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
    EXPECT_EQ(spec.PictureDir, f.prefs);
    EXPECT_EQ(spec.geo.SqrSize, 16);
}

TEST(ImgSpec, LookupRules) {
    struct Case {
        std::initializer_list<const char*> lines;
        int sqrSize, a8Left, a8Top;
    };
    const Case cases[] = {
        // letter case of the key is ignored; a blank after "=" and hex are accepted
        {{"brdimg=brd.bmp", "PCSIMG=pcs.bmp", "sqrSIZE= 32", "a8left=$10", "A8TOP=-0x3"},
         32,
         16,
         -3},
        // the first of two lines counts; lines without a key are skipped
        {{"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "garbage", "SqrSize=8", "SqrSize=32", "a8Left=1",
          "a8Top=2", "a8Top=9"},
         8,
         1,
         2},
        // a value may hold "="
        {{"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "x=SqrSize=99", "SqrSize=+4", "a8Left=0", "a8Top=0"},
         4,
         0,
         0},
    };
    for (const Case& c : cases) {
        Folders f;
        f.GoodPictures(f.exe);
        WriteFile(f.exe + "ImgSpec.txt", SpecText(c.lines));
        const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
        EXPECT_EQ(spec.geo.SqrSize, c.sqrSize);
        EXPECT_EQ(spec.geo.a8Left, c.a8Left);
        EXPECT_EQ(spec.geo.a8Top, c.a8Top);
    }
}

// Every fatal message, in the order in which the checks run: each case breaks
// something and everything after it, and must get the earlier message.
TEST(ImgSpec, FatalMessagesInOrder) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> lines; // nullptr-free; empty = no ImgSpec.txt
        const char* message;                      // UTF-8, turned into code page 932
        bool pictures = true;
    };
    const Case cases[] = {
        {"no ImgSpec.txt", {}, "ImgSpec.txt が見つかりません"},
        {"SqrSize missing, before any picture",
         {"BrdImg=none.bmp", "PcsImg=none.gif", "a8Left=x", "a8Top=0"},
         "'' は整数ではありません"},
        {"blank before = makes another key",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize =32", "a8Left=0", "a8Top=0"},
         "'' は整数ではありません"},
        {"blank after the digits",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32 ", "a8Left=0", "a8Top=0"},
         "'32 ' は整数ではありません"},
        {"SqrSize zero",
         {"BrdImg=none.bmp", "PcsImg=pcs.bmp", "SqrSize=0", "a8Left=x", "a8Top=0"},
         "ImgSpec.txt の SqrSize '0' は 1 以上 1024 以下の整数ではありません"},
        {"SqrSize negative",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=-$20", "a8Left=0", "a8Top=0"},
         "ImgSpec.txt の SqrSize '-$20' は 1 以上 1024 以下の整数ではありません"},
        {"SqrSize huge",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=100000", "a8Left=0", "a8Top=0"},
         "ImgSpec.txt の SqrSize '100000' は 1 以上 1024 以下の整数ではありません"},
        {"a8Left not an integer, before a8Top and the pictures",
         {"BrdImg=none.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=1O", "a8Top=z"},
         "'1O' は整数ではありません"},
        {"a8Left far outside",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=2000000000", "a8Top=0"},
         "ImgSpec.txt の a8Left '2000000000' は -1000000 以上 1000000 以下の整数ではありません"},
        {"a8Top missing",
         {"BrdImg=none.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0"},
         "'' は整数ではありません"},
        {"a8Top overflows",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0", "a8Top=2147483648"},
         "'2147483648' は整数ではありません"},
        {"board picture missing, value as written",
         {"BrdImg=sub\\none.gif", "PcsImg=none.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "sub\\none.gif が見つかりません"},
        {"BrdImg key missing",
         {"PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         " が見つかりません"},
        {"board picture not .bmp: only the name part is shown",
         {"BrdImg=sub\\brd.gif", "PcsImg=none.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "brd.gifは .bmpではありません"},
        {"board picture without extension",
         {"BrdImg=sub/brd", "PcsImg=none.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "brdは .bmpではありません"},
        {"board picture unreadable, before the piece sheet",
         {"BrdImg=junk.bmp", "PcsImg=none.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "junk.bmp は読み込めないビットマップです"},
        {"board picture cut short",
         {"BrdImg=sub\\short.bmp", "PcsImg=none.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "short.bmp は読み込めないビットマップです"},
        {"piece sheet missing",
         {"BrdImg=brd.bmp", "PcsImg=none.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "none.bmp が見つかりません"},
        {"PcsImg key missing",
         {"BrdImg=brd.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         " が見つかりません"},
        {"piece sheet not .bmp",
         {"BrdImg=brd.bmp", "PcsImg=sub\\brd.gif", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "brd.gifは .bmpではありません"},
        {"piece sheet unreadable",
         {"BrdImg=brd.bmp", "PcsImg=junk.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "junk.bmp は読み込めないビットマップです"},
        {"piece sheet cut short",
         {"BrdImg=brd.bmp", "PcsImg=sub/short.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"},
         "short.bmp は読み込めないビットマップです"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        f.GoodPictures(f.exe);
        WriteBmp(f.exe + "sub/brd.gif", 296, 304); // a BMP by content, named .gif
        WriteBmp(f.exe + "sub/brd", 296, 304);
        WriteFile(f.exe + "junk.bmp", "BM this is not a picture at all, just text...........");
        // A whole BMP header, but the last rows of pixels are missing.
        WriteBmp(f.exe + "sub/short.bmp", 64, 64);
        std::filesystem::resize_file(f.exe + "sub/short.bmp",
                                     std::filesystem::file_size(f.exe + "sub/short.bmp") - 100);
        if (c.lines.size() > 0) WriteFile(f.exe + "ImgSpec.txt", SpecText(c.lines));
        EXPECT_EQ(f.Fail(), Sj(c.message));
    }
}

TEST(ImgSpec, PictureNamesWithFoldersAndDoubleByteCharacters) {
    struct Case {
        const char* brdImg; // UTF-8 literal as the user writes it
        const char* onDisk; // where the file lies, relative to the folder
    };
    const Case cases[] = {
        {"BRD.BMP", "BRD.BMP"},              // upper case extension
        {"set\\board.Bmp", "set/board.Bmp"}, // Windows separator
        {"set/board.bmp", "set/board.bmp"},  // and the other one
        {"ソ.bmp", "ソ.bmp"},                // 0x83 0x5C: no separator inside
        {"表\\盤.bmp", "表/盤.bmp"},         // 0x95 0x5C, then a real separator
        {"set\\ソ\\表.bmp", "set/ソ/表.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk);
        Folders f;
        WriteBmp(f.exe + c.onDisk, 300, 310);
        WriteBmp(f.exe + "pcs.bmp", 13 * 8, 16);
        WriteFile(f.exe + "ImgSpec.txt",
                  Sj("BrdImg=") + Sj(c.brdImg) + "\r\n" +
                      SpecText({"PcsImg=pcs.bmp", "SqrSize=8", "a8Left=0", "a8Top=0"}));
        const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
        EXPECT_EQ(spec.BrdBmp.size(), QSize(300, 310));
    }
}

TEST(ImgSpec, DoubleByteNameInMessages) {
    Folders f;
    f.GoodPictures(f.exe);
    // "表" ends in 0x5C: the name part is the whole name, not what follows that byte.
    WriteBmp(f.exe + "盤表.gif", 8, 8);
    WriteFile(f.exe + "ImgSpec.txt",
              SpecText({"BrdImg=盤表.gif", "PcsImg=pcs.bmp", "SqrSize=8", "a8Left=0", "a8Top=0"}));
    EXPECT_EQ(f.Fail(), Sj("盤表.gifは .bmpではありません"));
    // "ソ" ends in 0x5C too: taken for a separator, the file would not be found.
    WriteBmp(f.exe + "ソ.gif", 8, 8);
    WriteFile(f.exe + "ImgSpec.txt",
              SpecText({"BrdImg=ソ.gif", "PcsImg=pcs.bmp", "SqrSize=8", "a8Left=0", "a8Top=0"}));
    EXPECT_EQ(f.Fail(), Sj("ソ.gifは .bmpではありません"));
}

// Rewrites a bottom-up 24-bit BMP as a top-down one (negative height, rows reversed).
void MakeTopDown(const std::string& path) {
    std::string bytes = test::ReadFile(path);
    auto u32 = [&](int at) {
        return std::uint32_t(std::uint8_t(bytes[at])) |
               std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    const std::uint32_t off = u32(10), w = u32(18), h = u32(22);
    ASSERT_EQ(bytes[28], 24);
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    std::string rows;
    for (std::uint32_t r = h; r-- > 0;) rows += bytes.substr(off + r * stride, stride);
    bytes.replace(off, rows.size(), rows);
    const std::uint32_t neg = std::uint32_t(-std::int32_t(h));
    for (int i = 0; i < 4; ++i) bytes[22 + i] = char(neg >> (8 * i));
    WriteFile(path, bytes);
}

TEST(ImgSpec, PaletteAndTopDownPicturesLoadAsRgb32) {
    Folders f;
    QImage indexed(296, 304, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    indexed.fill(1);
    indexed.setPixel(3, 4, 0);
    ASSERT_TRUE(indexed.save(QString::fromStdString(f.exe + "brd.bmp"), "BMP"));
    WriteBmp(f.exe + "pcs.bmp", 13 * 32, 64);
    MakeTopDown(f.exe + "pcs.bmp");
    WriteFile(f.exe + "ImgSpec.txt", SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32",
                                               "a8Left=20", "a8Top=24"}));
    const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
    EXPECT_EQ(spec.BrdBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.BrdBmp.pixel(3, 4), qRgb(10, 20, 30));
    EXPECT_EQ(spec.BrdBmp.pixel(4, 4), qRgb(200, 100, 50));
    EXPECT_EQ(spec.PcsBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.PcsBmp.pixel(7, 2), qRgb(7, 2, 77));
    EXPECT_EQ(spec.PcsBmp.pixel(300, 60), qRgb(300 & 0xFF, 60, 77));

    // Cut short, the top-down sheet is refused like any other.
    std::filesystem::resize_file(f.exe + "pcs.bmp",
                                 std::filesystem::file_size(f.exe + "pcs.bmp") - 1);
    EXPECT_EQ(f.Fail(), Sj("pcs.bmp は読み込めないビットマップです"));
}

TEST(ImgSpec, UnopenableImgSpecIsNamed) {
    Folders f;
    f.GoodPictures(f.exe);
    WriteFile(f.exe + "ImgSpec.txt",
              SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"}));
    std::filesystem::permissions(f.exe + "ImgSpec.txt", std::filesystem::perms::none);
    if (std::ifstream(f.exe + "ImgSpec.txt").is_open()) {
        GTEST_SKIP() << "this user can read any file";
    }
    EXPECT_EQ(f.Fail(), Sj("ImgSpec.txt を開けません"));
}

} // namespace
} // namespace kivo
