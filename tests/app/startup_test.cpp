// Start-up and its end: the preferences folder, the fatal path, the exit status.
#include "app/kivoapp.h"
#include "app/tform1.h"
#include "bytetext/cp932.h"
#include "platform/fileio.h"
#include "tests/app/appfixture.h"

#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace kivo {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestExeDir;

// The path must end in a slash. Only that last character is dropped, so a temporary folder's path
// can be passed the way a platform query or the command line gives it.
std::string NoSlash(const std::string& dir) {
    return dir.substr(0, dir.size() - 1);
}

// Every entry below a folder, relative to it.
std::vector<std::string> Tree(const std::string& dir) {
    // Folders and files at every depth are listed, as relative paths such as "kivo_Prefs/sub".
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out.push_back(fs::relative(e.path(), dir).string());
    // Sorted, so that comparing two listings does not depend on the unspecified order of the
    // directory iteration.
    std::sort(out.begin(), out.end());
    return out;
}

// HOME set for the length of a test.
class ScopedHome {
public:
    // The previous value is saved only if HOME was set; the overwrite flag 1 replaces any current
    // value.
    explicit ScopedHome(const std::string& home) {
        if (const char* old = std::getenv("HOME")) old_ = old;
        setenv("HOME", home.c_str(), 1);
    }
    // A HOME that was unset before the test is unset again, rather than being left set to an empty
    // string.
    ~ScopedHome() {
        if (old_)
            setenv("HOME", old_->c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    // Empty when HOME was absent at construction.
    std::optional<std::string> old_;
};

// PrefsDir always ends in a slash. It gets one whether the documents path had one ("slash/") or
// not ("Documents"), and there is no doubled slash. ExeDir gets a slash appended in the same way:
// "/opt/kivo" becomes "/opt/kivo/".
TEST(MakePrefsDir, FoldersAndTheirCreation) {
    TempDir docs;
    const struct {
        const char* documents; // below the temporary folder
        const char* prefs;     // the expected PrefsDir below it
    } cases[] = {
        {"Documents", "Documents/kivo_Prefs/"},
        {"a/b/c", "a/b/c/kivo_Prefs/"}, // missing parents are made too
        {"slash/", "slash/kivo_Prefs/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documents);
        // A fresh fake and context for each case, so that boxes or fields from an earlier case
        // cannot make this one pass.
        FakePlatform fake;
        fake.documents.path = docs.Path() + c.documents;
        AppContext ctx;
        ctx.platform = fake.View();
        MakePrefsDir(ctx, "/opt/kivo");
        EXPECT_EQ(ctx.ExeDir, "/opt/kivo/");
        EXPECT_EQ(ctx.PrefsDir, docs.Path() + c.prefs);
        EXPECT_TRUE(fs::is_directory(ctx.PrefsDir));
        EXPECT_TRUE(fake.messages.boxes.empty());
    }
}

// Comparing the listing before and after shows that nothing was added or removed, and the file
// keeps its exact bytes, CRLF included.
TEST(MakePrefsDir, ExistingFolderIsLeftAsItIs) {
    TempDir docs;
    fs::create_directories(docs.Path() + "kivo_Prefs/sub");
    test::WriteFile(docs.Path() + "kivo_Prefs/LastEditing.dta", "keep\r\n");
    const auto before = Tree(docs.Path());
    FakePlatform fake;
    // A documents path without a slash, so MakePrefsDir must add the separator itself.
    fake.documents.path = NoSlash(docs.Path());
    AppContext ctx;
    ctx.platform = fake.View();
    MakePrefsDir(ctx, "/x/");
    EXPECT_EQ(ctx.PrefsDir, docs.Path() + "kivo_Prefs/");
    EXPECT_EQ(Tree(docs.Path()), before);
    EXPECT_EQ(test::ReadFile(docs.Path() + "kivo_Prefs/LastEditing.dta"), "keep\r\n");
}

// The fake has no documents path, so its query fails and HOME is used. HOME is given without a
// trailing slash, so the fallback must add one before "Documents".
TEST(MakePrefsDir, FailedDocumentsQueryFallsBackToHomeDocuments) {
    TempDir home;
    ScopedHome scoped(NoSlash(home.Path()));
    FakePlatform fake; // the query fails
    AppContext ctx;
    ctx.platform = fake.View();
    MakePrefsDir(ctx, "/x/");
    EXPECT_EQ(ctx.PrefsDir, home.Path() + "Documents/kivo_Prefs/");
    EXPECT_TRUE(fs::is_directory(ctx.PrefsDir)); // Documents made on the way
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// A regular file with the folder's name throws FatalConfigError out of MakePrefsDir itself.
TEST(MakePrefsDir, FileInTheWayIsFatal) {
    TempDir docs;
    test::WriteFile(docs.Path() + "kivo_Prefs", "");
    FakePlatform fake;
    fake.documents.path = NoSlash(docs.Path());
    AppContext ctx;
    ctx.platform = fake.View();
    EXPECT_THROW(MakePrefsDir(ctx, "/x/"), FatalConfigError);
}

// The application's start-up on fakes, with a documents folder of its own.
class StartUp : public ::testing::Test {
protected:
    // When the test program's folder holds no ImgSpec.txt, a test theme is written into a fresh
    // kivo_Prefs. Tests that need a missing or blocked folder remove it first.
    StartUp() {
        fake.documents.path = NoSlash(docs.Path());
        if (!fs::exists(TestExeDir() + "ImgSpec.txt")) {
            fs::create_directories(docs.Path() + "kivo_Prefs");
            test::WriteTestTheme(docs.Path() + "kivo_Prefs/");
        }
    }
    FakePlatform fake;
    TempDir docs;
};

// The fixture may have made the folder, so it is removed before the file takes its name.
TEST_F(StartUp, FileNamedLikeThePrefsFolderEndsTheProgram) {
    fs::remove_all(docs.Path() + "kivo_Prefs");
    test::WriteFile(docs.Path() + "kivo_Prefs", "");
    KivoApp app(fake.View(), TestExeDir());
    // Start-up fails, so Run returns the exit code directly; no event loop runs and no window
    // exists.
    EXPECT_EQ(app.Run(), 1); // returns without an event loop
    EXPECT_EQ(app.ExitCode(), 1);
    EXPECT_EQ(app.Window(), nullptr);
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    const auto& box = fake.messages.boxes[0];
    EXPECT_EQ(box.kind, FakeMessageBoxes::Kind::Error);
    // The three fixed lines, then where and why.
    const std::string expected =
        "kivo: \"make-prefs-folder\"\r\n\r\n" + Utf8ToCp932("設定書類フォルダー作成に失敗") +
        Utf8ToCp932("\r\nフォルダー: ") + docs.Path() + "kivo_Prefs" +
        Utf8ToCp932("\r\n理由: 同じ名前のファイルがあり、フォルダーを作れません");
    EXPECT_EQ(box.text, expected);
    // The listing holds only the blocking file, so start-up wrote nothing anywhere.
    EXPECT_EQ(Tree(docs.Path()), std::vector<std::string>{"kivo_Prefs"}); // nothing written
}

// The documents path runs through a regular file named "plain", so creating the folders fails with
// ENOTDIR, and the box names the system's text for that error.
TEST_F(StartUp, DocumentsFolderThatCannotBeMadeIsNamedWithTheSystemsReason) {
    // A file where a folder of the documents path should be.
    fs::remove_all(docs.Path() + "kivo_Prefs");
    test::WriteFile(docs.Path() + "plain", "");
    fake.documents.path = docs.Path() + "plain/Documents";
    KivoApp app(fake.View(), TestExeDir());
    EXPECT_EQ(app.Run(), 1);
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    const std::string& text = fake.messages.boxes[0].text;
    // rfind with position 0 finds a match only at the start, so this checks that the text starts
    // with this prefix; anything after the reason is allowed.
    EXPECT_EQ(text.rfind("kivo: \"make-prefs-folder\"\r\n\r\n" +
                             Utf8ToCp932("設定書類フォルダー作成に失敗\r\nフォルダー: ") +
                             docs.Path() + "plain/Documents/kivo_Prefs" +
                             Utf8ToCp932("\r\n理由: ") + SysErrorTextJa(ENOTDIR),
                         0),
              0u)
        << text;
    EXPECT_EQ(Tree(docs.Path()), std::vector<std::string>{"plain"});
}

// The preferences folder is made before the image specification is looked for. That is why
// kivo_Prefs exists afterwards even though Start fails.
TEST_F(StartUp, MissingImageSpecificationEndsTheProgramBeforeAnyWindow) {
    TempDir emptyExeDir;
    fs::remove_all(docs.Path() + "kivo_Prefs");
    KivoApp app(fake.View(), emptyExeDir.Path());
    EXPECT_FALSE(app.Start());
    EXPECT_EQ(app.ExitCode(), 1);
    EXPECT_EQ(app.Window(), nullptr);
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, FakeMessageBoxes::Kind::Error);
    EXPECT_NE(fake.messages.boxes[0].text.find("ImgSpec.txt"), std::string::npos);
    // The preferences folder was made; nothing was written into it.
    EXPECT_EQ(Tree(docs.Path()), std::vector<std::string>{"kivo_Prefs"});
}

TEST_F(StartUp, NormalStartShowsTheInitialPositionAndEndsWithStatusZero) {
    fake.clipboard.text = "some text";
    // The program folder is passed without its slash; ExeDir must have it back, as checked below.
    KivoApp app(fake.View(), NoSlash(TestExeDir()));
    ASSERT_TRUE(app.Start());
    TForm1* form = app.Window();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible()); // shown only by Exec
    EXPECT_EQ(app.Context().ExeDir, TestExeDir());
    EXPECT_EQ(app.Context().PrefsDir, docs.Path() + "kivo_Prefs/");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("kivo"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("kivo"));
    EXPECT_EQ(form->Controls()->SttTxtNumWt->text(), QStringLiteral("16"));
    EXPECT_EQ(form->Controls()->SttTxtNumBk->text(), QStringLiteral("16"));
    EXPECT_TRUE(fake.messages.boxes.empty());
    // Start-up leaves the clipboard as it was.
    EXPECT_EQ(fake.clipboard.text, "some text");

    // Closed by the menu once the event loop runs.
    QTimer::singleShot(0, form, [form] { form->Controls()->miQuit->trigger(); });
    // If Quit does not close the window, the loop ends with 99 after ten seconds. The Exec check
    // then fails instead of the test hanging.
    QTimer safety; // should the window refuse to close, the loop still ends
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    EXPECT_EQ(app.Exec(), 0);
    EXPECT_FALSE(form->isVisible());
    // Closing stores the editing state, so the file exists only after a normal end.
    EXPECT_TRUE(fs::exists(docs.Path() + "kivo_Prefs/LastEditing.dta"));
}

// Each leftover is a stored file's name with a leading dot and a six-character suffix. The
// .kivo-temp note holds the path of a temporary file outside kivo_Prefs, and that file must go as
// well. ".favbrwsr.txt.q1W2e3" has the same shape but is not one of the listed leftovers, so it
// stays with the other files of the user's.
TEST_F(StartUp, LeftoversOfAKilledStoreGoAndNothingElse) {
    const std::string prefs = docs.Path() + "kivo_Prefs/";
    fs::create_directories(prefs);
    // As a kill -9 during the stores leaves them, beside files of the user's.
    const std::vector<std::string> leftovers = {".LastEditing.dta.q1W2e3", ".LstFGName.dta.AAAAAA",
                                                ".Options.dta.z9Z9z9", ".board.gif.Xy12Ab",
                                                ".kivo-temp.Q2w3E4"};
    for (const auto& n : leftovers) test::WriteFile(prefs + n, "partial");
    // A picture's temporary file in the documents folder, noted in kivo_Prefs.
    fs::rename(prefs + ".board.gif.Xy12Ab", docs.Path() + ".board.gif.Xy12Ab");
    test::WriteFile(prefs + ".kivo-temp.Q2w3E4", docs.Path() + ".board.gif.Xy12Ab");
    test::WriteFile(docs.Path() + "board.gif", "mine");
    test::WriteFile(prefs + ".favbrwsr.txt.q1W2e3", "mine");
    test::WriteFile(prefs + "notes.txt", "mine");
    const std::vector<std::string> before = Tree(docs.Path());

    KivoApp app(fake.View(), TestExeDir());
    ASSERT_TRUE(app.Start());
    std::vector<std::string> expected;
    // Entries are matched by file name alone. For example, ".board.gif.Xy12Ab" in the documents
    // folder is dropped from the expected listing, while "board.gif" beside it is kept.
    for (const auto& e : before)
        if (std::find(leftovers.begin(), leftovers.end(), fs::path(e).filename()) ==
            leftovers.end())
            expected.push_back(e);
    EXPECT_EQ(Tree(docs.Path()), expected);
}

} // namespace
} // namespace kivo
