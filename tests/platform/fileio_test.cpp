/*
 * Exercises the file layer on real files in a temporary folder: line splitting and encoding
 * detection for text files, per-kind byte caps, and the refusal of special files by every reader.
 * It also covers WriteAll, atomic replacement through a temporary file (rights kept, links
 * followed within limits, old file kept on failure), removal of what a killed writer leaves, and
 * the path, folder and error-text helpers. Several tests fork a writer and stop or kill it
 * mid-write; others lower the file size limit or fill a small tmpfs so that writes fail. Thrown
 * errors are compared through ErrorText against SysErrorText or FileTooLargeText.
 */
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "tests/support/testsupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivo {
namespace {

using Lines = std::vector<std::string>;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Sorted entry names, so comparisons do not depend on the order the file system lists them in; the
// tests use them to prove that no temporary or stray file remains.
std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using test::ErrorText;

// CR LF is one line end, and a lone CR or LF is one each, so LF CR makes an empty line between. A
// final line end adds no empty line, a NUL ends the text, and code page 932 bytes such as the 0x5C
// trail pass unchanged.
TEST(SplitLines, LineEnds) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0abc", 4), {}},
        {"\x95\x5C\r\n\x83\x5C", {"\x95\x5C", "\x83\x5C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// A missing file, a folder and a path through a missing folder each give false, and the caller's
// list keeps its old contents.
TEST(ReadTextFile, CannotOpenGivesFalse) {
    TempDir dir;
    Lines lines = {"untouched"};
    EXPECT_FALSE(ReadTextFile(dir.Path() + "missing.txt", lines));
    EXPECT_FALSE(ReadTextFile(dir.Path(), lines)); // a folder
    EXPECT_FALSE(ReadTextFile(dir.Path() + "no/such/folder.txt", lines));
    EXPECT_EQ(lines, Lines{"untouched"});
}

// The result is always code page 932 lines. UTF-8 is converted unless the bytes also read as code
// page 932 ("日本" in UTF-8 is kept as its bytes). A byte-order mark is dropped when the rest is
// UTF-8 or ASCII, and kept before code page 932. A NUL ends the text.
TEST(ReadTextFile, EncodingDetection) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"ascii", "Key=Value\r\nx\n", {"Key=Value", "x"}},
        {"code page 932 kept", "\x93\xFA\x96\x7B\r\n\x95\x5C", {"\x93\xFA\x96\x7B", "\x95\x5C"}},
        {"utf-8 converted",
         "日本です\n表=ソ\n",
         {"\x93\xFA\x96\x7B\x82\xC5\x82\xB7", "\x95\x5C=\x83\x5C"}},
        {"utf-8 that is code page 932 too is kept", "日本\n", {"\xE6\x97\xA5\xE6\x9C\xAC"}},
        {"half-width katakana after kanji kept",
         "\x8B\xC7\x96\xCA\xC3\xBD",
         {"\x8B\xC7\x96\xCA\xC3\xBD"}},
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF日本\r\n", {"\x93\xFA\x96\x7B"}},
        {"byte-order mark before ascii", "\xEF\xBB\xBFKey=1\r\n", {"Key=1"}},
        {"byte-order mark on code page 932 kept",
         "\xEF\xBB\xBF\x93\xFA\r\n",
         {"\xEF\xBB\xBF\x93\xFA"}},
        {"half-width katakana alone is code page 932", "\xB1\xB2", {"\xB1\xB2"}},
        {"half-width katakana that is valid UTF-8 too", "Key=\xC3\xBD\r\n", {"Key=\xC3\xBD"}},
        {"NUL ends the text", std::string("a\r\nb\0\xFF\xFE", 7), {"a", "b"}},
        {"empty file", "", {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.Path() + "f.txt";
        WriteFile(path, c.bytes);
        // Starting with "old" shows that the reader replaces the list rather than appending to it.
        Lines lines = {"old"};
        ASSERT_TRUE(ReadTextFile(path, lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// What stands in place of a file: each is a file that cannot be opened, at once,
// for every reader.
TEST(FileReaders, SpecialFilesCountAsUnopenable) {
    TempDir dir;
    const std::string fifo = dir.Path() + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.Path() + "zero";
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string folder = dir.Path() + "folder";
    std::filesystem::create_directory(folder);
    // A FIFO would block on open and /dev/zero never ends. Each of the four paths is refused by
    // all three readers, whose outputs stay as they were, and IsSpecialFile reports it.
    for (const std::string& path : {fifo, zero, folder, std::string("/dev/null")}) {
        std::string bytes = "old";
        Lines lines = {"old"};
        EXPECT_FALSE(ReadFileBytes(path, bytes)) << path;
        EXPECT_FALSE(ReadFirstLine(path, bytes)) << path;
        EXPECT_FALSE(ReadTextFile(path, lines)) << path;
        EXPECT_TRUE(IsSpecialFile(path)) << path;
        EXPECT_EQ(lines, Lines{"old"});
    }
    // A plain file, a missing path and a dangling link are not special; here, special means
    // something that exists and is not a regular file.
    WriteFile(dir.Path() + "plain", "x");
    EXPECT_FALSE(IsSpecialFile(dir.Path() + "plain"));
    EXPECT_FALSE(IsSpecialFile(dir.Path() + "missing"));
    std::filesystem::create_symlink(dir.Path() + "missing", dir.Path() + "dangling");
    EXPECT_FALSE(IsSpecialFile(dir.Path() + "dangling")); // nothing there
}

// Bytes are kept as they are (no UTF-8 conversion, byte-order mark included). Reading stops at the
// first CR, LF or NUL, and a longer line is cut at kMaxFirstLineBytes instead of failing.
TEST(ReadFirstLine, StopsAtTheFirstLineEndAndTheCap) {
    struct Case {
        const char* name;
        std::string bytes, line;
    } cases[] = {
        {"empty", "", ""},
        {"CR LF", "first\r\nsecond\r\n", "first"},
        {"LF", "a b\nc", "a b"},
        {"CR", "a\rb", "a"},
        {"NUL", std::string("ab\0cd\r\n", 7), "ab"},
        {"no line end", "only", "only"},
        {"bytes kept", "\xC3\xBD\x83\x4E\r\n", "\xC3\xBD\x83\x4E"}, // valid UTF-8, not converted
        {"byte-order mark kept", "\xEF\xBB\xBFx\r\n", "\xEF\xBB\xBFx"},
        {"line at the cap", std::string(kMaxFirstLineBytes, 'a') + "\r\n",
         std::string(kMaxFirstLineBytes, 'a')},
        {"line beyond the cap", std::string(kMaxFirstLineBytes + 5000, 'b'),
         std::string(kMaxFirstLineBytes, 'b')},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.Path() + "f.dta";
        WriteFile(path, c.bytes);
        std::string line = "old";
        ASSERT_TRUE(ReadFirstLine(path, line)) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
    }
    std::string line = "old";
    // A missing file gives false and clears the line, unlike ReadTextFile, which leaves its list
    // alone.
    EXPECT_FALSE(ReadFirstLine(dir.Path() + "missing", line));
    EXPECT_EQ(line, "");
}

// A huge file is read only up to its first line end: the rest is never touched,
// which a sparse file of 1 GB with a hole after the first line shows without
// using the disk (reading the hole would take seconds and a gigabyte).
TEST(ReadFirstLine, HugeFileReadOnlyToTheLineEnd) {
    TempDir dir;
    const std::string path = dir.Path() + "LastEditing.dta";
    WriteFile(path, "8/8/8/8/8/8/8/8 w - - 0 1\r\n");
    // truncate extends the file to 1 GiB with a hole after the first line, so the test only
    // finishes quickly if the reader stops at the line end.
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
    std::string line;
    ASSERT_TRUE(ReadFirstLine(path, line));
    EXPECT_EQ(line, "8/8/8/8/8/8/8/8 w - - 0 1");
    // The whole-file readers refuse it with the limit in the message.
    std::string bytes;
    // Each whole-file reader refuses with the limit of its own kind in the message: kMaxFileBytes
    // for ReadFileBytes and kMaxTextFileBytes for ReadTextFile.
    EXPECT_EQ(ErrorText([&] { ReadFileBytes(path, bytes); }), FileTooLargeText(kMaxFileBytes));
    Lines lines;
    EXPECT_EQ(ErrorText([&] { ReadTextFile(path, lines); }), FileTooLargeText(kMaxTextFileBytes));
    // The message is code page 932 text with the limit given in bytes.
    EXPECT_EQ(FileTooLargeText(1024), Sj("ファイルが大きすぎます (上限 1024 バイト)"));
}

// Each kind of file has its cap in bytes, and the readers keep only what their
// kind needs: a file of its keys and then masses of line ends costs no list entry
// per line end.
TEST(FileReaders, EachKindHasItsCapAndKeepsOnlyWhatItNeeds) {
    // Two key lines around an empty line; the files below pad them with line ends, first to
    // exactly the cap and then past it.
    TempDir dir;
    const std::string keys = "BrdImg=b.bmp\r\n\r\nSqrSize=32\n";
    const std::string keyLines[] = {"BrdImg=b.bmp", "SqrSize=32"};
    struct Case {
        const char* kind;
        std::size_t cap;
        std::function<bool(const std::string&, Lines&)> read;
        bool refusesBeyond; // true: too large a file is refused; false: its start is read
    } cases[] = {
        {"user text file", kMaxTextFileBytes,
         [](const std::string& p, Lines& l) {
             return ReadTextFile(p, l, nullptr, KeepLines::KeyLines);
         },
         true},
        {"options", kMaxOptionsBytes,
         [](const std::string& p, Lines& l) { return ReadKeyLines(p, l, kMaxOptionsBytes); },
         false},
    };
    // The caps: 1 MiB for user text and for first lines, 64 KiB for options.
    EXPECT_EQ(kMaxTextFileBytes, std::size_t{1} << 20);
    EXPECT_EQ(kMaxOptionsBytes, std::size_t{64} << 10);
    EXPECT_EQ(kMaxFirstLineBytes, std::size_t{1} << 20);
    for (const Case& c : cases) {
        const std::string path = dir.Path() + "f.txt";
        // At the cap: everything is read, and only the two key lines are kept.
        WriteFile(path, keys + std::string(c.cap - keys.size(), '\n'));
        Lines lines = {"old"};
        ASSERT_TRUE(c.read(path, lines)) << c.kind;
        EXPECT_EQ(lines, Lines(std::begin(keyLines), std::end(keyLines))) << c.kind;
        // With only key lines kept, neither the padding line ends nor the empty line take an
        // entry, and a capacity of at most 4 shows the list never grew once per line end.
        EXPECT_LE(lines.capacity(), 4u) << c.kind;
        // One byte more, a key line standing across the cap.
        WriteFile(path, keys + std::string(c.cap - keys.size() - 2, '\n') + "a=1\n");
        // The options reader takes only the first cap bytes, and the cut line "a=" does not become
        // a key line.
        if (c.refusesBeyond) {
            EXPECT_EQ(ErrorText([&] { c.read(path, lines); }), FileTooLargeText(c.cap)) << c.kind;
        } else {
            ASSERT_TRUE(c.read(path, lines)) << c.kind;
            EXPECT_EQ(lines, Lines(std::begin(keyLines), std::end(keyLines))) << c.kind;
        }
    }
    // A template keeps its empty lines, in one list made at its size.
    const std::string path = dir.Path() + "TextDiag.txt";
    WriteFile(path, "Lines=3\r\n\r\n\r\nx\r\n");
    Lines lines;
    ASSERT_TRUE(ReadTextFile(path, lines));
    EXPECT_EQ(lines, (Lines{"Lines=3", "", "", "x"}));
    EXPECT_EQ(lines.capacity(), 4u);
}

// The limit is inclusive: a 5-byte file passes a limit of 5 and fails a limit of 4 with
// FileTooLargeText(4).
TEST(ReadFileBytes, LimitIsInclusive) {
    TempDir dir;
    const std::string path = dir.Path() + "f";
    WriteFile(path, "12345");
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes, 5));
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(ErrorText([&] { ReadFileBytes(path, bytes, 4); }), FileTooLargeText(4));
}

TEST(ReadTextFile, ReadFailureAfterOpenThrowsSystemText) {
    // Reading this process's memory at address 0 opens fine and then fails.
    Lines lines;
    // The open succeeds, and the failed read reaches the caller as the thrown system text for EIO.
    EXPECT_EQ(ErrorText([&] { ReadTextFile("/proc/self/mem", lines); }), SysErrorText(EIO));
}

TEST(WriteAll, WritesEverythingOrGivesTheSystemError) {
    TempDir dir;
    const std::string path = dir.Path() + "out.dta";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string big(1 << 20, 'x'); // more than one write may take
    // WriteAll returns 0 on success and the errno otherwise; it writes the whole 1 MiB buffer, and
    // an empty buffer is accepted.
    EXPECT_EQ(WriteAll(fd, "\x95\x5C\r\n"), 0);
    EXPECT_EQ(WriteAll(fd, big), 0);
    EXPECT_EQ(WriteAll(fd, ""), 0);
    ::close(fd);
    EXPECT_EQ(ReadFile(path), "\x95\x5C\r\n" + big);

    // /dev/full fails every write with ENOSPC, and descriptor -1 gives EBADF; both come back as
    // return values.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(WriteAll(full, "a"), ENOSPC);
    ::close(full);
    EXPECT_EQ(WriteAll(-1, "a"), EBADF);
    EXPECT_FALSE(SysErrorText(ENOSPC).empty());
}

TEST(WriteTextFileAtomic, ReplacedFileKeepsItsRightsANewOneGetsTheUmasks) {
    TempDir dir;
    const std::string path = dir.Path() + "LastEditing.dta";
    WriteFile(path, "old\r\n");
    ::chmod(path.c_str(), 0604);
    const mode_t old = ::umask(027);
    // Every line, the last one included, ends in CR LF in the written file.
    WriteTextFileAtomic(path, {"new", "\x95\x5C"});
    WriteTextFileAtomic(dir.Path() + "LstFGName.dta", {"x"});
    ::umask(old);
    EXPECT_EQ(ReadFile(path), "new\r\n\x95\x5C\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replaced file keeps its own 0604 whatever the umask, while the newly created one gets
    // 0640 under umask 027.
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    ASSERT_EQ(::stat((dir.Path() + "LstFGName.dta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{"LastEditing.dta", "LstFGName.dta"}));
}

// A state file that is a link: followed only to a regular file in the preferences
// folder itself (keeping that file's rights); any other link is replaced by the
// file, and what it pointed to stays as it was.
TEST(WriteFileAtomic, StateFileLinksAreFollowedOnlyWithinTheirFolder) {
    // The link is made anew for each case. It is written through only when it resolves to a
    // regular file inside prefs, directly or through ../kivo_Prefs, and the target then keeps its
    // mode 0600.
    TempDir dir;
    const std::string prefs = dir.Path() + "kivo_Prefs/", outside = dir.Path() + "outside/";
    ASSERT_TRUE(std::filesystem::create_directories(prefs));
    ASSERT_TRUE(std::filesystem::create_directories(outside));
    WriteFile(prefs + "real.dta", "old");
    ::chmod((prefs + "real.dta").c_str(), 0600);
    WriteFile(outside + "victim", "keep");
    struct Case {
        const char* name;
        std::string linkTo;
        bool followed;
    } cases[] = {
        {"inside", "real.dta", true},
        {"inside by a detour", "../kivo_Prefs/real.dta", true},
        {"out of the folder", outside + "victim", false},
        {"to a folder", outside, false},
        {"dangling", outside + "missing", false},
        {"to /dev/null", "/dev/null", false},
    };
    for (const Case& c : cases) {
        const std::string link = prefs + "Options.dta";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(c.linkTo, link);
        WriteFileAtomic(link, c.name, {.linksWithin = prefs, .noteDir = {}});
        if (c.followed) {
            EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
            EXPECT_EQ(ReadFile(prefs + "real.dta"), c.name);
            struct stat st {};
            ASSERT_EQ(::stat((prefs + "real.dta").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        } else {
            // In every other case the link itself gives way to a regular file holding the new
            // bytes.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)))
                << c.name;
            EXPECT_EQ(ReadFile(link), c.name);
        }
    }
    // No case wrote to or created anything in the outside folder, and prefs holds only the link's
    // name and real.dta.
    EXPECT_EQ(ReadFile(outside + "victim"), "keep");
    EXPECT_EQ(FolderEntries(outside), std::vector<std::string>{"victim"});
    EXPECT_EQ(FolderEntries(prefs), (std::vector<std::string>{"Options.dta", "real.dta"}));
}

using test::FileSizeLimit;

TEST(WriteTextFileAtomic, FailedWriteKeepsOldFile) {
    TempDir dir;
    const std::string path = dir.Path() + "state.dta";
    const std::string oldBytes = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\r\n";
    WriteFile(path, oldBytes);
    std::string err;
    {
        // Under this limit, the 102-byte write (100 bytes plus CR LF) fails with EFBIG; the old
        // contents stay and no temporary file is left.
        FileSizeLimit limit(16);
        err = ErrorText([&] { WriteTextFileAtomic(path, {std::string(100, 'x')}); });
    }
    EXPECT_EQ(err, SysErrorText(EFBIG));
    EXPECT_EQ(ReadFile(path), oldBytes);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"state.dta"});
}

TEST(WriteTextFileAtomic, FailedRenameAndMissingFolder) {
    TempDir dir;
    const std::string folder = dir.Path() + "taken";
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/inside"));
    // Replacing a folder fails with some error and leaves the folder and its contents in place; a
    // path inside a missing folder gives ENOENT.
    EXPECT_NE(ErrorText([&] { WriteTextFileAtomic(folder, {"x"}); }), "(no error)");
    EXPECT_TRUE(DirExists(folder + "/inside"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"taken"});

    EXPECT_EQ(ErrorText([&] { WriteTextFileAtomic(dir.Path() + "none/x.dta", {"x"}); }),
              SysErrorText(ENOENT));
}

TEST(WriteFileAtomic, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string oldBytes(3000, 'o');
    const std::string newBytes(20000, 'n');
    // The old file, a full disk, then the attempt; empty when all went as it should.
    auto scenario = [&](const std::string& dir, int wantErrno) -> std::string {
        const std::string path = dir + "state.dta";
        WriteFileAtomic(path, oldBytes);
        if (wantErrno == ENOSPC) test::FillDisk(dir);
        const std::string err = ErrorText([&] { WriteFileAtomic(path, newBytes); });
        // The scenario returns "" or a short reason, so both setups report the same way; besides
        // state.dta, only FillDisk's filler may remain.
        if (err != SysErrorText(wantErrno)) return "error text: " + err;
        if (ReadFile(path) != oldBytes) return "the old file changed";
        for (const auto& name : FolderEntries(dir))
            if (name != "state.dta" && name != "filler") return "left behind: " + name;
        return {};
    };
    TempDir dir;
    // With no small tmpfs available, the other branch uses a 10000-byte size limit, under which
    // the 3000-byte old file still fits and the 20000-byte new one fails with EFBIG.
    const auto onTmpfs =
        test::RunOnSmallTmpfs(dir.Path(), 64 * 1024, [&] { return scenario(dir.Path(), ENOSPC); });
    if (onTmpfs) {
        EXPECT_EQ(*onTmpfs, "");
    } else {
        FileSizeLimit limit(10000); // no tmpfs here: a write limit stands in for the full disk
        EXPECT_EQ(scenario(dir.Path(), EFBIG), "");
    }
}

// A relative link is followed: its target in real/ is replaced in its own folder, the link stays a
// link, and real/ gets no extra entry.
TEST(WriteFileAtomic, FollowsALinkAndRefusesSpecialFiles) {
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directories(dir.Path() + "real"));
    WriteFile(dir.Path() + "real/pic.gif", "old");
    std::filesystem::create_symlink("real/pic.gif", dir.Path() + "link.gif");
    WriteFileAtomic(dir.Path() + "link.gif", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "link.gif"));
    EXPECT_EQ(ReadFile(dir.Path() + "real/pic.gif"), "new");
    EXPECT_EQ(FolderEntries(dir.Path() + "real"), std::vector<std::string>{"pic.gif"});

    // A pipe is neither opened (which would block) nor replaced.
    const std::string fifo = dir.Path() + "pipe.gif";
    // Writing to a FIFO gives an error, and the FIFO stays a FIFO with nothing left beside it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(ErrorText([&] { WriteFileAtomic(fifo, "x"); }), "(no error)");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{"link.gif", "pipe.gif", "real"}));
}

// A leftover is a leading dot, a named file, a dot and exactly six letters or digits; it is
// removed only when no flock is held on it. Folders and links of that form stay, and the return
// value is the count removed.
TEST(RemoveStaleTempFiles, RemovesOnlyUnlockedLeftoversOfTheNamedFiles) {
    TempDir dir;
    const std::string d = dir.Path();
    const std::vector<std::string> stale = {".LastEditing.dta.Ab3xY9", ".LstFGName.dta.000000"};
    const std::vector<std::string> kept = {
        "LastEditing.dta",          ".LastEditing.dta.Ab3xY",  // five letters
        ".LastEditing.dta.Ab3xY9z", ".LastEditing.dta.ab-cd9", // seven; not a letter
        ".Other.dta.Ab3xY9",        "LastEditing.dta.Ab3xY9",  // not named; no leading dot
        ".LastEditing.dta.locked",                             // a writer still holds it
    };
    for (const auto& n : stale) WriteFile(d + n, "x");
    for (const auto& n : kept) WriteFile(d + n, "x");
    ASSERT_TRUE(std::filesystem::create_directories(d + ".LstFGName.dta.folder"));
    // A link is not followed: neither it nor what it points to goes.
    WriteFile(d + "target", "t");
    std::filesystem::create_symlink(d + "target", d + ".LstFGName.dta.link00");

    // An exclusive flock through a separate open stands for a writer at work; it is held across
    // the call, so that file must stay.
    const int fd = ::open((d + ".LastEditing.dta.locked").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(RemoveStaleTempFiles(d, {"LastEditing.dta", "LstFGName.dta"}), 2);
    ::close(fd);

    std::vector<std::string> want = kept;
    want.insert(want.end(), {".LstFGName.dta.folder", ".LstFGName.dta.link00", "target"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FolderEntries(d), want);
    // A missing folder gives 0, not an error.
    EXPECT_EQ(RemoveStaleTempFiles(d + "missing/", {"LastEditing.dta"}), 0);
}

TEST(WriteFileAtomic, KilledWriterLeavesTheOldOrTheNewFileAndALeftoverThatIsRemoved) {
    TempDir dir;
    const std::string path = dir.Path() + "LastEditing.dta";
    const std::string oldBytes = "old\r\n";
    const std::string newBytes(8 << 20, 'n'); // long enough to be caught while written
    WriteFile(path, oldBytes);
    // The child rewrites 8 MiB in an endless loop. The parent stops it while exactly one locked
    // temporary file exists, checks that a living writer's file is kept, then kills it and checks
    // what the crash leaves.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            for (;;) WriteFileAtomic(path, newBytes);
        } catch (...) {
        }
        ::_exit(1);
    }
    auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto& n : FolderEntries(dir.Path()))
            if (n != "LastEditing.dta") names.push_back(n);
        return names;
    };
    // Stop the writer while its temporary file exists and is locked.
    bool caught = false;
    for (int tries = 0; tries < 20000 && !caught; ++tries) {
        if (leftovers().empty()) {
            ::usleep(200);
            continue;
        }
        ::kill(child, SIGSTOP);
        // WUNTRACED waits until the stop has taken effect, so the folder no longer changes while
        // it is inspected.
        int stopped = 0;
        ::waitpid(child, &stopped, WUNTRACED); // it has really stopped
        const auto names = leftovers();
        if (names.size() == 1) {
            const int fd = ::open((dir.Path() + names[0]).c_str(), O_RDONLY);
            // A failed non-blocking flock means the writer still holds its lock, which is the
            // state RemoveStaleTempFiles has to respect.
            caught = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0) ::close(fd);
        }
        // Otherwise the file was already renamed or not yet locked, so the writer resumes and the
        // loop polls again.
        if (!caught) ::kill(child, SIGCONT);
    }
    ASSERT_TRUE(caught) << "never saw the writer's temporary file";
    // A living writer's file is left alone.
    EXPECT_EQ(RemoveStaleTempFiles(dir.Path(), {"LastEditing.dta"}), 0);
    EXPECT_EQ(leftovers().size(), 1u);

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = ReadFile(path);
    // A kill during the write leaves either the whole old contents or the whole new contents,
    // never a mix.
    EXPECT_TRUE(now == oldBytes || now == newBytes) << now.size() << " bytes";
    // With the writer dead its lock is gone, so the single leftover counts as stale and is
    // removed.
    EXPECT_EQ(RemoveStaleTempFiles(dir.Path(), {"LastEditing.dta"}), 1);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"LastEditing.dta"});
}

// A picture is written beside the user's other files, far from the preferences
// folder: its temporary file is noted there, so that the start after a kill -9
// finds and removes it; a living writer's file and anything not of the temporary
// pattern stay.
TEST(RemoveNotedTempFiles, RemovesWhatAKilledWriterLeftInAnotherFolder) {
    TempDir dir;
    const std::string prefs = dir.Path() + "kivo_Prefs/", pics = dir.Path() + "pics/";
    ASSERT_TRUE(std::filesystem::create_directories(prefs));
    ASSERT_TRUE(std::filesystem::create_directories(pics));
    const std::string path = pics + "board.gif";
    WriteFile(path, "old");
    const std::string newBytes(8 << 20, 'n');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            // noteDir has each write record its temporary file's path in prefs; the check below
            // waits for one temporary file in pics and one note in prefs.
            for (;;) WriteFileAtomic(path, newBytes, {.linksWithin = {}, .noteDir = prefs});
        } catch (...) {
        }
        ::_exit(1);
    }
    auto others = [&](const std::string& folder, const std::string& known) {
        std::vector<std::string> names;
        for (const auto& n : FolderEntries(folder))
            if (n != known) names.push_back(n);
        return names;
    };
    bool caught = false;
    for (int tries = 0; tries < 20000 && !caught; ++tries) {
        if (others(pics, "board.gif").empty()) {
            ::usleep(200);
            continue;
        }
        ::kill(child, SIGSTOP);
        int stopped = 0;
        ::waitpid(child, &stopped, WUNTRACED);
        caught = others(pics, "board.gif").size() == 1 && others(prefs, "").size() == 1;
        if (!caught) ::kill(child, SIGCONT);
    }
    ASSERT_TRUE(caught) << "never saw the writer's temporary file";
    // While the writer lives its temporary file stays locked, so the note leads to no removal.
    EXPECT_EQ(RemoveNotedTempFiles(prefs), 0); // the writer still lives
    EXPECT_EQ(others(pics, "board.gif").size(), 1u);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // After the kill, the note leads to the leftover in pics; both the leftover and the note are
    // removed.
    EXPECT_EQ(RemoveNotedTempFiles(prefs), 1);
    EXPECT_EQ(FolderEntries(pics), std::vector<std::string>{"board.gif"});
    EXPECT_TRUE(FolderEntries(prefs).empty());

    // A note naming what is no temporary file of ours: the note goes, the file stays.
    for (const std::string& named : {pics + "board.gif", pics + ".x.12345", std::string("rel")}) {
        // A note naming the real picture, a name with five characters after its dot, or a relative
        // path removes nothing, but the note itself is deleted.
        WriteFile(prefs + ".kivo-temp.Ab3xY9", named);
        EXPECT_EQ(RemoveNotedTempFiles(prefs), 0) << named;
        EXPECT_TRUE(FolderEntries(prefs).empty()) << named;
    }
    EXPECT_TRUE(FileExists(pics + "board.gif"));
}

// Characters are counted, not bytes. A path longer than maxChars keeps its head and tail around
// one "…": 11 characters under a limit of 10 keep 4 and 5, and the 80-character case keeps 39 and
// 40. The result is code page 932.
TEST(PathForMessage, LongPathsGiveWayInTheMiddle) {
    const std::string longName = "/home/u/" + std::string(1 << 20, 'x') + "/board.gif";
    struct Case {
        std::string path;
        std::size_t maxChars;
        std::string expected; // code page 932
    } cases[] = {
        {"/home/u/a.gif", 80, "/home/u/a.gif"},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abcd" + Sj("…") + "ghijk"},
        // Characters count, and none is cut in two.
        {"\xE5\x9B\xB3\xE5\x9B\xB3\xE5\x9B\xB3\xE5\x9B\xB3", 3, Sj("図…図")},
        {longName, 80,
         "/home/u/" + std::string(31, 'x') + Sj("…") + std::string(30, 'x') + "/board.gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathForMessage(c.path, c.maxChars), c.expected) << c.path.substr(0, 40);
}

// DirExists takes paths with or without a trailing slash and refuses "" and files. FileExists
// holds for a file or a link to one, and not for folders or missing paths.
TEST(Folders, Existence) {
    TempDir dir;
    const std::string deep = dir.Path() + "a/b/c/";
    EXPECT_FALSE(DirExists(deep));
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    EXPECT_TRUE(DirExists(deep));
    EXPECT_TRUE(DirExists(dir.Path() + "a/b"));
    EXPECT_FALSE(DirExists(""));

    WriteFile(dir.Path() + "kivo_Prefs", "a file in the way");
    EXPECT_TRUE(FileExists(dir.Path() + "kivo_Prefs"));
    EXPECT_FALSE(DirExists(dir.Path() + "kivo_Prefs"));
    EXPECT_FALSE(FileExists(dir.Path() + "a"));
    EXPECT_FALSE(FileExists(dir.Path() + "missing"));

    std::filesystem::create_symlink(dir.Path() + "kivo_Prefs", dir.Path() + "link");
    EXPECT_TRUE(FileExists(dir.Path() + "link"));
}

// Links are resolved to the file they end at, and that file's folder is judged, because replacing
// a file creates the new one beside it.
TEST(CheckSaveTarget, ReadOnlyFilesAndWriteProtectedFoldersAreRefused) {
    TempDir dir;
    const std::string open = dir.Path() + "open/", locked = dir.Path() + "locked/";
    ASSERT_TRUE(std::filesystem::create_directories(open));
    ASSERT_TRUE(std::filesystem::create_directories(locked));
    WriteFile(open + "plain.gif", "x");
    WriteFile(open + "readonly.gif", "x");
    WriteFile(locked + "plain.gif", "x");
    // Links: the file that is replaced is the one they point to, made anew in its folder.
    std::filesystem::create_symlink(locked + "plain.gif", open + "tolocked.gif");
    std::filesystem::create_symlink("../locked/plain.gif", open + "relative.gif");
    std::filesystem::create_symlink(open + "plain.gif", locked + "toopen.gif");
    ASSERT_EQ(::chmod((open + "readonly.gif").c_str(), 0444), 0);
    // The read-only folder gets 0755 back at the end so that its files can be deleted afterwards.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    struct Case {
        std::string path;
        SaveTarget expected;
    } const cases[] = {
        {open + "plain.gif", SaveTarget::Savable},
        {open + "new.gif", SaveTarget::Savable},
        {open + "readonly.gif", SaveTarget::ReadOnlyFile},
        {locked + "new.gif", SaveTarget::ReadOnlyFolder},
        // Replacing a file makes the new one beside it: the folder must be writable.
        {locked + "plain.gif", SaveTarget::ReadOnlyFolder},
        {open + "tolocked.gif", SaveTarget::ReadOnlyFolder},
        {open + "relative.gif", SaveTarget::ReadOnlyFolder},
        {locked + "toopen.gif", SaveTarget::Savable},
        // Folders and missing folders are the dialog's own business.
        {open, SaveTarget::Savable},
        {locked + "missing/new.gif", SaveTarget::Savable},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckSaveTarget(c.path), c.expected) << c.path;
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
}

// Everything up to and including the last slash is kept, giving "" when there is none.
TEST(Paths, FolderPart) {
    EXPECT_EQ(ExtractFileDir("/usr/lib/kivo/kivo"), "/usr/lib/kivo/");
    EXPECT_EQ(ExtractFileDir("/kivo"), "/");
    EXPECT_EQ(ExtractFileDir("kivo"), "");
    EXPECT_EQ(ExtractFileDir("a/b/"), "a/b/");
}

// The reasons a folder or file cannot be made, in Japanese, with the system's
// words beside them; other values as the system says them.
TEST(SysErrorTextJa, SaysTheCommonReasonsInJapanese) {
    const struct {
        int errnum;
        const char* ja;
    } cases[] = {
        {EACCES, "アクセスが許可されていません"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {ENOSPC, "ディスクに空きがありません"},
        {ENOTDIR, "途中にフォルダーでないファイルがあります"},
        {ENAMETOOLONG, "名前が長すぎます"},
    };
    // When the system's text is all ASCII, the Japanese reason, converted to code page 932, comes
    // first with the system text in parentheses; otherwise the system text alone is used.
    for (const auto& c : cases) {
        const std::string system = SysErrorText(c.errnum);
        const bool ascii = std::all_of(system.begin(), system.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80;
        });
        EXPECT_EQ(SysErrorTextJa(c.errnum),
                  ascii ? Utf8ToCp932(c.ja) + " (" + system + ")" : system)
            << c.errnum;
    }
    // A code without a Japanese reason, such as EBADF, gives the system text as it is.
    EXPECT_EQ(SysErrorTextJa(EBADF), SysErrorText(EBADF));
}

} // namespace
} // namespace kivo
