#include "app/options.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "tests/support/testsupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(Options, MissingFileGivesDefaultsAndFirstSetCreatesIt) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("Flipped", true));
    EXPECT_EQ(o.Get("SaveFolder", "fallback"), "fallback");
    EXPECT_TRUE(o.SetBool("Flipped", false));
    EXPECT_EQ(ReadFile(path), "Flipped=0\r\n");

    Options again;
    again.Load(path);
    EXPECT_FALSE(again.GetBool("Flipped", true));
}

TEST(Options, ChangesOneLineAndKeepsUnknownNames) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    WriteFile(path, "# no name, not kept\r\n\r\nstatusbar=1\r\nOther=x=y\r\n");
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("StatusBar", false)); // names ignore letter case
    EXPECT_EQ(o.Get("Other"), "x=y");
    EXPECT_TRUE(o.SetBool("StatusBar", false));
    EXPECT_TRUE(o.Set("SaveFolder", "/home/u/\xE5\x9B\xB3"));
    EXPECT_EQ(ReadFile(path), "StatusBar=0\r\nOther=x=y\r\nSaveFolder=/home/u/\xE5\x9B\xB3\r\n");
}

TEST(Options, GarbledValuesFallBackAndLineBreaksAreRefused) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    WriteFile(path, "Flipped=yes\r\n");
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("Flipped", true));
    EXPECT_FALSE(o.GetBool("Flipped", false));
    EXPECT_FALSE(o.Set("SaveFolder", "a\nb"));
    EXPECT_EQ(o.Get("SaveFolder", "none"), "none");
    EXPECT_EQ(ReadFile(path), "Flipped=yes\r\n");
}

// A store that fails keeps the choice for the run, says once which choices were
// not remembered, in which file and folder and why, and stores them with the next
// change that succeeds.
TEST(Options, FailedStoreIsToldOnceAndCaughtUpLater) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    std::filesystem::create_directory(path); // no file can stand there
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.SetBool("Flipped", true));
    EXPECT_TRUE(o.GetBool("Flipped", false));
    const std::optional<std::string> told = o.UnreportedFailure();
    ASSERT_TRUE(told.has_value());
    for (const std::string& part :
         {Sj("盤の向き"), Sj("ファイル: Options.dta"),
          Sj("フォルダー: ") + Utf8ToCp932(dir.Path().substr(0, dir.Path().size() - 1)),
          Sj("理由: ") + SysErrorText(EISDIR)})
        EXPECT_NE(told->find(part), std::string::npos) << part;
    EXPECT_TRUE(told->ends_with(SysErrorText(EISDIR))); // the reason comes last

    // More failures: not told again, but each names every choice still unstored.
    EXPECT_TRUE(o.SetBool("StatusBar", false));
    EXPECT_TRUE(o.SetBool("Flipped", false));
    EXPECT_FALSE(o.UnreportedFailure().has_value());
    EXPECT_TRUE(o.HasUnstored());

    // Mended: the next change stores all three.
    std::filesystem::remove(path);
    EXPECT_TRUE(o.Set("SaveFolder", "/tmp"));
    EXPECT_FALSE(o.HasUnstored());
    EXPECT_EQ(ReadFile(path), "Flipped=0\r\nStatusBar=0\r\nSaveFolder=/tmp\r\n");
    // A new failure after a success is told again.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_TRUE(o.SetBool("Flipped", true));
    const auto again = o.UnreportedFailure();
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->find(Sj("盤の向き")), std::string::npos);
    EXPECT_EQ(again->find(Sj("ステータスバー")), std::string::npos);
}

// Options.dta of its keys and then 16 MiB of line ends: only the start is read,
// only the keys are kept, and the next change writes back a file of its keys.
TEST(Options, HugeFileIsReadInItsStartAndWrittenBackSmall) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    WriteFile(path, "Flipped=1\r\nStatusBar=0\r\n" + std::string(16 << 20, '\n'));
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("Flipped", false));
    EXPECT_FALSE(o.GetBool("StatusBar", true));
    EXPECT_TRUE(o.Set("SaveFolder", "/tmp"));
    EXPECT_EQ(ReadFile(path), "Flipped=1\r\nStatusBar=0\r\nSaveFolder=/tmp\r\n");
}

// Two windows on one preferences folder, each a process of its own: each changes
// only its own choice, over and over, and both end up in the file. Without the
// merge under the folder's lock one window's read and write would undo the other's.
TEST(Options, TwoProcessesMergeTheirChoicesKeyByKey) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    WriteFile(path, "Other=kept\r\n");
    constexpr int rounds = 60;
    auto window = [&](const char* name) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        Options o;
        o.Load(path);
        bool ok = true;
        for (int i = 1; i <= rounds; ++i) {
            o.Set(name, std::to_string(i));
            ok = ok && !o.HasUnstored();
        }
        ::_exit(ok ? 0 : 1);
    };
    const pid_t a = window("Flipped");
    const pid_t b = window("StatusBar");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (pid_t pid : {a, b}) {
        int status = -1;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Options after;
    after.Load(path);
    EXPECT_EQ(after.Get("Flipped"), std::to_string(rounds));
    EXPECT_EQ(after.Get("StatusBar"), std::to_string(rounds));
    EXPECT_EQ(after.Get("Other"), "kept");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Options.dta"}); // no temporary file left
}

} // namespace
} // namespace kivo
