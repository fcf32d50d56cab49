/*
 * Tests for opening the user guide. The first line of favbrwsr.txt in the prefs folder names a
 * browser command, which is split like a shell line without expansion, and the guide's path is
 * added as one last argument. A missing file, a folder of that name or an empty first line go
 * straight to the desktop opener. A failed or unreadable browser line shows one Error box before
 * that fallback. A desktop that cannot open the page gets a message giving the guide's place and
 * the file to edit.
 */
#include "app/helpcmd.h"

#include "bytetext/cp932.h"
#include "platform/fakes/fakeplatform.h"
#include "tests/support/testsupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kivo {
namespace {

using Words = std::vector<std::string>;

// Double quotes let a backslash escape a quote, a backslash or a dollar sign, but keep "\n" as two
// characters. Single quotes keep everything literal. Outside quotes a backslash escapes the next
// character, and pieces next to each other join into one word.
TEST(SplitCommandLine, QuotingRulesWithoutExpansion) {
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"firefox", {"firefox"}},
        {"  firefox \t --new-window  ", {"firefox", "--new-window"}},
        {"\"/opt/My Browser/run\" -a", {"/opt/My Browser/run", "-a"}},
        {"'/opt/My Browser/run'", {"/opt/My Browser/run"}},
        {"/opt/My\\ Browser/run", {"/opt/My Browser/run"}},
        {"a\"b c\"d", {"ab cd"}},
        {"'it''s' x", {"its", "x"}},
        {"\"say \\\"hi\\\" \\\\ \\$HOME \\n\"", {"say \"hi\" \\ $HOME \\n"}},
        {"'single \\ \"keeps\" all'", {"single \\ \"keeps\" all"}},
        {"\"\" ''", {"", ""}},
        {"a\\'b", {"a'b"}},
        // No expansion or operators: everything stays literal.
        {"$HOME/bin/b *.html ~ `id` $(id) a;b|c>d #x",
         {"$HOME/bin/b", "*.html", "~", "`id`", "$(id)", "a;b|c>d", "#x"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        const auto words = SplitCommandLine(c.line);
        ASSERT_TRUE(words.has_value()) << c.line;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    // An unclosed quote or a trailing backslash makes the whole line fail.
    for (const char* bad : {"\"open", "'open", "a\\", "x \"a\\\"", "\"\\"})
        EXPECT_FALSE(SplitCommandLine(bad).has_value()) << bad;
}

class HelpTest : public ::testing::Test {
protected:
    // Opens the guide with the fakes, no parent window, and the temporary prefs folder.
    void Open() {
        OpenUserGuide(fake.launcher, fake.opener, fake.messages, nullptr, prefs.Path(), exeDir);
    }
    void Browser(const std::string& bytes) {
        test::WriteFile(prefs.Path() + "favbrwsr.txt", bytes);
    }
    std::string Guide() const { return exeDir + "kivo_guide.html"; }

    FakePlatform fake;
    test::TempDir prefs;
    // The blank in this path checks that the guide is passed as one argument.
    std::string exeDir = "/opt/kivo dir/bin/"; // a blank in the guide's path
};

TEST_F(HelpTest, NoBrowserFileOpensTheGuideWithTheDesktop) {
    Open();
    EXPECT_TRUE(fake.launcher.starts.empty());
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(fake.opener.opened, Words{Guide()});
}

TEST_F(HelpTest, EmptyFirstLineOpensTheGuideWithTheDesktop) {
    // The second line is ignored, and the empty first line counts as no browser.
    Browser("\r\nfirefox\r\n");
    Open();
    EXPECT_TRUE(fake.launcher.starts.empty());
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(fake.opener.opened, Words{Guide()});
}

TEST_F(HelpTest, NamedBrowserGetsTheGuideAsOneArgument) {
    Browser("\"/opt/My Browser/browser\" --new-window 'a b'\r\nignored second line\r\n");
    Open();
    ASSERT_EQ(fake.launcher.starts.size(), 1u);
    EXPECT_EQ(fake.launcher.starts[0].program, "/opt/My Browser/browser");
    EXPECT_EQ(fake.launcher.starts[0].args, (Words{"--new-window", "a b", Guide()}));
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_TRUE(fake.opener.opened.empty());
}

TEST_F(HelpTest, BrowserFileInCodePage932IsTakenAsSuch) {
    // The file's CP932 bytes are turned into the program's UTF-8 path.
    Browser(Sj("/opt/ブラウザ/run") + "\n");
    Open();
    ASSERT_EQ(fake.launcher.starts.size(), 1u);
    EXPECT_EQ(fake.launcher.starts[0].program, "/opt/ブラウザ/run");
}

TEST_F(HelpTest, FailedStartShowsTheBoxOnceThenOpensTheGuide) {
    // A start that fails, a line that can't be split and a line with no words each give the same
    // single box and then the desktop.
    for (const char* line : {"/no/such/browser", "\"unclosed quote", "   "}) {
        fake = FakePlatform{};
        fake.launcher.succeed = false;
        Browser(line);
        Open();
        ASSERT_EQ(fake.messages.boxes.size(), 1u) << line;
        EXPECT_EQ(fake.messages.boxes[0].kind, FakeMessageBoxes::Kind::Error);
        EXPECT_EQ(fake.messages.boxes[0].text,
                  Sj("指定のブラウザは起動できませんでした\r\n既定ブラウザで開きます"));
        EXPECT_EQ(fake.opener.opened, Words{Guide()}) << line;
    }
    // Only the well-formed line was tried.
    fake = FakePlatform{};
    fake.launcher.succeed = false;
    // The unclosed quote never reaches the launcher.
    Browser("\"unclosed quote");
    Open();
    EXPECT_TRUE(fake.launcher.starts.empty());
}

TEST_F(HelpTest, FolderNamedLikeTheFileCountsAsNoFile) {
    std::filesystem::create_directory(prefs.Path() + "favbrwsr.txt");
    Open();
    EXPECT_TRUE(fake.launcher.starts.empty());
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(fake.opener.opened, Words{Guide()});
}

// Without a program for the page, whether the desktop cannot be asked at all or
// answers that it found none, the user learns where the guide is and how to
// name a browser; once, also after a named browser failed to start.
TEST_F(HelpTest, DesktopWithoutABrowserSaysWhereTheGuideIsAndHowToNameOne) {
    // The message ends with the browser file's full path in the prefs folder.
    const std::string expected =
        Sj("ガイドを開くブラウザが見つかりませんでした。\r\nガイドの場所: /opt/kivo dir/bin/"
           "kivo_guide.html\r\n\r\nブラウザを指定するには、そのコマンドを次のファイルの 1 行目"
           "に書いてください（例: firefox）:\r\n") +
        prefs.Path() + "favbrwsr.txt";
    const struct {
        const char* what;
        bool asked, answersNone;
        std::string browserLine;
        std::vector<std::string> texts;
    } cases[] = {
        {"cannot be asked", false, false, "", {expected}},
        {"finds no program", true, true, "", {expected}},
        {"opens the page", true, false, "", {}},
        {"after a failed start",
         true,
         true,
         "no-such-browser\r\n",
         {Sj("指定のブラウザは起動できませんでした\r\n既定ブラウザで開きます"), expected}},
    };
    // Each case starts from fresh fakes with no browser file. The desktop is asked exactly once in
    // every case, and the boxes must match the listed texts in order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake = FakePlatform{};
        fake.opener.succeed = c.asked;
        fake.opener.noProgram = c.answersNone;
        fake.launcher.succeed = false;
        std::filesystem::remove(prefs.Path() + "favbrwsr.txt");
        if (!c.browserLine.empty()) Browser(c.browserLine);
        Open();
        EXPECT_EQ(fake.opener.opened.size(), 1u);
        std::vector<std::string> texts;
        for (const auto& box : fake.messages.boxes) {
            EXPECT_EQ(box.kind, FakeMessageBoxes::Kind::Error);
            texts.push_back(box.text);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

} // namespace
} // namespace kivo
