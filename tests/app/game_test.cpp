// Games through the window: a pasted PGN game and what the move bar says of it,
// stepping from the View menu and by Alt and the arrow keys, the copy as PGN, and
// the moves kept across a restart in LastGame.pgn.
#include "app/boardfocus.h"
#include "app/statusmoves.h"
#include "bytetext/cp932.h"
#include "fen/fenwriter.h"
#include "platform/qtcodec.h"
#include "tests/app/appfixture.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

namespace kivo {
namespace {

namespace fs = std::filesystem;
using Kind = FakeMessageBoxes::Kind;

// 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6, drawn, with a date written with slashes: both
// would make the FEN reading report a placement of other than 64 squares.
constexpr const char* DrawnGame = "[Event \"Corr\"]\r\n"
                                  "[Date \"2024/01/01\"]\r\n"
                                  "[White \"Sato\"]\r\n"
                                  "[Black \"Kato\"]\r\n"
                                  "[Result \"1/2-1/2\"]\r\n"
                                  "\r\n"
                                  "1. e4 e5 2. Nf3 {main line} Nc6 (2... d6) 3. Bb5 a6 1/2-1/2\r\n";
// The position after all six plies of DrawnGame, White to move at move 4: a pasted game from the
// normal start lands on its last move.
constexpr const char* AfterA6 =
    "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4";
// The standard start, reached both by miIniPos and by undoing a paste made from it.
constexpr const char* Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Fixture helpers that read the window through its move bar, its named actions and its editor;
// text taken from the bar is turned back into CP932 bytes and then into UTF-8, so expectations can
// be written as readable UTF-8 literals.
class GameWindow : public test::AppFixture {
protected:
    StatusMoves& Bar() { return *Form().Moves(); }
    // Looks an action up by its object name; a missing name fails the expectation with that name
    // printed.
    QAction* Action(const char* name) {
        auto* a = Form().findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // FromQString gives CP932 bytes and Cp932ToUtf8 turns them into UTF-8 for comparison with the
    // literals below.
    std::string Shown(const QString& q) { return Cp932ToUtf8(FromQString(q)); }
    std::string Place() { return Shown(Bar().GamePlace()); }
    std::string Notice() { return Shown(Bar().GameNotice()); }
    std::string Fen() { return FenOf(Form()); }
    static std::string FenOf(TForm1& f) { return FEN2Buff(f.LnrBrd(), f.PnlState(), {}, {}); }
    // Callers pass CP932 bytes, which is why UTF-8 literals go through Sj first; the paste takes
    // the same path as the menu item.
    void Paste(const std::string& cp932) {
        fake.clipboard.text = cp932;
        Controls().miPasteFEN->trigger();
    }
    // Asserts that the move was accepted, so a refused move stops the test and names the move.
    void Type(const char* move) { ASSERT_TRUE(Form().GetEditor().PlayMove(move).ok) << move; }
    // Which of 最初の局面, 前の手, 次の手, 最後の局面 are enabled: "1100".
    std::string Enabled() {
        // One character per action in the order first, previous, next, last; at the end of a
        // pasted game this gives "1100", since only backward steps remain.
        std::string s;
        for (const char* name : {"miFirstPos", "miPrevMove", "miNextMove", "miLastPos"})
            s += Action(name)->isEnabled() ? '1' : '0';
        return s;
    }
    // Written on close beside LastEditing.dta and read back when the next window is created.
    std::string LastGame() const { return PrefsDir() + "LastGame.pgn"; }
};

TEST_F(GameWindow, PastedTexts) {
    // fen is the board after the paste; place is the bar's text for the shown ply and the game's
    // length; notice is the bar's second text, empty when there is nothing to report.
    const struct {
        const char* what;
        std::string text;
        const char* fen;
        const char* place;
        const char* notice;
    } cases[] = {
        {"a drawn game with a date in slashes", DrawnGame, AfterA6, "3... a6, 6手目 / 6手", ""},
        {"a game with a FEN tag: at its start",
         "[Event \"Study\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 41\"]\n\n"
         "41... Kd7 42. e4 *\n",
         "4k3/8/8/8/8/8/4P3/4K3 b - - 0 41", "開始局面, 0手目 / 2手", ""},
        {"two games: the first one",
         std::string(DrawnGame) + "\r\n[Event \"Corr\"]\r\n\r\n1. d4 *\r\n", AfterA6,
         "3... a6, 6手目 / 6手", "棋譜が2局見つかりました。最初の棋譜を読みました"},
        {"an illegal move: the moves before it",
         "[Event \"Mail\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bc5 *\n",
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
         "2... Nc6, 4手目 / 4手", "3. Bc5 は指せません（5手目）。それより前の4手を読みました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the initial position, so a case can't inherit the board or game of
        // the one before.
        Controls().miIniPos->trigger();
        Paste(Sj(c.text));
        EXPECT_TRUE(fake.messages.boxes.empty());
        // A game with a FEN tag opens at its start, "0手目 / 2手". A game from the normal start opens
        // at its end. The illegal 3. Bc5 case keeps the four plies before it, halfmove clock 2.
        EXPECT_EQ(Fen(), c.fen);
        EXPECT_EQ(Place(), c.place);
        EXPECT_EQ(Notice(), c.notice);
    }
    // A date and no game: the design's message, nothing changes.
    Controls().miIniPos->trigger();
    // A date but no game gives exactly one Error box, and the board and the empty place text stay
    // as they were.
    Paste("2024/01/01 no game here");
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Error);
    EXPECT_EQ(Fen(), Initial);
    EXPECT_EQ(Place(), "");
}

TEST_F(GameWindow, TheNoticeStaysWhileSteppingAndGoesWithTheNextEdit) {
    // Two games are pasted so that the "two games found" notice appears.
    Paste(std::string(DrawnGame) + "\r\n[Event \"Corr\"]\r\n\r\n1. d4 *\r\n");
    ASSERT_NE(Notice(), "");
    // Stepping back keeps the notice.
    Action("miPrevMove")->trigger();
    EXPECT_NE(Notice(), "");
    // Clearing the board is an edit, and the edit takes the notice away.
    Controls().miClrPos->trigger();
    EXPECT_EQ(Notice(), "");
}

TEST_F(GameWindow, SteppingByMenuAndKeysEnabledOnlyWhereItCanGo) {
    EXPECT_EQ(Enabled(), "0000");
    Paste(DrawnGame);
    EXPECT_EQ(Enabled(), "1100");
    // The window must be shown and active so that key clicks reach a focused widget.
    ShowAndActivate();
    // From the board and from a number field alike.
    for (QWidget* focus :
         {static_cast<QWidget*>(Form().Board()), static_cast<QWidget*>(Controls().EdHalfMove)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        // Waits for focus to land. The keys then go to whichever widget holds focus, and that
        // widget need not be the one asked for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        QWidget* target = QApplication::focusWidget();
        // Alt+Left goes from ply 6 to ply 5; both directions are now open, so all four actions are
        // enabled.
        QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(Place(), "3. Bb5, 5手目 / 6手");
        EXPECT_EQ(Enabled(), "1111");
        // Alt+Home goes to ply 0 of 6, where only the forward actions remain enabled.
        QTest::keyClick(target, Qt::Key_Home, Qt::AltModifier);
        EXPECT_EQ(Fen(), Initial);
        EXPECT_EQ(Place(), "開始局面, 0手目 / 6手");
        EXPECT_EQ(Enabled(), "0011");
        QTest::keyClick(target, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
        // After one step forward, the bar names the move that was just stepped over.
        EXPECT_EQ(Shown(Bar().LastMove()), "1. e4 (5254)");
        QTest::keyClick(target, Qt::Key_End, Qt::AltModifier);
        EXPECT_EQ(Fen(), AfterA6);
        EXPECT_EQ(Enabled(), "1100");
        // The halfmove field follows the shown position, whose clock is 0, even while that field
        // holds the focus.
        EXPECT_EQ(Controls().EdHalfMove->text(), QStringLiteral("0"));
    }
    // Stepping is no undo step: undo goes back to before the paste.
    Action("miFirstPos")->trigger();
    // Stepping adds no undo step, so a single undo removes the whole paste and the game with it.
    Controls().miUndo->trigger();
    EXPECT_EQ(Fen(), Initial);
    EXPECT_EQ(Place(), "");
}

// Stepping to ply 2 and playing Nc3 cuts the game to 3 plies. Undo brings back the six-ply game at
// ply 2, and redo plays Nc3 again.
TEST_F(GameWindow, AMoveAtAnEarlierPositionDropsTheRestAndUndoBringsItBack) {
    Paste(DrawnGame);
    Action("miFirstPos")->trigger();
    Action("miNextMove")->trigger();
    Action("miNextMove")->trigger();
    Type("Nc3");
    EXPECT_EQ(Place(), "2. Nc3, 3手目 / 3手");
    Controls().miUndo->trigger();
    EXPECT_EQ(Place(), "1... e5, 2手目 / 6手");
    EXPECT_EQ(Enabled(), "1111");
    Controls().miRedo->trigger();
    EXPECT_EQ(Place(), "2. Nc3, 3手目 / 3手");
}

TEST_F(GameWindow, CopyPgnPutsTheKeptGameOnTheClipboard) {
    // Copying is enabled even before any move has been played.
    EXPECT_TRUE(Action("miCopyPgn")->isEnabled());
    Type("e4");
    Type("e5");
    Type("Nf3");
    Action("miCopyPgn")->trigger();
    // With no tags set, the seven standard tags carry placeholders, and the lines end in "\n".
    EXPECT_EQ(fake.clipboard.text, "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n"
                                   "[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n"
                                   "[Result \"*\"]\n\n1. e4 e5 2. Nf3 *\n");
    // A game that starts with Black to move, as set up: SetUp and FEN, "41...".
    Paste("4k3/8/8/8/8/8/4P3/4K3 b - - 0 41");
    Type("Kd7");
    Form().GetEditor().SetGameTag("White", Sj("佐藤"));
    Action("miCopyPgn")->trigger();
    const std::string pgn = fake.clipboard.text.value_or("");
    // The set tag comes back in CP932, as it was given.
    EXPECT_NE(pgn.find(Sj("[White \"佐藤\"]")), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 41\"]"),
              std::string::npos)
        << pgn;
    // The move number comes from the FEN's fullmove number and side to move: "41...".
    EXPECT_NE(pgn.find("\n\n41... Kd7 *\n"), std::string::npos) << pgn;
    // The copy reads back as the same game.
    Controls().miClrPos->trigger();
    Paste(pgn);
    // Reading the copy back places the window at ply 0 of 1 on the FEN tag's start.
    EXPECT_EQ(Fen(), "4k3/8/8/8/8/8/4P3/4K3 b - - 0 41"); // the FEN tag's position, as ever
    EXPECT_EQ(Place(), "開始局面, 0手目 / 1手");
}

TEST_F(GameWindow, TheMovesSurviveARestartBesideLastEditing) {
    // Three plies, then one step back, so the window closes at ply 2 of 3.
    Type("d4");
    Type("d5");
    Type("c4");
    Action("miPrevMove")->trigger();
    const std::string fen = Fen();
    ASSERT_TRUE(Form().close());
    // LastEditing.dta holds the position alone, as ever.
    EXPECT_EQ(test::ReadFile(PrefsDir() + "LastEditing.dta"), fen + "\r\n");
    ASSERT_TRUE(fs::exists(LastGame()));

    CreateForm();
    EXPECT_EQ(Fen(), fen);
    // After the restart the window is at the same ply of the same game.
    EXPECT_EQ(Place(), "1... d5, 2手目 / 3手");
    EXPECT_EQ(Shown(Bar().LastMove()), "1... d5 (4745)");
    // The undo history does not survive the restart.
    EXPECT_FALSE(Controls().miUndo->isEnabled());
    Action("miNextMove")->trigger();
    EXPECT_EQ(Place(), "2. c4, 3手目 / 3手");

    // Another position in LastEditing.dta: the moves lead elsewhere and are dropped.
    ASSERT_TRUE(Form().close());
    // When the stored moves do not lead to the stored position, they are dropped without any box.
    test::WriteFile(PrefsDir() + "LastEditing.dta", std::string(Initial) + "\r\n");
    CreateForm();
    EXPECT_EQ(Fen(), Initial);
    EXPECT_EQ(Place(), "");
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Each damaged LastGame.pgn loses only the moves: the position still comes from LastEditing.dta,
// and no box appears.
TEST_F(GameWindow, ADamagedGameFileCostsOnlyTheMoves) {
    Type("e4");
    ASSERT_TRUE(Form().close());
    // Read after close, this is the board the closed window last showed.
    const std::string fen = Fen();
    struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"no game", std::string("\x81\x40garbage\x00\xFF", 11)},
        {"cut in the middle of a move", "% kivo index 1\r\n[Event \"?\"]\r\n\r\n1. e"},
        {"an index beyond the moves", "% kivo index 99\r\n\r\n1. e4 *"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        test::WriteFile(LastGame(), d.bytes);
        CreateForm();
        EXPECT_EQ(Fen(), fen);
        EXPECT_TRUE(fake.messages.boxes.empty());
    }
    // The index beyond the moves is taken as the last move.
    EXPECT_EQ(Place(), "1. e4, 1手目 / 1手");
}

TEST_F(GameWindow, AGameFileThatCannotBeWrittenIsNamedAndTheCloseMayGoOn) {
    // A directory at the game file's path makes writing the game fail.
    fs::create_directory(LastGame()); // no game can be stored there
    Type("e4");
    Form().show();
    // The failed write raises a Proceed box, and its default answer stops the close.
    EXPECT_FALSE(Form().close()); // the box's default keeps the window
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Proceed);
    const std::string& text = fake.messages.boxes[0].text;
    // rfind at position 0 tests that the message starts with the heading and the path.
    EXPECT_EQ(text.rfind(Sj("棋譜を保存できませんでした。\r\nファイル: ") + LastGame(), 0), 0u)
        << Cp932ToUtf8(text);
    EXPECT_NE(text.find(Sj("この局面までの指し手は次の起動時に戻りません")), std::string::npos);
    // The position itself was stored.
    EXPECT_EQ(test::ReadFile(PrefsDir() + "LastEditing.dta"), Fen() + "\r\n");
    // Answering proceed lets the same close go through.
    fake.messages.answerProceed = true;
    EXPECT_TRUE(Form().close());
}

} // namespace
} // namespace kivo
