// Game files in the window: open and save with their tags, the title and its
// mark, the question before a changed game is given up, the recent files, the
// command line, drops, and the messages for files that cannot be read.
#include "app/gameinfodialog.h"
#include "app/kivoapp.h"
#include "app/recentfiles.h"
#include "app/statusmoves.h"
#include "bytetext/cp932.h"
#include "fen/fenwriter.h"
#include "game/pgn.h"
#include "platform/fileio.h"
#include "tests/app/appfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

namespace kivo {
namespace {

namespace fs = std::filesystem;
using Kind = FakeMessageBoxes::Kind;
using Answer = IMessageBoxes::SaveAnswer;

// A correspondence game in UTF-8 with Japanese players, as a server hands it out.
const std::string GameUtf8 = "[Event \"\xE7\xAC\xAC" // 第5回 通信チェス
                             "5\xE5\x9B\x9E \xE9\x80\x9A\xE4\xBF\xA1\xE3\x83\x81\xE3\x82\xA7"
                             "\xE3\x82\xB9\"]\n"
                             "[Site \"ICCF\"]\n[Date \"2026.03.01\"]\n[Round \"1\"]\n"
                             "[White \"\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E\"]\n"
                             "[Black \"Smith, John\"]\n[Result \"*\"]\n\n"
                             "1. e4 c5 2. Nf3 d6 {Najdorf ahead} 3. d4 cxd4 *\n";
constexpr const char* GameAfterCxd4 =
    "rnbqkbnr/pp2pppp/3p4/8/3pP3/5N2/PPP2PPP/RNBQKB1R w KQkq - 0 4";

// Fixture that writes files into a temporary documents folder and reads the window's FEN, its
// recent list and the fake message boxes.
class GameFileTest : public test::AppFixture {
protected:
    std::string Path(const std::string& name) const { return docs.Path() + name; }
    std::string Write(const std::string& name, const std::string& bytes) {
        test::WriteFile(Path(name), bytes);
        return Path(name);
    }
    std::string Fen() { return FEN2Buff(Form().LnrBrd(), Form().PnlState(), "", ""); }
    std::vector<std::string> Recent() { return Form().Recent().Files(); }
    // Counts boxes of one kind by adding each comparison's bool; Save, Error, Save gives 2 for
    // Kind::Save.
    int Boxes(Kind kind) const {
        int n = 0;
        for (const auto& b : fake.messages.boxes) n += b.kind == kind;
        return n;
    }
};

TEST_F(GameFileTest, OpenShowsTheGameAndSaveWritesItBackWithItsTags) {
    const std::string file = Write("yamada.pgn", GameUtf8);
    // Opening shows the last position. Tags are held in CP932, hence the Sj comparisons. "[*]" in
    // the title is Qt's placeholder for the modified mark, and the window is unmodified right
    // after the open.
    ASSERT_TRUE(Form().OpenGameFile(file));
    EXPECT_EQ(Fen(), GameAfterCxd4);
    const Game& g = Form().GetEditor().KeptGame();
    EXPECT_EQ(g.Plies(), 6);
    EXPECT_EQ(g.Tag("White"), Sj("山田 太郎"));
    EXPECT_EQ(g.Tag("Event"), Sj("第5回 通信チェス"));
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("yamada.pgn[*] - kivo"));
    EXPECT_FALSE(Form().isWindowModified());
    EXPECT_TRUE(fake.messages.boxes.empty());

    // Saved under a new name: UTF-8, every tag, the moves; the window's file is the new one.
    fake.gameSaveDialog.answer = Path("copy.pgn");
    Form().findChild<QAction*>(QStringLiteral("miSaveAs"))->trigger();
    ASSERT_EQ(fake.gameSaveDialog.requests.size(), 1u);
    EXPECT_EQ(fake.gameSaveDialog.requests[0].suggestedName, "yamada.pgn");
    const std::string written = test::ReadFile(Path("copy.pgn"));
    // The file is the game written with CRLF, converted from CP932 to UTF-8.
    EXPECT_EQ(written, Cp932ToUtf8(WritePgn(g, "\r\n")));
    EXPECT_NE(written.find("[White \"\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E\"]"),
              std::string::npos);
    // The written move text has nothing between d6 and 3. d4 where the source had a comment.
    EXPECT_NE(written.find("1. e4 c5 2. Nf3 d6 3. d4 cxd4 *"), std::string::npos) << written;
    // After Save As the window's file and its title follow the new name.
    EXPECT_EQ(Form().GameFile(), Path("copy.pgn"));
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("copy.pgn[*] - kivo"));

    // Read back in a new window: the same game.
    const Game before = Form().GetEditor().KeptGame();
    CreateForm();
    ASSERT_TRUE(Form().OpenGameFile(Path("copy.pgn")));
    EXPECT_EQ(Form().GetEditor().KeptGame().Tags(), before.Tags());
    EXPECT_EQ(Form().GetEditor().KeptGame().Moves(), before.Moves());
    EXPECT_EQ(Fen(), GameAfterCxd4);
}

TEST_F(GameFileTest, APositionWithoutMovesIsSavedAsASetUpGame) {
    // A position with no moves and no file.
    Form().PasteFENText("8/8/4k3/8/8/4K3/4P3/8 w - - 0 60");
    fake.gameSaveDialog.answer = Path("ending.pgn");
    // With no file yet, Save asks for a name, suggesting game.pgn.
    Form().miSaveClick(); // no file yet: the save dialog
    ASSERT_EQ(fake.gameSaveDialog.requests.size(), 1u);
    EXPECT_EQ(fake.gameSaveDialog.requests[0].suggestedName, "game.pgn");
    // The position is written as SetUp and FEN tags with CRLF line ends.
    const std::string written = test::ReadFile(Path("ending.pgn"));
    EXPECT_NE(written.find("[SetUp \"1\"]\r\n[FEN \"8/8/4k3/8/8/4K3/4P3/8 w - - 0 60\"]"),
              std::string::npos)
        << written;
    // The board is reset first, so the check below can only pass if the file was read.
    Form().BtnIniArryClick();
    ASSERT_TRUE(Form().OpenGameFile(Path("ending.pgn")));
    EXPECT_EQ(Fen(), "8/8/4k3/8/8/4K3/4P3/8 w - - 0 60");
}

// The modified mark follows the editor's undo state: undoing back to the opened game clears it.
// Changing the game's tags sets it too.
TEST_F(GameFileTest, TitleMarksAChangeAndUndoTakesTheMarkAway) {
    ASSERT_TRUE(Form().OpenGameFile(Write("g.pgn", GameUtf8)));
    EXPECT_FALSE(Form().isWindowModified());
    ASSERT_TRUE(Form().GetEditor().PlayMove("Nxd4").ok);
    EXPECT_TRUE(Form().isWindowModified());
    EXPECT_TRUE(Form().GameModified());
    Form().miUndoClick();
    EXPECT_FALSE(Form().isWindowModified());
    // The tags are the game's too.
    GameInfo info = Form().CurrentGameInfo();
    info.black = "Smith, Jane";
    Form().SetGameInfo(info);
    EXPECT_TRUE(Form().isWindowModified());
    EXPECT_EQ(Form().GetEditor().KeptGame().Tag("Black"), "Smith, Jane");
}

// For each answer to the closing question: Cancel keeps the window and writes nothing; Discard
// closes without writing; Save writes 4. Nxd4 into g.pgn and closes.
TEST_F(GameFileTest, ClosingAChangedGameAsksAndCancelKeepsTheWindow) {
    const std::string file = Write("g.pgn", GameUtf8);
    const std::string lastEditing = PrefsDir() + "LastEditing.dta";
    const struct {
        Answer answer;
        bool closes;
        bool saved;
    } cases[] = {
        {Answer::Cancel, false, false}, {Answer::Discard, true, false}, {Answer::Save, true, true}};
    for (const auto& c : cases) {
        // Names the answer by its integer value in a failure.
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The file is rewritten and LastEditing.dta removed each round, so a save or close in the
        // previous case can't leak into this one.
        test::WriteFile(file, GameUtf8);
        fs::remove(lastEditing);
        CreateForm();
        ASSERT_TRUE(Form().OpenGameFile(file));
        ASSERT_TRUE(Form().GetEditor().PlayMove("Nxd4").ok);
        // Cleared after the open, so only boxes from the close are counted.
        fake.messages.boxes.clear();
        fake.messages.answerSave = c.answer;
        EXPECT_EQ(Form().FormClose(), c.closes);
        ASSERT_EQ(Boxes(Kind::Save), 1);
        EXPECT_NE(fake.messages.boxes[0].text.find("g.pgn"), std::string::npos);
        // The position is stored at every closing, as it always was.
        EXPECT_EQ(fs::exists(lastEditing), c.closes);
        // A saved file continues with 4. Nxd4, the move played after the sixth ply.
        EXPECT_EQ(test::ReadFile(file).find("4. Nxd4") != std::string::npos, c.saved);
    }
}

// No Save box appears when there is no file, or when the file's game was changed and then undone.
TEST_F(GameFileTest, NoQuestionWithoutAChangedFile) {
    // A plain edit of a position with no file, and an opened file left unchanged:
    // the window closes at once and stores the position.
    Form().BtnClrClick();
    EXPECT_TRUE(Form().FormClose());
    ASSERT_TRUE(Form().OpenGameFile(Write("g.pgn", GameUtf8)));
    ASSERT_TRUE(Form().GetEditor().PlayMove("Nxd4").ok);
    Form().miUndoClick();
    EXPECT_TRUE(Form().FormClose());
    EXPECT_EQ(Boxes(Kind::Save), 0);
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Opening while the game is changed asks first. Cancel stops before the open dialog is shown.
// Discard shows the dialog and reads the chosen file.
TEST_F(GameFileTest, OpeningAnotherFileAsksFirst) {
    ASSERT_TRUE(Form().OpenGameFile(Write("a.pgn", GameUtf8)));
    ASSERT_TRUE(Form().GetEditor().PlayMove("Nxd4").ok);
    const std::string fen = Fen();
    fake.openDialog.answer = Write("b.fen", "8/8/8/8/8/8/8/K6k w - - 0 1");
    fake.messages.answerSave = Answer::Cancel;
    Form().miOpenClick();
    EXPECT_TRUE(fake.openDialog.requests.empty()); // cancelled before the dialog
    EXPECT_EQ(Fen(), fen);
    fake.messages.answerSave = Answer::Discard;
    Form().miOpenClick();
    ASSERT_EQ(fake.openDialog.requests.size(), 1u);
    // A FEN file is read as a paste: the window has no game file then.
    EXPECT_EQ(Fen(), "8/8/8/8/8/8/8/K6k w - - 0 1");
    EXPECT_EQ(Form().GameFile(), "");
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("kivo"));
}

// Every unreadable path is refused: one ErrorReport box naming the path in its message form and
// the reason, and the window keeps kept.pgn and its six plies.
TEST_F(GameFileTest, FilesThatCannotBeReadAreReportedAndChangeNothing) {
    // A directory and a file too large to read; the sparse file has 65 << 20 = 68157440 bytes.
    fs::create_directory(Path("folder.pgn"));
    std::string big = Path("huge.pgn");
    { std::ofstream out(big, std::ios::binary); }
    fs::resize_file(big, std::uintmax_t{65} << 20); // sparse: no time to write
    const struct {
        const char* what;
        std::string path;
        const char* reason; // UTF-8, a part of the message's reason
    } cases[] = {
        {"missing", Path("nothere.pgn"), ""},
        {"a folder", Path("folder.pgn"), "通常のファイルではありません"},
        {"too large", big, "大きすぎます"},
        {"a picture", Write("pic.pgn", std::string("GIF89a\0\0\x01", 9)),
         "テキストファイルではありません"},
        {"UTF-16", Write("u16.pgn", std::string("\xFF\xFE[\0E\0", 6)),
         "テキストファイルではありません"},
        {"no game", Write("mail.pgn", "Dear John,\nsee you soon.\n"),
         "棋譜 (PGN) も FEN も見つかりません"},
        {"broken FEN file", Write("bad.fen", "rnbqkbnr/pppppppp/8/8 w - - 0 1"), ""},
        {"empty FEN file", Write("empty.fen", ""), "FEN が見つかりません"},
    };
    // A game is opened first, so each case can show that a failed open leaves it in place.
    ASSERT_TRUE(Form().OpenGameFile(Write("kept.pgn", GameUtf8)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.messages.boxes.clear();
        EXPECT_FALSE(Form().OpenGameFile(c.path));
        ASSERT_EQ(fake.messages.boxes.size(), 1u);
        const std::string& text = fake.messages.boxes[0].text;
        EXPECT_EQ(fake.messages.boxes[0].kind, Kind::ErrorReport);
        EXPECT_NE(text.find(Sj("ファイル: ") + PathForMessage(c.path)), std::string::npos) << text;
        EXPECT_NE(text.find(Sj(c.reason)), std::string::npos) << text;
        // The game in the window is not lost.
        EXPECT_EQ(Fen(), GameAfterCxd4);
        EXPECT_EQ(Form().GameFile(), Path("kept.pgn"));
        EXPECT_EQ(Form().GetEditor().KeptGame().Plies(), 6);
    }
}

TEST_F(GameFileTest, SaveFailureIsReportedAndTheGameStaysUnsaved) {
    ASSERT_TRUE(Form().OpenGameFile(Write("g.pgn", GameUtf8)));
    ASSERT_TRUE(Form().GetEditor().PlayMove("Nxd4").ok);
    fake.messages.boxes.clear();
    EXPECT_FALSE(Form().SaveGameFile(Path("no/such/folder/g.pgn")));
    ASSERT_EQ(Boxes(Kind::ErrorReport), 1);
    EXPECT_NE(fake.messages.boxes[0].text.find(Sj("棋譜を保存できませんでした")),
              std::string::npos);
    EXPECT_EQ(Form().GameFile(), Path("g.pgn"));
    EXPECT_TRUE(Form().isWindowModified());
    EXPECT_EQ(test::ReadFile(Path("g.pgn")), GameUtf8);
}

// Two games in one file: a plain save opens the save dialog rather than writing over the file,
// which stays unchanged.
TEST_F(GameFileTest, FilesTheSaveWouldSpoilAreNotReplacedUnasked) {
    // A file of several games: 上書き保存 writes this game into a file of its own.
    ASSERT_TRUE(Form().OpenGameFile(Write("many.pgn", GameUtf8 + "\n" + GameUtf8)));
    // The move bar says that only the first game was read.
    EXPECT_EQ(Form().Moves()->GameNotice(),
              QStringLiteral(u"棋譜が2局見つかりました。最初の棋譜を読みました"));
    Form().miSaveClick();
    EXPECT_EQ(fake.gameSaveDialog.requests.size(), 1u);
    EXPECT_EQ(test::ReadFile(Path("many.pgn")), GameUtf8 + "\n" + GameUtf8);

    // A Latin-1 file whose accents code page 932 lacks: replacing it asks first.
    const std::string latin1 = "[White \"R\xE9ti\"]\n[Black \"Bogolyubov\"]\n\n1. Nf3 *\n";
    // A Latin-1 tag with a character that CP932 lacks is held with a replacement character.
    ASSERT_TRUE(Form().OpenGameFile(Write("reti.pgn", latin1)));
    EXPECT_EQ(Form().GetEditor().KeptGame().Tag("White"), "R\x81\x48ti");
    fake.messages.boxes.clear();
    fake.messages.answerProceed = false;
    // Saving over such a file raises a Proceed box; answering no leaves the file as it was.
    Form().miSaveClick();
    EXPECT_EQ(Boxes(Kind::Proceed), 1);
    EXPECT_EQ(test::ReadFile(Path("reti.pgn")), latin1);
    fake.messages.answerProceed = true;
    // Answering yes writes the file with the replacement character in place of the original one.
    Form().miSaveClick();
    EXPECT_NE(test::ReadFile(Path("reti.pgn")).find("R\xEF\xBC\x9Fti"), std::string::npos);
}

// A game with a FEN tag opens at its start, index 0 of 3 plies, and is not marked modified.
TEST_F(GameFileTest, AGameFromASetUpPositionShowsItsStartAsThePasteDoes) {
    const std::string game = "[White \"A\"]\n[SetUp \"1\"]\n"
                             "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 40\"]\n\n40. e4 Kd7 41. e5 *\n";
    ASSERT_TRUE(Form().OpenGameFile(Write("ending.pgn", game)));
    EXPECT_EQ(Fen(), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 40");
    EXPECT_EQ(Form().GetEditor().KeptGame().Plies(), 3);
    EXPECT_EQ(Form().GetEditor().KeptGame().Index(), 0);
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("ending.pgn[*] - kivo"));
    EXPECT_FALSE(Form().isWindowModified());
}

// The reader tells Shift_JIS bytes from Latin-1 bytes. Both are held in CP932, so the tags are
// compared with CP932 values.
TEST_F(GameFileTest, ShiftJisAndLatin1FilesAreRead) {
    const std::string sjis =
        "[White \"\x8E\x52\x93\x63\"]\n[Black \"\x82\xBD\x82\xEB\x82\xA4\"]\n\n"
        "1. d4 d5 *\n";
    ASSERT_TRUE(Form().OpenGameFile(Write("sjis.pgn", sjis)));
    EXPECT_EQ(Form().GetEditor().KeptGame().Tag("White"), Sj("山田"));
    EXPECT_EQ(Form().GetEditor().KeptGame().Plies(), 2);
    ASSERT_TRUE(Form().OpenGameFile(Write("latin.pgn", "[Site \"K\xF8"
                                                       "benhavn\"]\n\n1. c4 *\n")));
    EXPECT_EQ(Form().GetEditor().KeptGame().Tag("Site"), "K\x81\x48"
                                                         "benhavn");
    EXPECT_EQ(Form().GetEditor().KeptGame().Plies(), 1);
}

// Twelve files opened in turn leave the newest ten, newest first.
TEST_F(GameFileTest, RecentFilesNewestFirstTenAtMostNoTwice) {
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) files.push_back(Write("g" + std::to_string(i) + ".pgn", GameUtf8));
    for (const std::string& f : files) ASSERT_TRUE(Form().OpenGameFile(f));
    // From files[11] down to files[2].
    std::vector<std::string> expected(files.rbegin(), files.rbegin() + 10);
    EXPECT_EQ(Recent(), expected);
    // Opened again: to the top, not twice.
    ASSERT_TRUE(Form().OpenGameFile(files[5]));
    expected.erase(std::find(expected.begin(), expected.end(), files[5]));
    expected.insert(expected.begin(), files[5]);
    EXPECT_EQ(Recent(), expected);
    // Saved files join the list too, and the list survives a restart.
    fake.gameSaveDialog.answer = Path("saved.pgn");
    Form().miSaveAsClick();
    expected.insert(expected.begin(), Path("saved.pgn"));
    // The saved file joins at the top and the oldest entry falls off, keeping ten.
    expected.pop_back();
    // The new window reads the list back from disk.
    CreateForm();
    EXPECT_EQ(Recent(), expected);

    // The menu: numbered, newest first; a file that is gone is shown disabled.
    fs::remove(files[11]);
    QMenu* menu = Form().RecentMenu();
    // Emitting aboutToShow builds the menu's items from the list.
    emit menu->aboutToShow();
    const QList<QAction*> items = menu->actions();
    // Ten files, a separator and the clear-list item.
    ASSERT_EQ(items.size(), 12); // ten files, a separator, 一覧を消去
    EXPECT_TRUE(items[0]->text().startsWith(QStringLiteral("&1 saved.pgn")));
    // The tenth entry is numbered "1&0", so its shortcut is the 0.
    EXPECT_TRUE(items[9]->text().startsWith(QStringLiteral("1&0 ")));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(items[i]->isEnabled(), expected[static_cast<std::size_t>(i)] != files[11]) << i;
    // Choosing one opens it.
    items[1]->trigger();
    EXPECT_EQ(Form().GameFile(), expected[1]);
    // items[11] is the clear-list item.
    items[11]->trigger();
    EXPECT_TRUE(Recent().empty());
}

// Loading skips lines that are not File= entries and empty names. A name seen twice keeps its
// first place, and the list stops at ten: /a, /b, then /f0 to /f7.
TEST(RecentFilesFile, DamagedListIsReadAsFarAsItGoes) {
    test::TempDir dir;
    const std::string path = dir.Path() + "RecentFiles.dta";
    std::string text = "garbage\r\nFile=/a.pgn\r\nFile=\r\nFile=/b.pgn\r\nFile=/a.pgn\r\n";
    for (int i = 0; i < 20; ++i) text += "File=/f" + std::to_string(i) + ".pgn\r\n";
    test::WriteFile(path, text);
    RecentFiles recent;
    recent.Load(path);
    const std::vector<std::string>& files = recent.Files();
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(files[0], "/a.pgn");
    EXPECT_EQ(files[1], "/b.pgn");
    EXPECT_EQ(files[2], "/f0.pgn");
    // Add returns false for a name already listed, yet moves it to the top and rewrites the file;
    // two 13-byte lines make the 26 bytes checked.
    EXPECT_FALSE(recent.Add("/b.pgn"));
    EXPECT_EQ(test::ReadFile(path).substr(0, 26), "File=/b.pgn\r\nFile=/a.pgn\r\n");
}

TEST_F(GameFileTest, CommandLineOpensTheFile) {
    const std::string file = Write("cmd.pgn", GameUtf8);
    const struct {
        std::vector<std::string> args;
        std::string file;
    } cases[] = {
        {{"kivo"}, ""},
        {{"kivo", file}, file},
        {{"kivo", "--", file}, file},
        {{"kivo", "file://" + file}, file},
    };
    // No argument gives no file. A path is taken as is, also after "--". A file URL gives its
    // path.
    for (const auto& c : cases) EXPECT_EQ(StartFileOfArguments(c.args), c.file);
    // A relative path is resolved against the current directory.
    EXPECT_EQ(StartFileOfArguments({"kivo", "rel.pgn"}), fs::current_path().string() + "/rel.pgn");

    // The fixture's window is dropped so that the app's own window is the one read.
    form.reset();
    KivoApp app(fake.View(), test::TestExeDir());
    app.SetStartFile(file);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(FEN2Buff(app.Window()->LnrBrd(), app.Window()->PnlState(), "", ""), GameAfterCxd4);
    EXPECT_EQ(app.Window()->windowTitle(), QStringLiteral("cmd.pgn[*] - kivo"));
    // A start file that cannot be read: the message, and the restored position stays.
    KivoApp other(fake.View(), test::TestExeDir());
    // A start file that cannot be read still lets Start succeed, with one ErrorReport box.
    other.SetStartFile(Path("missing.pgn"));
    fake.messages.boxes.clear();
    ASSERT_TRUE(other.Start());
    EXPECT_EQ(Boxes(Kind::ErrorReport), 1);
}

TEST_F(GameFileTest, DroppedFileOpensAndDroppedTextIsPasted) {
    const std::string file = Write("drop.pgn", GameUtf8);
    // Each drop is checked for acceptance first, then handed to the window; the data object is
    // deleted by this lambda.
    auto drop = [&](QMimeData* data) {
        EXPECT_TRUE(TForm1::AcceptsDrop(*data));
        Form().Drop(*data);
        delete data;
        QApplication::processEvents(); // the drop is handled once it is done
    };
    auto* urls = new QMimeData;
    // A local file URL opens that file as the window's game file.
    urls->setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    drop(urls);
    EXPECT_EQ(Form().GameFile(), file);
    EXPECT_EQ(Fen(), GameAfterCxd4);

    auto* text = new QMimeData;
    // Plain text has its FEN picked out of the surrounding words.
    text->setText(QStringLiteral("see 8/8/8/8/8/8/8/K6k b - - 0 1 here"));
    drop(text);
    EXPECT_EQ(Fen(), "8/8/8/8/8/8/8/K6k b - - 0 1");

    // A web link is no file: its text is read, as a paste reads a link.
    auto* link = new QMimeData;
    // The link's path is read for a FEN with underscores for spaces: "k6K_w_-_-_0_1" becomes "k6K
    // w - - 0 1".
    link->setUrls({QUrl(QStringLiteral("https://lichess.org/editor/8/8/8/8/8/8/8/k6K_w_-_-_0_1"))});
    drop(link);
    EXPECT_EQ(Fen(), "8/8/8/8/8/8/8/k6K w - - 0 1");
    // A paste is an edit of the file's game.
    EXPECT_EQ(Form().GameFile(), file);
    EXPECT_TRUE(Form().isWindowModified());
    // Mime data with neither URLs nor text is refused.
    QMimeData nothing;
    EXPECT_FALSE(TForm1::AcceptsDrop(nothing));
}

TEST_F(GameFileTest, GameInfoDialogFillsTheTags) {
    GameInfoDialog dialog({Sj("山田"), "?", "", "????.??.??"});
    EXPECT_EQ(dialog.White()->text(), QStringLiteral(u"山田"));
    EXPECT_EQ(dialog.Black()->text(), QString());
    EXPECT_EQ(dialog.Date()->text(), QString());
    dialog.Event()->setText(QStringLiteral(u"選手権"));
    dialog.Date()->setText(QStringLiteral("2026.12"));
    EXPECT_FALSE(dialog.Ok()->isEnabled());
    dialog.Date()->setText(QStringLiteral("2026.12.??"));
    EXPECT_TRUE(dialog.Ok()->isEnabled());
    const GameInfo info = dialog.Info();
    // The Black field left empty comes back as an empty string.
    EXPECT_EQ(info, (GameInfo{Sj("山田"), "", Sj("選手権"), "2026.12.??"}));
    Form().SetGameInfo(info);
    const Game& g = Form().GetEditor().KeptGame();
    EXPECT_EQ(g.Tag("White"), Sj("山田"));
    EXPECT_EQ(g.Tag("Event"), Sj("選手権"));
    EXPECT_EQ(g.Tag("Date"), "2026.12.??");
    EXPECT_EQ(g.Tag("Black"), ""); // never filled in: no tag, "?" in the file
}

} // namespace
} // namespace kivo
