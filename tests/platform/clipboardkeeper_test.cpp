#include "platform/clipboardkeeper.h"
#include "tests/support/testsupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kivo {
namespace {

using Command = std::optional<std::vector<std::string>>;

TEST(KeeperCommand, WhoKeepsTheClipboardOnWhichDesktop) {
    const std::string png = "image/png";
    const std::vector<std::string> xclipText = {"xclip", "-selection", "clipboard", "-i"};
    const std::vector<std::string> xclipPng = {"xclip", "-selection", "clipboard", "-t", png, "-i"};
    const std::vector<std::string> wlText = {"wl-copy", "--type", std::string(kTextMime)};
    struct Case {
        ClipboardAtExit at;
        std::string mime;
        Command expected;
    } const cases[] = {
        {{"xcb", true, false}, std::string(kTextMime), xclipText},
        {{"xcb", true, false}, png, xclipPng},
        // The clipboard manager takes the data over through the toolkit.
        {{"xcb", true, true}, std::string(kTextMime), std::nullopt},
        // Another program copied after kivo: nothing of kivo's to keep.
        {{"xcb", false, false}, std::string(kTextMime), std::nullopt},
        {{"wayland", true, false}, std::string(kTextMime), wlText},
        {{"wayland", false, false}, std::string(kTextMime), std::nullopt},
        {{"offscreen", true, false}, std::string(kTextMime), std::nullopt},
        {{"xcb", true, false}, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeeperCommand(c.at, c.mime), c.expected) << c.at.platform << " " << c.mime;
}

// Waits (up to a generous limit) until a file has some content.
std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(path)) {
            const std::string text = test::ReadFile(path);
            if (!text.empty() && text.back() == '\n') return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(StartServing, ProgramGetsTheBytesAndRunsOnInASessionOfItsOwn) {
    test::TempDir dir;
    const std::string out = dir.Path() + "served", pidFile = dir.Path() + "pid";
    // Bytes a pipe would not take in one go, with NULs and every byte value.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    // The program copies its input, says who it is, and goes on serving (sleeping).
    ASSERT_TRUE(StartServing(
        {"sh", "-c", "cat > \"$1\"; echo $$ > \"$2\"; exec sleep 60", "sh", out, pidFile}, bytes));
    const std::string pidText = WaitForFile(pidFile);
    ASSERT_FALSE(pidText.empty());
    const pid_t pid = std::stoi(pidText);
    EXPECT_EQ(test::ReadFile(out), bytes);
    EXPECT_EQ(::kill(pid, 0), 0) << "the program no longer runs";
    EXPECT_EQ(::getsid(pid), pid) << "the program is in kivo's session";
    EXPECT_NE(::getsid(pid), ::getsid(0));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(StartServing, MissingProgramIsReported) {
    EXPECT_FALSE(StartServing({"kivo-no-such-program-anywhere"}, "x"));
    EXPECT_FALSE(StartServing({}, "x"));
}

} // namespace
} // namespace kivo
