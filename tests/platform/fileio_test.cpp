#include "platform/errors.h"
#include "platform/fileio.h"
#include "tests/support/testsupport.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {
namespace {

using Lines = std::vector<std::string>;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using test::ErrorText;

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

TEST(ReadTextFile, CannotOpenGivesFalse) {
    TempDir dir;
    Lines lines = {"untouched"};
    EXPECT_FALSE(ReadTextFile(dir.Path() + "missing.txt", lines));
    EXPECT_FALSE(ReadTextFile(dir.Path(), lines)); // a folder
    EXPECT_FALSE(ReadTextFile(dir.Path() + "no/such/folder.txt", lines));
    EXPECT_EQ(lines, Lines{"untouched"});
}

TEST(ReadTextFile, EncodingDetection) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"ascii", "Key=Value\r\nx\n", {"Key=Value", "x"}},
        {"code page 932 kept", "\x93\xFA\x96\x7B\r\n\x95\x5C", {"\x93\xFA\x96\x7B", "\x95\x5C"}},
        {"utf-8 converted", "日本\n表=ソ\n", {"\x93\xFA\x96\x7B", "\x95\x5C=\x83\x5C"}},
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF日本\r\n", {"\x93\xFA\x96\x7B"}},
        {"byte-order mark before ascii", "\xEF\xBB\xBFKey=1\r\n", {"Key=1"}},
        {"byte-order mark on code page 932 kept",
         "\xEF\xBB\xBF\x93\xFA\r\n",
         {"\xEF\xBB\xBF\x93\xFA"}},
        {"half-width katakana alone is code page 932", "\xB1\xB2", {"\xB1\xB2"}},
        {"NUL ends the text", std::string("a\r\nb\0\xFF\xFE", 7), {"a", "b"}},
        {"empty file", "", {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.Path() + "f.txt";
        WriteFile(path, c.bytes);
        Lines lines = {"old"};
        ASSERT_TRUE(ReadTextFile(path, lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(ReadTextFile, ReadFailureAfterOpenThrowsSystemText) {
    // Reading this process's memory at address 0 opens fine and then fails.
    Lines lines;
    EXPECT_EQ(ErrorText([&] { ReadTextFile("/proc/self/mem", lines); }), SysErrorText(EIO));
}

TEST(WriteTextFile, WritesLinesWithCrLfAsBytes) {
    TempDir dir;
    const std::string path = dir.Path() + "out.dta";
    WriteFile(path, "a much longer old content that must disappear");
    WriteTextFile(path, {"\x95\x5C\x83\x5C", "", "rnbqkbnr/8 w - - 0 1"});
    EXPECT_EQ(ReadFile(path), "\x95\x5C\x83\x5C\r\n\r\nrnbqkbnr/8 w - - 0 1\r\n");
    WriteTextFile(path, {});
    EXPECT_EQ(ReadFile(path), "");
}

TEST(WriteTextFile, FailuresThrowSystemText) {
    TempDir dir;
    EXPECT_EQ(ErrorText([&] { WriteTextFile(dir.Path() + "none/x.txt", {"a"}); }),
              SysErrorText(ENOENT));
    EXPECT_EQ(ErrorText([&] { WriteTextFile("/dev/full", {"a"}); }), SysErrorText(ENOSPC));
    EXPECT_EQ(ErrorText([&] { WriteTextFile(dir.Path(), {"a"}); }), SysErrorText(EISDIR));
    EXPECT_FALSE(SysErrorText(ENOSPC).empty());
}

TEST(WriteTextFileAtomic, ReplacesWithNormalMode) {
    TempDir dir;
    const std::string path = dir.Path() + "LastEditing.dta";
    WriteFile(path, "old\r\n");
    ::chmod(path.c_str(), 0600);
    const mode_t old = ::umask(027);
    WriteTextFileAtomic(path, {"new", "\x95\x5C"});
    ::umask(old);
    EXPECT_EQ(ReadFile(path), "new\r\n\x95\x5C\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"LastEditing.dta"});
}

// Limits the size of files this process may write, so that a write fails after
// the temporary file was created (permission checks do not stop root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int);
};

TEST(WriteTextFileAtomic, FailedWriteKeepsOldFile) {
    TempDir dir;
    const std::string path = dir.Path() + "state.dta";
    const std::string oldBytes = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\r\n";
    WriteFile(path, oldBytes);
    std::string err;
    {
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
    ASSERT_TRUE(ForceDirectories(folder + "/inside"));
    EXPECT_NE(ErrorText([&] { WriteTextFileAtomic(folder, {"x"}); }), "(no error)");
    EXPECT_TRUE(DirExists(folder + "/inside"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"taken"});

    EXPECT_EQ(ErrorText([&] { WriteTextFileAtomic(dir.Path() + "none/x.dta", {"x"}); }),
              SysErrorText(ENOENT));
}

TEST(Folders, ForceDirectoriesAndExistence) {
    TempDir dir;
    const std::string deep = dir.Path() + "a/b/c/";
    EXPECT_FALSE(DirExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirExists(deep));
    EXPECT_TRUE(DirExists(dir.Path() + "a/b"));
    EXPECT_TRUE(ForceDirectories(deep)); // already there

    WriteFile(dir.Path() + "kivo_Prefs", "a file in the way");
    EXPECT_FALSE(ForceDirectories(dir.Path() + "kivo_Prefs"));
    EXPECT_FALSE(ForceDirectories(dir.Path() + "kivo_Prefs/sub/"));
    EXPECT_TRUE(FileExists(dir.Path() + "kivo_Prefs"));
    EXPECT_FALSE(DirExists(dir.Path() + "kivo_Prefs"));
    EXPECT_FALSE(FileExists(dir.Path() + "a"));
    EXPECT_FALSE(FileExists(dir.Path() + "missing"));

    std::filesystem::create_symlink(dir.Path() + "kivo_Prefs", dir.Path() + "link");
    EXPECT_TRUE(FileExists(dir.Path() + "link"));
}

TEST(CheckSaveTarget, ReadOnlyFilesAndWriteProtectedFoldersAreRefused) {
    TempDir dir;
    const std::string open = dir.Path() + "open/", locked = dir.Path() + "locked/";
    ASSERT_TRUE(ForceDirectories(open));
    ASSERT_TRUE(ForceDirectories(locked));
    WriteFile(open + "plain.gif", "x");
    WriteFile(open + "readonly.gif", "x");
    WriteFile(locked + "plain.gif", "x");
    ASSERT_EQ(::chmod((open + "readonly.gif").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    struct Case {
        std::string path;
        SaveTarget expected;
    } const cases[] = {
        {open + "plain.gif", SaveTarget::Savable},
        {open + "new.gif", SaveTarget::Savable},
        {open + "readonly.gif", SaveTarget::ReadOnlyFile},
        {locked + "new.gif", SaveTarget::ReadOnlyFolder},
        // An existing writable file is written in place: its folder does not matter.
        {locked + "plain.gif", SaveTarget::Savable},
        // Folders and missing folders are the dialog's own business.
        {open, SaveTarget::Savable},
        {locked + "missing/new.gif", SaveTarget::Savable},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckSaveTarget(c.path), c.expected) << c.path;
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
}

TEST(Paths, ExePathAndFolderPart) {
    const std::string exe = ExePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_EQ(exe, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(ExtractFileDir(exe), std::filesystem::canonical(KIVO_EXE_DIR).string() + "/");

    EXPECT_EQ(ExtractFileDir("/usr/lib/kivo/kivo"), "/usr/lib/kivo/");
    EXPECT_EQ(ExtractFileDir("/kivo"), "/");
    EXPECT_EQ(ExtractFileDir("kivo"), "");
    EXPECT_EQ(ExtractFileDir("a/b/"), "a/b/");
}

} // namespace
} // namespace kivo
