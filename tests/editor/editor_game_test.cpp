// The game the editor keeps: moves played and recognised go on it, every other
// edit starts a new one, stepping shows its positions, undo and redo bring back
// the game of their step, and a pasted PGN game becomes the kept game.
#include "editor/editor.h"
#include "tests/editor/editorfixture.h"

#include "fen/fenwriter.h"
#include "tests/moves/movefixture.h"
#include "textdiag/textdiag.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Recorder;
using test::Sq;

std::string Fen(const PositionSnapshot& p) {
    return FEN2Buff(p.brd, p.pnl, {}, {});
}

class EditorGameTest : public ::testing::Test {
protected:
    // The moves kept, "e4 e5 Nf3", with "|" after the move that led to the position
    // shown ("|" first at the start).
    std::string Kept() const {
        const Game& g = editor.KeptGame();
        std::string s = g.Index() == 0 ? "|" : "";
        for (int i = 0; i < g.Plies(); ++i) {
            if (i > 0) s += ' ';
            s += g.Moves()[static_cast<std::size_t>(i)].san;
            if (i + 1 == g.Index()) s += '|';
        }
        return s;
    }
    void Play(std::initializer_list<const char*> moves) {
        for (const char* m : moves) ASSERT_TRUE(editor.PlayMove(m).ok) << m;
    }
    void Drag(const char* from, const char* to) {
        editor.PickUp(PcEmpty, Sq(from), {});
        editor.Drop(Sq(to));
    }
    std::string ShownFen() const { return Fen(editor.Position()); }

    Editor editor;
    Recorder rec{editor};
    TextDiag td; // an empty template: a paste reads FEN and games only
};

TEST_F(EditorGameTest, TypedMovesAndRecognisedDragsGoOnTheGame) {
    EXPECT_EQ(Kept(), "|");
    Play({"e4", "e5"});
    Drag("g1", "f3");
    EXPECT_EQ(Kept(), "e4 e5 Nf3|");
    EXPECT_EQ(Fen(editor.KeptGame().PositionAt(0)),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_TRUE(rec.changes.back().game);
}

// Every edit that is no move starts a new game at the position it makes.
TEST_F(EditorGameTest, EveryEditThatIsNoMoveStartsANewGame) {
    struct Case {
        const char* what;
        std::function<void(Editor&)> edit;
    };
    const Case cases[] = {
        {"reset", [](Editor& e) { e.Reset(); }},
        {"clear", [](Editor& e) { e.Clear(); }},
        {"paste",
         [](Editor& e) {
             TextDiag none;
             e.Paste("8/8/8/4k3/8/8/8/4K3 w - - 0 1", none);
         }},
        {"drag off the board",
         [](Editor& e) {
             e.PickUp(PcEmpty, Sq("a2"), {});
             e.Drop(-1);
         }},
        {"drag that is no move",
         [](Editor& e) {
             e.PickUp(PcEmpty, Sq("d1"), {});
             e.Drop(Sq("d5"));
         }},
        {"side to move", [](Editor& e) { e.SetSideToMove(Side::White); }},
        {"move number", [](Editor& e) { e.SetMoveNumberText("12"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.Reset();
        Play({"e4", "e5", "Nf3"});
        c.edit(editor);
        const Game& g = editor.KeptGame();
        EXPECT_EQ(g.Plies(), 0);
        EXPECT_EQ(Fen(g.Current()), ShownFen());
        EXPECT_FALSE(editor.LastMove().has_value());
    }
}

TEST_F(EditorGameTest, AMarkClearedOrAnEditThatChangesNothingKeepsTheGame) {
    Play({"e4", "e5"});
    editor.PressSideToMove(); // no mark to clear: nothing changes
    editor.SetHalfMoveText(editor.Settings().EdHalfMove);
    EXPECT_EQ(Kept(), "e4 e5|");
}

TEST_F(EditorGameTest, AMoveAtAnEarlierPositionDropsTheMovesAfterItAndUndoBringsThemBack) {
    Play({"e4", "e5", "Nf3", "Nc6"});
    ASSERT_TRUE(editor.StepTo(2));
    EXPECT_EQ(Kept(), "e4 e5| Nf3 Nc6");
    Play({"d4"});
    EXPECT_EQ(Kept(), "e4 e5 d4|");
    editor.Undo();
    EXPECT_EQ(Kept(), "e4 e5| Nf3 Nc6");
    EXPECT_EQ(ShownFen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    editor.Redo();
    EXPECT_EQ(Kept(), "e4 e5 d4|");
    // The next move kept, played again, only steps forward.
    editor.Undo();
    Play({"Nf3"});
    EXPECT_EQ(Kept(), "e4 e5 Nf3| Nc6");
}

TEST_F(EditorGameTest, StepsAreNoUndoStepsAndAnEditAfterThemIsOne) {
    Play({"e4", "e5", "Nf3"});
    const std::size_t steps = editor.History().UndoSteps();
    ASSERT_TRUE(editor.StepTo(0));
    EXPECT_EQ(ShownFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_FALSE(editor.LastMove().has_value());
    ASSERT_TRUE(editor.StepTo(1));
    ASSERT_TRUE(editor.LastMove().has_value());
    EXPECT_EQ(editor.LastMove()->mail, "1. e4 (5254)");
    EXPECT_EQ(editor.History().UndoSteps(), steps);
    EXPECT_TRUE(rec.changes.back().game);
    EXPECT_NE(rec.changes.back().squares, 0u);
    // Where it cannot go, nothing changes.
    EXPECT_FALSE(editor.StepTo(1));
    EXPECT_FALSE(editor.StepTo(4));
    EXPECT_FALSE(editor.StepTo(-1));

    editor.Clear(); // an edit after stepping: one step, undone to the position stepped to
    EXPECT_EQ(Kept(), "|");
    editor.Undo();
    EXPECT_EQ(Kept(), "e4| e5 Nf3");
    EXPECT_EQ(ShownFen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    editor.Undo(); // the step before: the position before Nf3, with its game
    EXPECT_EQ(Kept(), "e4 e5|");
}

TEST_F(EditorGameTest, NoStepWhileAPieceIsDragged) {
    Play({"e4"});
    editor.PickUp(PcEmpty, Sq("e7"), {});
    EXPECT_FALSE(editor.StepTo(0));
    editor.CancelDrag();
    EXPECT_TRUE(editor.StepTo(0));
}

TEST_F(EditorGameTest, LoadGameIsOneStepAndTagsAreNoStep) {
    Game g;
    for (const char* uci : {"d2d4", "g8f6"}) {
        const PositionSnapshot& at = g.Current();
        ASSERT_TRUE(g.Play(test::Find(MakeChessPos(at.brd, at.pnl), uci)));
    }
    g.SetTag("White", "Taro");
    editor.LoadGame(g);
    EXPECT_EQ(Kept(), "d4 Nf6|");
    EXPECT_EQ(editor.KeptGame().Tag("White"), "Taro");
    EXPECT_EQ(ShownFen(), "rnbqkb1r/pppppppp/5n2/8/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 2");
    EXPECT_EQ(editor.LastMove()->mail, "1... Nf6 (7866)");
    EXPECT_EQ(editor.History().UndoSteps(), 1u);

    rec.changes.clear();
    editor.SetGameTag("Black", "Hanako");
    EXPECT_EQ(editor.KeptGame().Tag("Black"), "Hanako");
    EXPECT_EQ(editor.History().UndoSteps(), 1u);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_TRUE(rec.changes[0].game);
    EXPECT_FALSE(rec.changes[0].history);

    editor.Undo();
    EXPECT_EQ(Kept(), "|");
    editor.Redo();
    EXPECT_EQ(editor.KeptGame().Tag("Black"), "Hanako");
    // A game loaded at the position shown is a step too: undo brings back the one before.
    editor.StepTo(0);
    Game fresh;
    editor.LoadGame(fresh);
    EXPECT_EQ(Kept(), "|");
    editor.Undo();
    EXPECT_EQ(Kept(), "|d4 Nf6");
}

TEST_F(EditorGameTest, ResetHistoryKeepsTheGame) {
    Play({"e4", "c5"});
    editor.ResetHistory();
    EXPECT_EQ(Kept(), "e4 c5|");
    EXPECT_EQ(editor.LastMove()->mail, "1... c5 (3735)");
    EXPECT_FALSE(editor.History().CanUndo());
}

// --- Pastes ---

struct PasteCase {
    const char* what;
    const char* text;
    PasteOutcome outcome;
    const char* fen;  // the position shown after it
    const char* kept; // as Kept() gives it
};

TEST_F(EditorGameTest, PastedTexts) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const PasteCase cases[] = {
        {"a game drawn, its result no placement",
         "[Event \"Mail\"]\n[Result \"1/2-1/2\"]\n\n1. e4 e5 2. Nf3 1/2-1/2\n",
         PasteOutcome::GameRead, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
         "e4 e5 Nf3|"},
        {"a date with slashes in a tag", "[Date \"2024/01/01\"]\n\n1.d4 d5 *",
         PasteOutcome::GameRead, "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6 0 2",
         "d4 d5|"},
        {"moves without tags", "my reply: 1. e4 c5 {Sicilian}", PasteOutcome::GameRead,
         "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2", "e4 c5|"},
        {"a game with a FEN tag, at its start",
         "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30\"]\n\n30. e4 Kd7 *",
         PasteOutcome::Applied, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 30", "|e4 Kd7"},
        {"a date and no game: the 64-squares message", "2024/01/01 no game",
         PasteOutcome::Not64Squares, start, "|"},
        {"a FEN tag that is no placement", "[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *",
         PasteOutcome::Not64Squares, start, "|"},
        {"tags and no move", "[Date \"2024/01/01\"]\n[Result \"*\"]\n", PasteOutcome::Not64Squares,
         start, "|"},
        {"a first move that cannot be played", "[Event \"Mail\"]\n\n1. Ke2 e5 *",
         PasteOutcome::Nothing, start, "|"},
        {"a move number with no move", "1. Introduction", PasteOutcome::Nothing, start, "|"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        editor.Reset();
        EXPECT_EQ(editor.Paste(c.text, td), c.outcome);
        EXPECT_EQ(ShownFen(), c.fen);
        EXPECT_EQ(Kept(), c.kept);
    }
}

TEST_F(EditorGameTest, APastedGameIsOneStepAndItsNoticeSaysWhatTheTextHeld) {
    PasteNotes notes;
    const std::string& notice = notes.game;
    EXPECT_EQ(editor.Paste("[White \"A\"]\n\n1. e4 e5 *\n\n[White \"B\"]\n\n1. d4 *\n", td, nullptr,
                           &notes),
              PasteOutcome::GameRead);
    EXPECT_EQ(notice,
              "\x8A\xFB\x95\x88\x82\xAA"
              "2\x8B\xC7\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB5\x82\xBD"
              "\x81\x42\x8D\xC5\x8F\x89\x82\xCC\x8A\xFB\x95\x88\x82\xF0\x93\xC7\x82\xDD"
              "\x82\xDC\x82\xB5\x82\xBD"); // 棋譜が2局見つかりました。最初の棋譜を読みました
    EXPECT_EQ(Kept(), "e4 e5|");
    EXPECT_EQ(editor.KeptGame().Tag("White"), "A");
    EXPECT_EQ(editor.History().UndoSteps(), 1u);
    EXPECT_EQ(editor.LastMove()->mail, "1... e5 (5755)");

    // An illegal move stops the reading: the moves before it are kept, the notice
    // names the move and its number.
    EXPECT_EQ(editor.Paste("1. e4 e5 2. Ke3 Nc6 *", td, nullptr, &notes), PasteOutcome::GameRead);
    EXPECT_EQ(Kept(), "e4 e5|");
    EXPECT_NE(notice.find("2. Ke3"), std::string::npos) << notice;
    EXPECT_NE(notice.find("3\x8E\xE8\x96\xDA"), std::string::npos) << notice; // 3手目

    // A first move that cannot be played: nothing changes, the notice says why.
    EXPECT_EQ(editor.Paste("[Event \"Mail\"]\n\n1. Ke2 *", td, nullptr, &notes),
              PasteOutcome::Nothing);
    EXPECT_EQ(Kept(), "e4 e5|");
    EXPECT_NE(notice.find("1. Ke2"), std::string::npos) << notice;

    editor.Undo();
    EXPECT_EQ(editor.KeptGame().Tag("White"), "A");
    // A FEN paste says nothing.
    editor.Paste("8/8/8/4k3/8/8/8/4K3 w - - 0 1", td, nullptr, &notes);
    EXPECT_EQ(notice, "");
}

} // namespace
} // namespace kivo
