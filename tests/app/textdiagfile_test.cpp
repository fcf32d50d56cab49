// Finding and reading TextDiag.txt and TextDiagBk.txt.
#include "app/textdiagfile.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "tests/support/testsupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

// KIVO_SOURCE_DIR is a macro expanding to a string literal, so it joins the path by literal
// concatenation; this points at the templates kept in the source tree.
const std::string kResources = KIVO_SOURCE_DIR "/resources/";

TEST(ReadTextDiag, LooksInPrefsDirThenExeDir) {
    test::TempDir prefs, exe;
    // CRLF line ends throughout; the first line "x" is not part of the template, which is the one
    // line after it (Lines=1), so the template reads {"T1"}.
    const std::string full = "x\r\nT1\r\nLines=1\r\nRank=1\r\nFile=1\r\nMen=k\r\nBefFEN=exe\r\n";
    // LF and a lone CR are mixed and the last line has no end; "P1" still comes out alone, so a
    // lone CR ends a line too.
    const std::string bare = "x\nP1\rLines=1\nRank=1\nFile=1";
    test::WriteFile(exe.Path() + "TextDiag.txt", full);

    // Only the exe folder holds the file yet, so the search falls through the empty prefs folder.
    TextDiag td = ReadTextDiag(prefs.Path(), exe.Path());
    EXPECT_EQ(td.BefFEN, "exe");
    EXPECT_EQ(td.TxtDiaTmpl, std::vector<std::string>{"T1"});

    // A file in PrefsDir wins, even when it lacks keys the other one has.
    test::WriteFile(prefs.Path() + "TextDiag.txt", bare);
    td = ReadTextDiag(prefs.Path(), exe.Path());
    // Keys the chosen file lacks read as empty; nothing is filled in from the other folder's file.
    EXPECT_EQ(td.BefFEN, "");
    EXPECT_EQ(td.Men[0], "");
    EXPECT_EQ(td.TxtDiaTmpl, std::vector<std::string>{"P1"});
}

// Only the lines the reading needs are kept: the template's and the key lines.
// Empty lines before, inside and after the template, a key after a long run of
// line ends, and a count beyond the file's end read as with every line kept.
TEST(ReadTextDiag, KeepsTheTemplateAndTheKeysOfAnyShape) {
    test::TempDir prefs, exe;
    // 400000 bare line ends: the file must still load, and a key placed after such a run must
    // still be found.
    const std::string run(400000, '\n');
    test::WriteFile(prefs.Path() + "TextDiag.txt",
                    "Lines=4\n\nT2\n\nRank=2,3\n" + run + "File=3\nBefFEN=[\n" + run);
    TextDiag td = ReadTextDiag(prefs.Path(), exe.Path());
    EXPECT_EQ(td.TxtDiaTmpl, (std::vector<std::string>{"", "T2", "", "Rank=2,3"}));
    EXPECT_EQ(td.FileCol[7], 3);
    EXPECT_EQ(td.BefFEN, "[");
    // From "Rank=2,3", RankLine[0] gets 2, the first number of the list.
    EXPECT_EQ(td.RankLine[0], 2);

    // Nine template lines are asked for, but only three lines follow the first.
    test::WriteFile(prefs.Path() + "TextDiag.txt", "Lines=9\nRank=1\nFile=1\n\n");
    try {
        ReadTextDiag(prefs.Path(), exe.Path());
        ADD_FAILURE() << "no error";
    } catch (const FatalConfigError& e) {
        EXPECT_EQ(e.Text(), Sj("TextDiag.txt の Lines '9' はファイルの行数を超えています"));
    }
}

TEST(ReadTextDiag, MissingFileIsFatal) {
    test::TempDir prefs, exe;
    try {
        // Neither folder holds the file.
        ReadTextDiag(prefs.Path(), exe.Path());
        ADD_FAILURE() << "no error";
    } catch (const FatalConfigError& e) {
        EXPECT_EQ(e.Text(), Sj("TextDiag.txt が見つかりません"));
    }
}

// What stands in place of TextDiag.txt: its message at once, never a hang.
TEST(ReadTextDiag, SpecialAndHugeFilesAreNamed) {
    // Turns each case into one string, the error's text or a marker when the read succeeds, so
    // each block compares a single value.
    const auto fail = [](const std::string& prefs, const std::string& exe) {
        try {
            ReadTextDiag(prefs, exe);
        } catch (const FatalConfigError& e) {
            return e.Text();
        }
        return std::string("(no failure)");
    };
    {
        test::TempDir prefs, exe;
        // A named pipe: opening it for reading would block until a writer appears, so it must be
        // rejected as not a regular file before any read.
        ASSERT_EQ(::mkfifo((prefs.Path() + "TextDiag.txt").c_str(), 0600), 0);
        // The message ends with the full path in parentheses, telling which folder's copy was
        // rejected.
        EXPECT_EQ(fail(prefs.Path(), exe.Path()),
                  Sj("TextDiag.txt が通常のファイルではありません (") + prefs.Path() +
                      "TextDiag.txt)");
    }
    {
        test::TempDir prefs, exe;
        // A symlink to the endless device /dev/zero in the exe folder is rejected by the same
        // check, and the path named is the link's.
        std::filesystem::create_symlink("/dev/zero", exe.Path() + "TextDiag.txt");
        EXPECT_EQ(fail(prefs.Path(), exe.Path()),
                  Sj("TextDiag.txt が通常のファイルではありません (") + exe.Path() +
                      "TextDiag.txt)");
    }
    {
        test::TempDir prefs, exe;
        test::WriteFile(prefs.Path() + "TextDiag.txt", "x\r\nLines=0\r\n");
        // Grown to 1 GiB with zero bytes; its start is a valid file, so only the size limit
        // kMaxTextFileBytes rejects it.
        std::filesystem::resize_file(prefs.Path() + "TextDiag.txt", std::uintmax_t{1} << 30);
        EXPECT_EQ(fail(prefs.Path(), exe.Path()),
                  Sj("TextDiag.txt を読み込めません: ") + FileTooLargeText(kMaxTextFileBytes));
    }
}

TEST(ReadTextDiag, Utf8FileAndNulEnd) {
    test::TempDir prefs, exe;
    // The file is UTF-8 and the expected values go through Sj, so the reader converts the text to
    // Sj's form; a NUL byte sits before Men=k.
    test::WriteFile(prefs.Path() + "TextDiag.txt",
                    std::string("x\n８│\nLines=1\nRank=1\nFile=1\nBefFEN=局面\n") + '\0' +
                        "Men=k\n");
    const TextDiag td = ReadTextDiag(prefs.Path(), exe.Path());
    EXPECT_EQ(td.TxtDiaTmpl, std::vector<std::string>{Sj("８│")});
    EXPECT_EQ(td.BefFEN, Sj("局面"));
    EXPECT_EQ(td.Men[0], ""); // the NUL ended the text
}

TEST(ReadTextDiagBk, BesideTheTextDiagInUseOrNothing) {
    test::TempDir prefs, exe;
    const std::string bk = "x\r\nB1\r\nLines=1\r\nRank=1\r\nFile=3\r\nMen=q\r\n";
    test::WriteFile(exe.Path() + "TextDiag.txt", "x\r\nT1\r\nLines=1\r\nRank=1\r\nFile=1\r\n");
    // No TextDiagBk.txt anywhere gives an empty optional, not an error.
    EXPECT_FALSE(ReadTextDiagBk(prefs.Path(), exe.Path()).has_value());

    test::WriteFile(exe.Path() + "TextDiagBk.txt", bk);
    const std::optional<TextDiag> td = ReadTextDiagBk(prefs.Path(), exe.Path());
    ASSERT_TRUE(td.has_value());
    EXPECT_EQ(td->TxtDiaTmpl, std::vector<std::string>{"B1"});
    EXPECT_EQ(td->FileCol[7], 3);
    EXPECT_EQ(td->Men[0], "q");

    // The user's own TextDiag.txt in PrefsDir: the program's Black-side file does
    // not belong to it.
    test::WriteFile(prefs.Path() + "TextDiag.txt", "x\nP1\nLines=1\nRank=1\nFile=1");
    // With its own TextDiag.txt in prefs, the exe folder's TextDiagBk.txt is ignored; only one
    // beside the TextDiag.txt in use counts.
    EXPECT_FALSE(ReadTextDiagBk(prefs.Path(), exe.Path()).has_value());
    test::WriteFile(prefs.Path() + "TextDiagBk.txt", bk);
    EXPECT_TRUE(ReadTextDiagBk(prefs.Path(), exe.Path()).has_value());
}

TEST(ReadTextDiagBk, BrokenFileIsFatalAndNamed) {
    test::TempDir prefs, exe;
    test::WriteFile(prefs.Path() + "TextDiag.txt", "x\nP1\nLines=1\nRank=1\nFile=1");
    // Each case pairs a broken file with the start its message must have; "File=z" is not a
    // number.
    const struct {
        std::string text, message;
    } cases[] = {
        {"x\nLines=1\nRank=1\nFile=z", "TextDiagBk.txt"},
        {"x\nLines=9\nRank=1\nFile=1",
         "TextDiagBk.txt の Lines '9' はファイルの行数を超えています"},
    };
    for (const auto& c : cases) {
        test::WriteFile(prefs.Path() + "TextDiagBk.txt", c.text);
        try {
            ReadTextDiagBk(prefs.Path(), exe.Path());
            ADD_FAILURE() << c.text;
        } catch (const FatalConfigError& e) {
            const std::string text = Cp932ToUtf8(e.Text());
            // rfind with position 0 checks that the message starts with c.message.
            EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
            // This works because "TextDiagBk.txt" does not contain "TextDiag.txt"; the message
            // must name only the Bk file.
            EXPECT_EQ(text.find("TextDiag.txt"), std::string::npos) << text;
        }
    }
}

TEST(ShippedTemplates, InstalledCopyLoadsThroughReadTextDiag) {
    // The exe folder does not exist, so the copy in resources is read; it must give eleven
    // template lines and empty BefFEN and AftFEN.
    const TextDiag td = ReadTextDiag(kResources, "/nonexistent-kivo-folder/");
    EXPECT_EQ(td.TxtDiaTmpl.size(), 11u);
    EXPECT_EQ(td.BefFEN, "");
    EXPECT_EQ(td.AftFEN, "");
}

} // namespace
} // namespace kivo
