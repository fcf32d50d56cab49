// The game record: stepping, edits at an earlier move, the status line's text,
// and the moves kept across a restart.
#include "bytetext/cp932.h"
#include "game/game.h"
#include "game/keptgame.h"
#include "game/pgn.h"
#include "moves/notation.h"
#include "moves/playmove.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivo {
namespace {

ChessMove Mv(const Game& g, const char* text) {
    const MoveReadResult r = ReadMove(MakeChessPos(g.Current().brd, g.Current().pnl), text);
    EXPECT_TRUE(r.ok) << text;
    return r.move;
}

Game Played(std::initializer_list<const char*> moves) {
    Game g;
    for (const char* m : moves) EXPECT_TRUE(g.Play(Mv(g, m))) << m;
    return g;
}

TEST(Game, StepsThroughTheMovesByReplaying) {
    Game g = Played({"e4", "e5", "Nf3", "Nc6"});
    EXPECT_EQ(g.Index(), 4);
    EXPECT_FALSE(g.Next());
    EXPECT_TRUE(g.Previous());
    EXPECT_EQ(g.Index(), 3);
    EXPECT_EQ(g.Current(), g.PositionAt(3));
    EXPECT_EQ(g.Current().brd[SqrOf(5, 2)], WtKnight);
    EXPECT_TRUE(g.Current().pnl.RBtnBkToMove);
    EXPECT_EQ(g.Current().pnl.Ed1stMoveNum, "2");
    EXPECT_TRUE(g.First());
    EXPECT_FALSE(g.Previous());
    EXPECT_EQ(g.Current().brd, IniLnrBrd);
    EXPECT_TRUE(g.Last());
    EXPECT_EQ(g.Current(), g.PositionAt(4));
    EXPECT_FALSE(g.GoTo(5));
    EXPECT_FALSE(g.GoTo(-1));
    EXPECT_EQ(g.Index(), 4);
}

TEST(Game, AMoveAtAnEarlierIndexDropsTheTailAndASnapshotKeepsIt) {
    Game g = Played({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    g.GoTo(2);
    const Game before = g; // what an undo step keeps
    // The same move as the one kept only steps forward.
    EXPECT_TRUE(g.Play(Mv(g, "Nf3")));
    EXPECT_EQ(g.Plies(), 5);
    EXPECT_EQ(g.Index(), 3);
    g.GoTo(2);
    EXPECT_TRUE(g.Play(Mv(g, "Bc4")));
    EXPECT_EQ(g.Plies(), 3);
    EXPECT_EQ(g.Moves().back().san, "Bc4");
    g = before;
    EXPECT_EQ(g.Plies(), 5);
    EXPECT_EQ(g.Index(), 2);
    g.Truncate();
    EXPECT_EQ(g.Plies(), 2);
    EXPECT_EQ(g.Index(), 2);
}

// Every position on the way back through a long game, also after an edit in the
// middle, is the one a replay of the moves from the start gives.
TEST(Game, StepsBackThroughALongGameToTheReplayedPositions) {
    Game g;
    const char* cycle[] = {"Nf3", "Nf6", "Nc3", "Nc6", "Ng1", "Ng8", "Nb1", "Nb8"};
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(g.Play(Mv(g, cycle[i % 8])));
    g.GoTo(77);
    g.Truncate();
    ASSERT_TRUE(g.Play(Mv(g, "e5")));
    const char* queenSide[] = {"Nb1", "Nb8", "Nc3", "Nc6"};
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(g.Play(Mv(g, queenSide[i % 4])));
    std::vector<PositionSnapshot> replay(1, PositionSnapshot{IniLnrBrd, FenPnlState{}});
    for (const GameMove& m : g.Moves()) {
        PositionSnapshot p = replay.back();
        PlayMove(p.brd, p.pnl, m.move);
        replay.push_back(p);
    }
    ASSERT_EQ(g.Plies(), 118);
    ASSERT_EQ(g.Index(), 118);
    do {
        ASSERT_EQ(g.Current(), replay[static_cast<std::size_t>(g.Index())]) << g.Index();
    } while (g.Previous());
    EXPECT_EQ(g.Index(), 0);
}

TEST(Game, RefusesAMoveThatIsNotLegal) {
    Game g = Played({"e4"});
    ChessMove m;
    m.from = 12; // e2, empty now
    m.to = 20;
    m.kind = PcKind::Pawn;
    EXPECT_FALSE(g.Play(m));
    EXPECT_EQ(g.Plies(), 1);
}

TEST(Game, StatusText) {
    // A correspondence game from move 23, Black to move.
    const PgnReadResult r = ReadPgnGame(
        "[FEN \"r3k3/8/8/8/4N3/8/8/4K3 b - - 0 23\"]\n23... Ra4 24. Nc3 Re4+ 25. Nxe4 Kd7 *");
    ASSERT_FALSE(r.stopped) << Cp932ToUtf8(r.message);
    Game g = r.game;
    const struct {
        int index;
        const char* text;
    } cases[] = {
        {0, "開始局面, 0手目 / 5手"},   {1, "23... Ra4, 1手目 / 5手"}, {2, "24. Nc3, 2手目 / 5手"},
        {3, "24... Re4+, 3手目 / 5手"}, {5, "25... Kd7, 5手目 / 5手"},
    };
    for (const auto& c : cases) {
        g.GoTo(c.index);
        EXPECT_EQ(Cp932ToUtf8(GameStatusText(g)), c.text);
    }
    EXPECT_EQ(GameStatusText(Game()), "");
}

TEST(KeptGame, SurvivesARestartWhenItLeadsToTheRestoredPosition) {
    Game g = Played({"d4", "d5", "c4", "e6", "Nc3"});
    g.SetTag("White", "Taro");
    g.GoTo(4);
    const std::string file = KeptGameText(g);
    EXPECT_TRUE(file.starts_with("% kivo index 4\r\n[Event \"?\"]\r\n"));
    const PositionSnapshot shown = g.Current();

    const Game back = RestoreKeptGame(file, shown.brd, shown.pnl);
    EXPECT_EQ(back.Moves(), g.Moves());
    EXPECT_EQ(back.Index(), 4);
    EXPECT_EQ(back.Tag("White"), "Taro");

    // The restored position is another one: the moves are dropped.
    const PositionSnapshot other = g.PositionAt(5);
    const Game dropped = RestoreKeptGame(file, other.brd, other.pnl);
    EXPECT_EQ(dropped.Plies(), 0);
    EXPECT_EQ(dropped.StartBoard(), other.brd);
    // The same placement with the other side to move is another position too.
    FenPnlState side = shown.pnl;
    SetSideToMove(side, Side::Black);
    EXPECT_EQ(RestoreKeptGame(file, shown.brd, side).Plies(), 0);
    // A file that is missing, damaged or foreign keeps nothing and breaks nothing.
    for (const std::string& text : {std::string(), std::string("garbage"), file.substr(0, 40),
                                    std::string("% kivo index 99\r\n1. d4 d5 *")}) {
        const Game none = RestoreKeptGame(text, shown.brd, shown.pnl);
        EXPECT_EQ(none.Plies(), 0);
        EXPECT_EQ(none.Current().brd, shown.brd);
    }
}

} // namespace
} // namespace kivo
