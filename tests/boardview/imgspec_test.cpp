/*
 * Tests for reading an ImgSpec.txt picture set and its pictures, through ReadImgSpec, which takes
 * the preferences folder and the program folder and returns an ImgSpec or throws FatalConfigError.
 * Each test builds throwaway folders with Folders, writes pictures with WriteBmp or hand-made BMP
 * bytes, and writes spec text through SpecText. It then checks either the geometry and pixels that
 * were read, or the exact message text that Fail catches. Later tests follow the set into drawing:
 * StartComposedBoard, SetFlipped and LoadTwin. They show that Black's board picture and the
 * doubled twin pictures are checked or loaded at different times from the main set.
 */
#include "boardview/drawing.h"
#include "boardview/imgspec.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "tests/support/testsupport.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace kivo {
namespace {

using test::TempDir;
using test::WriteFile;

// Writes a BMP of the given size whose pixel (x, y) is (x, y, 77).
void WriteBmp(const std::string& path, int w, int h) {
    // Pictures named like "sub/brd.gif" need their folder made first; the format is forced to BMP,
    // so names with other extensions or none still hold BMP bytes.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // qRgb keeps only the low 8 bits of each channel, so for x or y above 255 the stored value
    // wraps; for example, y = 300 is stored as 44.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x, y, 77));
    ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
}

// The text of ImgSpec.txt from code page 932 lines (written as UTF-8 literals).
std::string SpecText(std::initializer_list<const char*> lines) {
    std::string text;
    // Every line, the last included, ends in CR LF.
    for (const char* l : lines) text += Sj(l) + "\r\n";
    return text;
}

// A program folder and a preferences folder, both empty at first.
struct Folders {
    // root is declared before exe and prefs, so it already exists when their initializers call
    // root.Path().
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
    // Returns the text of the FatalConfigError that ReadImgSpec throws, or a marker text if it
    // returns normally, so a test can compare one string; other exception types are not caught
    // here and fail the test.
    std::string Fail() {
        try {
            ReadImgSpec(prefs, exe);
        } catch (const FatalConfigError& e) {
            return e.Text();
        }
        return "(no failure)";
    }
};

// brd.bmp and pcs.bmp are written with WriteBmp, so every pixel's value can be predicted from its
// coordinates.
TEST(ImgSpec, ReadsTheProgramFolderSet) {
    Folders f;
    f.GoodPictures(f.exe);
    WriteFile(f.exe + "ImgSpec.txt", "; board set\r\nBrdImg=brd.bmp\r\nPcsImg=pcs.bmp\r\n"
                                     "SqrSize=32\r\na8Left=20\r\na8Top=24\r\n");
    const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
    EXPECT_EQ(spec.PictureDir, f.exe);
    EXPECT_EQ(spec.geo.SqrSize, 32);
    // The right and bottom edges lie 256 beyond a8Left and a8Top, which is eight squares of 32: 20
    // + 256 = 276 and 24 + 256 = 280.
    EXPECT_EQ(spec.geo.BrdRect, (Rect{20, 24, 276, 280}));
    EXPECT_EQ(spec.geo.BrdImgRect, (Rect{0, 0, 296, 304}));
    EXPECT_EQ(spec.geo.PcsBoxRect, (Rect{310, 56, 375, 249}));
    EXPECT_EQ(spec.BrdImgWt.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.PcsBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.PcsBmp.size(), QSize(416, 64));
    EXPECT_EQ(spec.BrdImgWt.pixel(5, 7), qRgb(5, 7, 77));
    // Row 300 was written with green 300 & 0xFF = 44, so this checks rows past 255 of a 304-row
    // picture as well as the near corner.
    EXPECT_EQ(spec.BrdImgWt.pixel(250, 300), qRgb(250, 300 & 0xFF, 77));
    // The board drawn from it starts as the picture, with a white square for the drag.
    ComposedBoard board;
    // The composed board copies the board picture, and its drag buffer SaveBmp is one square,
    // SqrSize by SqrSize, filled white.
    StartComposedBoard(board, spec);
    EXPECT_EQ(board.BrdBmp, spec.BrdImgWt);
    EXPECT_EQ(board.SaveBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(board.SaveBmp.size(), QSize(32, 32));
    EXPECT_EQ(board.SaveBmp.pixel(31, 31), qRgb(255, 255, 255));
    // No twin is named in this ImgSpec.txt, so the composed board has none.
    EXPECT_FALSE(board.HasTwin());
}

// The program folder holds a complete set with SqrSize 32; the preferences folder holds a set with
// SqrSize 16 and, at first, no pictures.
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

// Each case writes a full, valid set whose lines vary only in how the keys and values are spelled,
// then checks the three integers read.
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
    // Each case gets new folders, so files left by one case cannot affect the next.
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
    // Cases with a key expect a second line naming that key and the folder; cases without one
    // expect the message alone.
    struct Case {
        const char* what;
        std::initializer_list<const char*> lines; // nullptr-free; empty = no ImgSpec.txt
        const char* message;                      // UTF-8, turned into code page 932
        const char* key = nullptr;                // the key the added line names, if any
    };
    // Several cases name missing or bad pictures next to the broken key, so a wrong check order
    // would produce a different message.
    const Case cases[] = {
        {"no ImgSpec.txt", {}, "ImgSpec.txt が見つかりません"},
        {"SqrSize missing, before any picture",
         {"BrdImg=none.bmp", "PcsImg=none.gif", "a8Left=x", "a8Top=0"},
         "'' は整数ではありません",
         "SqrSize"},
        {"blank before = makes another key",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize =32", "a8Left=0", "a8Top=0"},
         "'' は整数ではありません",
         "SqrSize"},
        {"blank after the digits",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32 ", "a8Left=0", "a8Top=0"},
         "'32 ' は整数ではありません",
         "SqrSize"},
        {"SqrSize zero",
         {"BrdImg=none.bmp", "PcsImg=pcs.bmp", "SqrSize=0", "a8Left=x", "a8Top=0"},
         "ImgSpec.txt の SqrSize '0' は 1 以上 1024 以下の整数ではありません",
         "SqrSize"},
        {"SqrSize negative",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=-$20", "a8Left=0", "a8Top=0"},
         "ImgSpec.txt の SqrSize '-$20' は 1 以上 1024 以下の整数ではありません",
         "SqrSize"},
        {"SqrSize huge",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=100000", "a8Left=0", "a8Top=0"},
         "ImgSpec.txt の SqrSize '100000' は 1 以上 1024 以下の整数ではありません",
         "SqrSize"},
        {"a8Left not an integer, before a8Top and the pictures",
         {"BrdImg=none.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=1O", "a8Top=z"},
         "'1O' は整数ではありません",
         "a8Left"},
        {"a8Left far outside",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=2000000000", "a8Top=0"},
         "ImgSpec.txt の a8Left '2000000000' は -1000000 以上 1000000 以下の整数ではありません",
         "a8Left"},
        {"a8Top missing",
         {"BrdImg=none.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0"},
         "'' は整数ではありません",
         "a8Top"},
        {"a8Top overflows",
         {"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0", "a8Top=2147483648"},
         "'2147483648' は整数ではありません",
         "a8Top"},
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
        // Every case gets the same helper files: a BMP named .gif, one with no extension, a text
        // file beginning with "BM", and a truncated BMP.
        WriteBmp(f.exe + "sub/brd.gif", 296, 304); // a BMP by content, named .gif
        WriteBmp(f.exe + "sub/brd", 296, 304);
        WriteFile(f.exe + "junk.bmp", "BM this is not a picture at all, just text...........");
        // A whole BMP header, but the last rows of pixels are missing.
        WriteBmp(f.exe + "sub/short.bmp", 64, 64);
        // Removing 100 bytes leaves the header whole but cuts into the last stored row of pixels.
        std::filesystem::resize_file(f.exe + "sub/short.bmp",
                                     std::filesystem::file_size(f.exe + "sub/short.bmp") - 100);
        // An empty line list means no ImgSpec.txt is written at all, which is the first case.
        if (c.lines.size() > 0) WriteFile(f.exe + "ImgSpec.txt", SpecText(c.lines));
        std::string expected = Sj(c.message);
        // For a key case, the expected text has a CR LF and then a line naming the key and the
        // program folder, the folder in which the ImgSpec.txt used was found.
        if (c.key)
            expected += Sj("\r\nImgSpec.txt の ") + c.key + Sj(" を直してください (フォルダー: ") +
                        f.exe + ")";
        EXPECT_EQ(f.Fail(), expected);
    }
}

// The base set is valid and uses a8Left and a8Top of 0; each block adds at most one BrdImgBk line.
TEST(ImgSpec, BoardPictureForBlacksSideIsOptionalAndMustFit) {
    const std::initializer_list<const char*> base = {"BrdImg=brd.bmp", "PcsImg=pcs.bmp",
                                                     "SqrSize=32", "a8Left=0", "a8Top=0"};
    // Adds the optional extra line after the base lines, ending in CR LF as SpecText does.
    auto spec = [&](const char* extra) {
        std::string text = SpecText(base);
        if (extra) text += Sj(extra) + "\r\n";
        return text;
    };
    {
        Folders f;
        f.GoodPictures(f.exe);
        WriteFile(f.exe + "ImgSpec.txt", spec(nullptr));
        const ImgSpec s = ReadImgSpec(f.prefs, f.exe);
        EXPECT_FALSE(s.CanFlip());
        EXPECT_EQ(s.BrdImgWt, QImage(QString::fromStdString(f.exe + "brd.bmp"))
                                  .convertToFormat(QImage::Format_RGB32));
        // When not flipped, BoardPicture returns a reference to BrdImgWt itself, not to a copy.
        EXPECT_EQ(&s.BoardPicture(), &s.BrdImgWt);
    }
    {
        Folders f;
        f.GoodPictures(f.exe);
        WriteBmp(f.exe + "bk.bmp", 296, 304);
        // A lower-case key spelling is used here to show that BrdImgBk, like the other keys,
        // ignores letter case.
        WriteFile(f.exe + "ImgSpec.txt", spec("brdimgbk=bk.bmp"));
        ImgSpec s = ReadImgSpec(f.prefs, f.exe);
        ASSERT_TRUE(s.CanFlip());
        EXPECT_TRUE(s.BrdImgBk.isNull()) << "judged with the set, read at the first turn";
        const QImage white = s.BrdImgWt;
        ComposedBoard board;
        StartComposedBoard(board, s);
        // The board is drawn once before flipping so that the check on BrdImgWt below shows
        // drawing left the picture read unchanged.
        InnerDrawBrd(board, s, IniLnrBrd);
        // The first turn to Black's side is when bk.bmp's pixels are read into BrdImgBk.
        SetFlipped(s, true);
        EXPECT_TRUE(s.geo.Flipped);
        const QImage black =
            QImage(QString::fromStdString(f.exe + "bk.bmp")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(s.BrdImgBk, black);
        EXPECT_EQ(s.BoardPicture(), black);
        // Drawing never writes into the pictures read.
        EXPECT_EQ(s.BrdImgWt, white);
        // After a turn, a new composed board starts from the picture for the side now shown.
        StartComposedBoard(board, s);
        EXPECT_EQ(board.BrdBmp, black);
        SetFlipped(s, false);
        EXPECT_EQ(s.BoardPicture(), white);
        StartComposedBoard(board, s);
        EXPECT_EQ(board.BrdBmp, white);
    }
    {
        // Gone bad after the start: the turn throws and leaves the set as it was.
        Folders f;
        f.GoodPictures(f.exe);
        WriteBmp(f.exe + "bk.bmp", 296, 304);
        WriteFile(f.exe + "ImgSpec.txt", spec("BrdImgBk=bk.bmp"));
        ImgSpec s = ReadImgSpec(f.prefs, f.exe);
        const QImage white = s.BrdImgWt;
        // bk.bmp is rewritten one row shorter after ReadImgSpec checked it, so only the pixel read
        // at the turn can notice.
        WriteBmp(f.exe + "bk.bmp", 296, 303);
        try {
            SetFlipped(s, true);
            ADD_FAILURE() << "no error";
        } catch (const FatalConfigError& e) {
            EXPECT_EQ(e.Text(), Sj("bk.bmp の大きさが brd.bmp と違います"));
        }
        // The failed turn leaves Flipped false and BrdImgBk null, so the board keeps showing
        // White's picture.
        EXPECT_FALSE(s.geo.Flipped);
        EXPECT_TRUE(s.BrdImgBk.isNull());
        EXPECT_EQ(s.BoardPicture(), white);
    }
    const struct {
        const char* line;
        const char* message;
    } bad[] = {
        {"BrdImgBk=none.bmp", "none.bmp が見つかりません"},
        {"BrdImgBk=small.bmp", "small.bmp の大きさが brd.bmp と違います"},
        {"BrdImgBk=bk.gif", "bk.gifは .bmpではありません"},
        // Judged whole at the start although its pixels are read later.
        {"BrdImgBk=short.bmp", "short.bmp は読み込めないビットマップです"},
    };
    // Each bad BrdImgBk line must fail ReadImgSpec itself, even though a valid set would not read
    // those pixels until the first turn.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.line);
        Folders f;
        f.GoodPictures(f.exe);
        // small.bmp is one column narrower than brd.bmp (295 against 296), which is enough to
        // cause the size message.
        WriteBmp(f.exe + "small.bmp", 295, 304);
        WriteBmp(f.exe + "bk.gif", 296, 304);
        WriteBmp(f.exe + "short.bmp", 296, 304);
        // The truncated copy keeps its header, so only reading the whole file can show that it is
        // cut short.
        std::filesystem::resize_file(f.exe + "short.bmp",
                                     std::filesystem::file_size(f.exe + "short.bmp") - 100);
        WriteFile(f.exe + "ImgSpec.txt", spec(c.line));
        EXPECT_EQ(f.Fail(), Sj(c.message));
    }
}

TEST(ImgSpec, TwinIsReadWhenAskedForAndAllOrNothing) {
    // The base set names bk.bmp for Black, so every twin case also has a picture for Black's side
    // to double.
    const std::initializer_list<const char*> base = {
        "BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0", "a8Top=0", "BrdImgBk=bk.bmp"};
    auto folders = [&](const char* extra) {
        // The Folders object is created on the heap and returned through unique_ptr, so the object
        // itself is never copied or moved.
        auto f = std::make_unique<Folders>();
        f->GoodPictures(f->exe);
        WriteBmp(f->exe + "bk.bmp", 296, 304);
        // The twin pictures are exactly twice the set's sizes: 592 x 608 against 296 x 304, and
        // 832 x 128 against 416 x 64; small2.bmp is one pixel narrower than twice.
        WriteBmp(f->exe + "brd2.bmp", 592, 608);
        WriteBmp(f->exe + "pcs2.bmp", 13 * 64, 128);
        WriteBmp(f->exe + "small2.bmp", 591, 608);
        std::string text = SpecText(base);
        if (extra) text += Sj(extra) + "\r\n";
        WriteFile(f->exe + "ImgSpec.txt", text);
        return f;
    };
    {
        // No twin named: nothing to read.
        auto f = folders(nullptr);
        ImgSpec s = ReadImgSpec(f->prefs, f->exe);
        EXPECT_FALSE(s.TwinNamed());
        // LoadTwin with no twin named is allowed and loads nothing.
        LoadTwin(s);
        EXPECT_FALSE(s.HasTwin());
    }
    {
        // Named: not read with the set, but on LoadTwin; what the set leaves out is
        // its counterpart with every pixel doubled, and the board follows the view.
        auto f = folders("PcsImg2x=pcs2.bmp");
        ImgSpec s = ReadImgSpec(f->prefs, f->exe);
        ASSERT_TRUE(s.TwinNamed());
        EXPECT_FALSE(s.HasTwin());
        // Turning before LoadTwin means Black's picture has already been read, so the twin can
        // double it too.
        SetFlipped(s, true);
        LoadTwin(s);
        ASSERT_TRUE(s.HasTwin());
        // pcs2.bmp is written with WriteBmp at full twin size, so its pixels keep their own
        // coordinates instead of being doubled.
        EXPECT_EQ(s.PcsBmp2x.pixel(100, 50), qRgb(100, 50, 77));
        EXPECT_EQ(s.BrdImgWt2x.size(), QSize(592, 608));
        // With each pixel doubled, twin pixel (7, 9) comes from original pixel (7 / 2, 9 / 2) =
        // (3, 4).
        EXPECT_EQ(s.BrdImgWt2x.pixel(7, 9), s.BrdImgWt.pixel(3, 4));
        ComposedBoard board;
        StartComposedBoard(board, s);
        EXPECT_EQ(board.BrdBmp2x, s.BrdImgBk2x);
        // The twin's drag buffer is one doubled square: 2 x 32 = 64.
        EXPECT_EQ(board.SaveBmp2x.size(), QSize(64, 64));
        SetFlipped(s, false);
        StartComposedBoard(board, s);
        EXPECT_EQ(board.BrdBmp2x, s.BrdImgWt2x);
    }
    {
        // Read before the first turn, the twin does without Black's picture (even
        // one gone bad since); the first turn doubles that picture for it.
        auto f = folders("PcsImg2x=pcs2.bmp");
        ImgSpec s = ReadImgSpec(f->prefs, f->exe);
        // Hiding bk.bmp before LoadTwin shows that the twin does not need Black's picture file
        // when no turn has happened yet.
        std::filesystem::rename(f->exe + "bk.bmp", f->exe + "bk.kept");
        LoadTwin(s);
        ASSERT_TRUE(s.HasTwin());
        EXPECT_TRUE(s.BrdImgBk.isNull());
        EXPECT_TRUE(s.BrdImgBk2x.isNull());
        // With BrdImgBk2x null, the doubled board picture falls back to White's.
        EXPECT_EQ(s.BoardPicture2x(), s.BrdImgWt2x);
        std::filesystem::rename(f->exe + "bk.kept", f->exe + "bk.bmp");
        SetFlipped(s, true);
        ASSERT_FALSE(s.BrdImgBk.isNull());
        // QImage::scaled with a target size of twice the picture, using its default fast
        // transformation, is what the first turn is expected to produce.
        EXPECT_EQ(s.BrdImgBk2x, s.BrdImgBk.scaled(s.BrdImgBk.size() * 2));
        EXPECT_EQ(s.BoardPicture2x(), s.BrdImgBk2x);
    }
    const struct {
        const char* line;
        const char* message;
    } bad[] = {
        {"BrdImg2x=none.bmp", "none.bmp が見つかりません"},
        {"BrdImg2x=small2.bmp", "small2.bmp の大きさが brd.bmp のちょうど2倍ではありません"},
        {"BrdImgBk2x=brd.bmp", "brd.bmp の大きさが bk.bmp のちょうど2倍ではありません"},
    };
    // Each bad twin line leaves the set valid, so only LoadTwin fails; the catch uses KivoError,
    // not FatalConfigError as Fail does.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.line);
        auto f = folders(c.line);
        ImgSpec s = ReadImgSpec(f->prefs, f->exe); // the set itself is sound
        try {
            LoadTwin(s);
            ADD_FAILURE() << "no failure";
        } catch (const KivoError& e) {
            EXPECT_EQ(e.Text(), Sj(c.message));
        }
        // After the failure, none of the twin pictures are kept, even those read before the bad
        // one.
        EXPECT_FALSE(s.HasTwin());
        EXPECT_TRUE(s.BrdImgWt2x.isNull());
        EXPECT_TRUE(s.PcsBmp2x.isNull());
    }
}

// Each case names brd.bmp's place in the file as written and its place on disk, so separators and
// double-byte names are resolved to the same file.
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
        // 300 x 310 differs from every other board size in this file, so a matching size shows
        // that this exact file was loaded.
        WriteBmp(f.exe + c.onDisk, 300, 310);
        // An 8-pixel square sheet fits SqrSize=8: 13 cells across and 2 rows of 8.
        WriteBmp(f.exe + "pcs.bmp", 13 * 8, 16);
        // The BrdImg line is built on its own so its value goes through Sj separately before the
        // rest is added.
        WriteFile(f.exe + "ImgSpec.txt",
                  Sj("BrdImg=") + Sj(c.brdImg) + "\r\n" +
                      SpecText({"PcsImg=pcs.bmp", "SqrSize=8", "a8Left=0", "a8Top=0"}));
        const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
        EXPECT_EQ(spec.BrdImgWt.size(), QSize(300, 310));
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
    // The BMP header fields are read at fixed offsets: pixel data offset at 10, width at 18,
    // height at 22 and bits per pixel at 28, all little-endian.
    std::string bytes = test::ReadFile(path);
    auto u32 = [&](int at) {
        return std::uint32_t(std::uint8_t(bytes[at])) |
               std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    const std::uint32_t off = u32(10), w = u32(18), h = u32(22);
    ASSERT_EQ(bytes[28], 24);
    // 24-bit rows are padded to a multiple of 4 bytes; for a width of 297: 297 * 3 = 891, rounded
    // up to 892.
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    std::string rows;
    // The loop runs r from h - 1 down to 0, so the stored rows are written back in reverse order.
    for (std::uint32_t r = h; r-- > 0;) rows += bytes.substr(off + r * stride, stride);
    bytes.replace(off, rows.size(), rows);
    // A negative height in the header marks rows stored from the top down; the two's-complement
    // value is written back byte by byte at offset 22.
    const std::uint32_t neg = std::uint32_t(-std::int32_t(h));
    for (int i = 0; i < 4; ++i) bytes[22 + i] = char(neg >> (8 * i));
    WriteFile(path, bytes);
}

TEST(ImgSpec, PaletteAndTopDownPicturesLoadAsRgb32) {
    Folders f;
    // An 8-bit palette picture of the board size, every pixel index 1 except (3, 4), which is
    // index 0.
    QImage indexed(296, 304, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    indexed.fill(1);
    indexed.setPixel(3, 4, 0);
    ASSERT_TRUE(indexed.save(QString::fromStdString(f.exe + "brd.bmp"), "BMP"));
    WriteBmp(f.exe + "pcs.bmp", 13 * 32, 64);
    // The piece sheet is turned top-down, so one load covers a palette picture and the other a
    // top-down 24-bit one.
    MakeTopDown(f.exe + "pcs.bmp");
    WriteFile(f.exe + "ImgSpec.txt", SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32",
                                               "a8Left=20", "a8Top=24"}));
    const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
    EXPECT_EQ(spec.BrdImgWt.format(), QImage::Format_RGB32);
    // Palette indexes are expected as the colours they point to, with the neighbour pixel checking
    // that index 1 is read correctly.
    EXPECT_EQ(spec.BrdImgWt.pixel(3, 4), qRgb(10, 20, 30));
    EXPECT_EQ(spec.BrdImgWt.pixel(4, 4), qRgb(200, 100, 50));
    EXPECT_EQ(spec.PcsBmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(spec.PcsBmp.pixel(7, 2), qRgb(7, 2, 77));
    // Column 300 wraps to red 44 as WriteBmp stored it; the exact value shows the rows were not
    // read upside down.
    EXPECT_EQ(spec.PcsBmp.pixel(300, 60), qRgb(300 & 0xFF, 60, 77));

    // Cut short, the top-down sheet is refused like any other.
    std::filesystem::resize_file(f.exe + "pcs.bmp",
                                 std::filesystem::file_size(f.exe + "pcs.bmp") - 1);
    EXPECT_EQ(f.Fail(), Sj("pcs.bmp は読み込めないビットマップです"));
}

// The 24-bit pictures of every row padding (widths 296 to 299), stored from the
// bottom up and from the top down, come out pixel for pixel as Qt's own loader
// reads them.
TEST(ImgSpec, Rgb24PicturesAsTheLoaderReadsThem) {
    // Widths 296 to 299 give 24-bit rows of 888, 891, 894 and 897 bytes, so the padding is 0, 1, 2
    // and 3 bytes respectively.
    for (const bool topDown : {false, true}) {
        for (int width = 296; width <= 299; ++width) {
            SCOPED_TRACE(testing::Message() << "width " << width << (topDown ? " top-down" : ""));
            Folders f;
            QImage board(width, 304, QImage::Format_RGB32);
            for (int y = 0; y < board.height(); ++y)
                for (int x = 0; x < width; ++x)
                    board.setPixel(x, y, qRgb(x * 7 + y, y * 3 ^ x, (x + y) * 11));
            ASSERT_TRUE(board.save(QString::fromStdString(f.exe + "brd.bmp"), "BMP"));
            if (topDown) MakeTopDown(f.exe + "brd.bmp");
            WriteBmp(f.exe + "pcs.bmp", 13 * 32, 64);
            WriteFile(f.exe + "ImgSpec.txt", SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp",
                                                       "SqrSize=32", "a8Left=20", "a8Top=24"}));
            const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
            // Qt's own BMP reader loads the same file as a reference for comparing pixels.
            QImageReader reader(QString::fromStdString(f.exe + "brd.bmp"), "bmp");
            const QImage loaded = reader.read().convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(loaded.isNull());
            EXPECT_EQ(spec.BrdImgWt.format(), QImage::Format_RGB32);
            EXPECT_EQ(spec.BrdImgWt, loaded);
            // Comparing to the image saved as well checks that the round trip through the BMP file
            // kept every pixel.
            EXPECT_EQ(spec.BrdImgWt, board);
        }
    }
}

TEST(ImgSpec, UnopenableImgSpecIsNamed) {
    Folders f;
    f.GoodPictures(f.exe);
    WriteFile(f.exe + "ImgSpec.txt",
              SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=32", "a8Left=0", "a8Top=0"}));
    // Removing all permissions makes opening fail for an ordinary user.
    std::filesystem::permissions(f.exe + "ImgSpec.txt", std::filesystem::perms::none);
    // A user who can still open the file, such as an administrator, cannot show this failure, so
    // the test is skipped.
    if (std::ifstream(f.exe + "ImgSpec.txt").is_open()) {
        GTEST_SKIP() << "this user can read any file";
    }
    EXPECT_EQ(f.Fail(), Sj("ImgSpec.txt を開けません"));
}

// The header of a BMP with a 40-byte information header and a palette of
// `colours` entries (blue, green, red, 0 each); the pixel data follows.
std::string BmpHeader(int w, int h, int bits, int compression, std::uint32_t dataSize,
                      const std::vector<std::uint32_t>& palette) {
    // Values are added byte by byte, least significant first, as the BMP format stores them.
    std::string b;
    auto u16 = [&](std::uint32_t v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Pixel data starts after the 14-byte file header, the 40-byte information header and 4 bytes
    // for each palette entry.
    const std::uint32_t off = 14 + 40 + 4 * std::uint32_t(palette.size());
    b += "BM";
    u32(off + dataSize);
    u32(0);
    u32(off);
    u32(40);
    u32(std::uint32_t(w));
    u32(std::uint32_t(h));
    u16(1);
    u16(std::uint32_t(bits));
    u32(std::uint32_t(compression));
    u32(dataSize);
    u32(2835);
    u32(2835);
    // The number of colours used is the palette size; the number of important colours is 0.
    u32(std::uint32_t(palette.size()));
    u32(0);
    // Each palette entry drops any top byte, so the fourth byte is always 0.
    for (std::uint32_t rgb : palette) u32(rgb & 0xFFFFFF);
    return b;
}

// A valid ImgSpec.txt and piece sheet in the program folder, with the board
// picture named brd.bmp.
void SpecWithBoard(Folders& f) {
    // A square size of 8 suits the small piece sheet, 13 cells of 8 across and 2 rows.
    WriteBmp(f.exe + "pcs.bmp", 13 * 8, 16);
    WriteFile(f.exe + "ImgSpec.txt",
              SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=8", "a8Left=0", "a8Top=0"}));
}

// Run-length codes that leave pixels out: every pixel they do not write takes
// colour index 0, whatever the memory held (valgrind checks the "whatever").
TEST(ImgSpec, RleGapsTakeColourIndexZero) {
    // The two palette colours, index 0 and index 1, are different in every channel.
    const std::uint32_t c0 = 0x102030, c1 = 0xC08040;
    struct Case {
        const char* what;
        int bits, compression;
        std::string codes;                        // bottom row first
        std::vector<std::pair<int, int>> written; // pixels of index 1 (x, y from the top)
    } cases[] = {
        {"RLE8 early end of bitmap",
         8,
         1,
         std::string("\x03\x01\x00\x01", 4),
         {{0, 3}, {1, 3}, {2, 3}}},
        {"RLE8 early end of line, then a run",
         8,
         1,
         std::string("\x02\x01\x00\x00\x01\x01\x00\x01", 8),
         {{0, 3}, {1, 3}, {0, 2}}},
        {"RLE8 delta",
         8,
         1,
         std::string("\x01\x01\x00\x02\x03\x02\x01\x01\x00\x01", 10),
         {{0, 3}, {4, 1}}},
        {"RLE8 no codes at all", 8, 1, std::string("\x00\x01", 2), {}},
        {"RLE4 early end of bitmap",
         4,
         2,
         std::string("\x03\x11\x00\x01", 4),
         {{0, 3}, {1, 3}, {2, 3}}},
        {"RLE4 delta",
         4,
         2,
         std::string("\x01\x11\x00\x02\x02\x01\x02\x11\x00\x01", 10),
         {{0, 3}, {3, 2}, {4, 2}}},
    };
    // Each case writes an 8 x 4 picture with only the two-colour palette and its codes, with no
    // trailing pixel bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        SpecWithBoard(f);
        // Compression 1 is RLE8 with 8 bits per pixel, and 2 is RLE4 with 4 bits, as in the BMP
        // format.
        WriteFile(f.exe + "brd.bmp",
                  BmpHeader(8, 4, c.bits, c.compression, std::uint32_t(c.codes.size()), {c0, c1}) +
                      c.codes);
        const ImgSpec spec = ReadImgSpec(f.prefs, f.exe);
        ASSERT_EQ(spec.BrdImgWt.size(), QSize(8, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool one = std::find(c.written.begin(), c.written.end(),
                                           std::make_pair(x, y)) != c.written.end();
                // pixel() returns the RGB32 value with alpha 0xFF, so the palette colour is
                // compared with that top byte set.
                EXPECT_EQ(spec.BrdImgWt.pixel(x, y), QRgb(0xFF000000 | (one ? c1 : c0)))
                    << x << "," << y;
            }
    }
}

// What stands in place of ImgSpec.txt or a picture, and files beyond the limits:
// a message that names the file, at once.
TEST(ImgSpec, SpecialAndHugeFilesAreNamed) {
    // Each case makes the bad file in its own folders and builds the expected message from them,
    // since some messages contain a folder path.
    const struct {
        const char* what;
        std::function<void(Folders&)> make;
        std::function<std::string(Folders&)> message;
    } cases[] = {
        {"ImgSpec.txt a FIFO",
         [](Folders& f) { ASSERT_EQ(::mkfifo((f.prefs + "ImgSpec.txt").c_str(), 0600), 0); },
         [](Folders& f) {
             return Sj("ImgSpec.txt が通常のファイルではありません (") + f.prefs + "ImgSpec.txt)";
         }},
        {"ImgSpec.txt a link to /dev/zero",
         [](Folders& f) { std::filesystem::create_symlink("/dev/zero", f.exe + "ImgSpec.txt"); },
         [](Folders& f) {
             // A symbolic link to a device counts as not a regular file, even though opening and
             // reading it would succeed.
             return Sj("ImgSpec.txt が通常のファイルではありません (") + f.exe + "ImgSpec.txt)";
         }},
        {"ImgSpec.txt of 1 GB",
         [](Folders& f) {
             WriteFile(f.exe + "ImgSpec.txt", "BrdImg=brd.bmp\r\n");
             // resize_file extends the file sparsely to 1 GiB; the message expects the text size
             // limit, not a read of the whole.
             std::filesystem::resize_file(f.exe + "ImgSpec.txt", std::uintmax_t{1} << 30);
         },
         [](Folders&) {
             return Sj("ImgSpec.txt を読み込めません: ") + FileTooLargeText(kMaxTextFileBytes);
         }},
        {"board picture a FIFO",
         [](Folders& f) {
             SpecWithBoard(f);
             ASSERT_EQ(::mkfifo((f.exe + "brd.bmp").c_str(), 0600), 0);
         },
         [](Folders&) { return Sj("brd.bmp は通常のファイルではありません"); }},
        {"board picture a link to /dev/zero",
         [](Folders& f) {
             SpecWithBoard(f);
             std::filesystem::create_symlink("/dev/zero", f.exe + "brd.bmp");
         },
         [](Folders&) { return Sj("brd.bmp は通常のファイルではありません"); }},
        {"board picture of 1 GB",
         [](Folders& f) {
             SpecWithBoard(f);
             WriteBmp(f.exe + "brd.bmp", 64, 64);
             // The board picture is measured against kMaxFileBytes, a different limit from
             // ImgSpec.txt's kMaxTextFileBytes.
             std::filesystem::resize_file(f.exe + "brd.bmp", std::uintmax_t{1} << 30);
         },
         [](Folders&) {
             return Sj("brd.bmp を読み込めません: ") + FileTooLargeText(kMaxFileBytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        // make can use ASSERT inside a lambda, which ends only that lambda; Fail still runs and
        // its message shows what went wrong.
        c.make(f);
        EXPECT_EQ(f.Fail(), c.message(f));
    }
}

// An ImgSpec.txt saved as UTF-16: the key's message says so.
TEST(ImgSpec, Utf16SpecIsNamed) {
    Folders f;
    f.GoodPictures(f.exe);
    const std::string text =
        "BrdImg=brd.bmp\r\nPcsImg=pcs.bmp\r\nSqrSize=32\r\na8Left=0\r\na8Top=0\r\n";
    // FF FE is the little-endian UTF-16 byte order mark.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII byte followed by a zero byte is its UTF-16 little-endian form.
    for (char ch : text) utf16 += std::string{ch, '\0'};
    WriteFile(f.exe + "ImgSpec.txt", utf16);
    // None of the keys are found in the text, so the first check, SqrSize, fails as empty; a third
    // line is added noting the NUL bytes.
    EXPECT_EQ(
        f.Fail(),
        Sj("'' は整数ではありません\r\nImgSpec.txt の SqrSize を直してください (フォルダー: ") +
            f.exe +
            Sj(")\r\nImgSpec.txt に NUL バイトがあります。UTF-16 ではなく Shift_JIS か UTF-8 "
               "で保存してください"));
}

// A picture too large to load, and a board too large for a window: each refused
// with its size and the limit, before its pixels are read.
TEST(ImgSpec, OversizedPicturesAreRefusedWithTheLimit) {
    // allocationLimit is given in megabytes; shifting by 20 gives bytes, and dividing by 4 bytes
    // per RGB32 pixel gives the pixel limit.
    const std::int64_t limitPixels = (std::int64_t{QImageReader::allocationLimit()} << 20) / 4;
    {
        // 6000 x 6000 with one byte a pixel: the file is 36 MB (sparse), the
        // picture in memory 144 MB.
        Folders f;
        SpecWithBoard(f);
        // One byte per pixel with rows already a multiple of 4: 6000 * 6000 = 36,000,000 bytes of
        // data.
        const std::uint32_t data = 6000u * 6000u;
        WriteFile(f.exe + "brd.bmp", BmpHeader(6000, 6000, 8, 0, data, {0, 0xFFFFFF}));
        // The data is added as a sparse extension after the header and palette, so the file has
        // its full stated size without being written out.
        std::filesystem::resize_file(f.exe + "brd.bmp",
                                     std::filesystem::file_size(f.exe + "brd.bmp") + data);
        // The skip comes after the file is written because the limit depends on the Qt allocation
        // limit at run time; 36,000,000 pixels need 144 MB as RGB32.
        if (6000 * 6000 <= limitPixels) GTEST_SKIP() << "Qt loads pictures of this size here";
        EXPECT_EQ(
            f.Fail(),
            Sj("brd.bmp は大きすぎるビットマップです (幅 6000 × 高さ 6000 画素。読み込めるのは ") +
                std::to_string(limitPixels) + Sj(" 画素までです)"));
    }
    // Each shape has one side of 32768, one more than the board's allowed 32767, and the other
    // side of 1.
    for (const QSize size : {QSize(32768, 1), QSize(1, 32768)}) {
        Folders f;
        SpecWithBoard(f);
        // 8-bit rows are rounded up to 4 bytes: a width of 32768 stays 32768 and a width of 1
        // becomes 4, so both files hold real pixel bytes.
        const std::uint32_t stride = (std::uint32_t(size.width()) + 3) / 4 * 4;
        WriteFile(f.exe + "brd.bmp", BmpHeader(size.width(), size.height(), 8, 0,
                                               stride * size.height(), {0, 0xFFFFFF}) +
                                         std::string(stride * size.height(), '\1'));
        EXPECT_EQ(f.Fail(), Sj("brd.bmp は盤の絵として大きすぎます (幅 ") +
                                std::to_string(size.width()) + Sj(" × 高さ ") +
                                std::to_string(size.height()) +
                                Sj(" 画素。盤の絵は幅も高さも 32767 画素までです)"));
    }
    // The piece sheet has no such limit.
    Folders f;
    WriteBmp(f.exe + "brd.bmp", 296, 304);
    // The sheet is 13 * 2600 = 33800 pixels wide, beyond the board's 32767, with SqrSize 2 to
    // match its 4-pixel height.
    WriteBmp(f.exe + "pcs.bmp", 13 * 2600, 4);
    WriteFile(f.exe + "ImgSpec.txt",
              SpecText({"BrdImg=brd.bmp", "PcsImg=pcs.bmp", "SqrSize=2", "a8Left=0", "a8Top=0"}));
    EXPECT_EQ(ReadImgSpec(f.prefs, f.exe).PcsBmp.width(), 13 * 2600);
}

} // namespace
} // namespace kivo
