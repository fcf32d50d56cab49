/*
 * Tests of picture-export naming. NextImgFileName counts up the trailing digit run of the last
 * name, and FormatOfName picks PNG or GIF by the file name's extension, else a fallback.
 * DelFileExt strips the extension of the last path part. ReadLstFGName and WriteLstFGName keep the
 * last base name in LstFGName.dta in a given folder. Their tests write, read back and then number
 * the next name.
 */
#include "export/picturename.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// Width is kept unless the count carries past it: "x0099" becomes "x0100", "ChDiag9999" grows to
// five digits, and a name without trailing digits, even an empty one, gets "01".
TEST(NextImgFileName, CountsUpTheTrailingNumber) {
    const struct {
        const char* last;
        const char* next;
    } cases[] = {
        {"ChDiag0000", "ChDiag0001"},
        {"ChDiag0009", "ChDiag0010"},
        {"ChDiag9999", "ChDiag10000"},
        {"abc", "abc01"},
        {"x9", "x10"},
        {"x09", "x10"},
        {"x0", "x1"},
        {"a1b2", "a1b3"},
        {"007", "008"},
        {"game 12", "game 13"},
        {"", "01"},
        {"9", "10"},
        {"x0099", "x0100"},
        // Beyond 32 bits the digits are still counted exactly.
        {"x2147483647", "x2147483648"},
        {"x4294967295", "x4294967296"},
        {"n99999999999999999999999", "n100000000000000000000000"},
        {"n00000000000000000000009", "n00000000000000000000010"},
    };
    // The last name is streamed so that a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(NextImgFileName(c.last), c.next) << c.last;
}

TEST(NextImgFileName, JapaneseNameGetsNumbered) {
    EXPECT_EQ(NextImgFileName(Sj("局面")), Sj("局面") + "01");
    EXPECT_EQ(NextImgFileName(Sj("局面") + "7"), Sj("局面") + "8");
}

// The extension must belong to the last path part: "u.png/board" and "board.png.bak" get the
// fallback, while a bare ".png" name counts as PNG.
TEST(FormatOfName, GifAndPngByTheExtensionElseTheFallback) {
    using F = PictureFormat;
    const struct {
        const char* path;
        F otherwise, format;
    } cases[] = {
        {"/home/u/board.png", F::Gif, F::Png},     {"/home/u/board.PNG", F::Gif, F::Png},
        {"/home/u/board.gif", F::Png, F::Gif},     {"/home/u/board.Gif", F::Png, F::Gif},
        {"/home/u/board.jpg", F::Gif, F::Gif},     {"/home/u/board.jpg", F::Png, F::Png},
        {"/home/u/board", F::Gif, F::Gif},         {"/home/u.png/board", F::Gif, F::Gif},
        {"/home/u/board.png.bak", F::Gif, F::Gif}, {"/home/u/.png", F::Gif, F::Png},
        {"/home/u/board.", F::Png, F::Png},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOfName(c.path, c.otherwise), c.format)
            << c.path << " " << (c.otherwise == F::Png ? "png" : "gif");
}

// Only the part after the last "/" is searched for a dot, so "/x/.hidden" loses its whole name and
// a trailing lone dot is dropped.
TEST(DelFileExt, RemovesOnlyTheExtensionOfTheFileName) {
    const struct {
        const char* path;
        const char* without;
    } cases[] = {
        {"/home/u/board.png", "/home/u/board"},
        {"/home/u/board.gif", "/home/u/board"},
        {"/home/u/a.tar.gz", "/home/u/a.tar"},
        {"/home/u.d/board", "/home/u.d/board"}, // a folder with a "." and a name without one
        {"/home/u.d/", "/home/u.d/"},
        {"board", "board"},
        {"board.", "board"},
        {"/x/.hidden", "/x/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DelFileExt(c.path), c.without) << c.path;
}

// A missing file gives "ChDiag0000", but an empty file gives an empty name; only the first
// CRLF-ended line is read.
TEST(LstFGName, MissingFileGivesTheDefaultAndEmptyFileGivesEmptyName) {
    test::TempDir dir;
    EXPECT_EQ(ReadLstFGName(dir.Path()), "ChDiag0000");
    test::WriteFile(dir.Path() + "LstFGName.dta", "");
    EXPECT_EQ(ReadLstFGName(dir.Path()), "");
    test::WriteFile(dir.Path() + "LstFGName.dta", "first\r\nsecond\r\n");
    EXPECT_EQ(ReadLstFGName(dir.Path()), "first");
}

// Only the part after the last "/" survives, so a folder in the file never reaches the suggested
// name.
TEST(LstFGName, AFolderInTheFileIsDroppedFromTheName) {
    test::TempDir dir;
    const struct {
        std::string line, name;
    } cases[] = {
        {"../../x/ChDiag0007", "ChDiag0007"},
        {"/tmp/elsewhere/game", "game"},
        {"sub/", ""},
        {"..", ".."}, // a plain (odd) name: the suggestion "..01.gif" stays in the folder
        {Sj("局面/表12"), Sj("表12")}, // 0x5C as a trail byte is no separator
    };
    // The same file is rewritten for each case in one folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        test::WriteFile(dir.Path() + "LstFGName.dta", c.line + "\r\n");
        EXPECT_EQ(ReadLstFGName(dir.Path()), c.name);
    }
}

TEST(LstFGName, WriteStoresTheBaseNameAndReadsBack) {
    test::TempDir dir;
    std::string name = "ChDiag0000";
    // The picture path's base name, without folder or extension, replaces the name passed by
    // reference and is stored with a CRLF.
    WriteLstFGName(dir.Path(), "/some/where.d/board.gif", name);
    EXPECT_EQ(name, "board");
    EXPECT_EQ(test::ReadFile(dir.Path() + "LstFGName.dta"), "board\r\n");
    EXPECT_EQ(ReadLstFGName(dir.Path()), "board");
    // "board" has no trailing digits, so the next suggestion is "board01".
    EXPECT_EQ(NextImgFileName(ReadLstFGName(dir.Path())), "board01");

    // A Japanese file name is kept in code page 932, in memory and in the file.
    WriteLstFGName(dir.Path(), "/tmp/" + std::string("局面12.gif"), name);
    EXPECT_EQ(name, Sj("局面12"));
    EXPECT_EQ(test::ReadFile(dir.Path() + "LstFGName.dta"), Sj("局面12") + "\r\n");
    EXPECT_EQ(ReadLstFGName(dir.Path()), Sj("局面12"));
}

TEST(LstFGName, WriteFailureThrowsButKeepsTheNewNameInMemory) {
    test::TempDir dir;
    std::string name = "old";
    // The folder does not exist, so the write throws KivoError, yet the name in memory is already
    // "new".
    EXPECT_THROW(WriteLstFGName(dir.Path() + "gone/", "/x/new.gif", name), KivoError);
    EXPECT_EQ(name, "new");
}

} // namespace
} // namespace kivo
