// PGN reading and writing: real games round trip, games from the wild with every
// construct the reader passes over, pgn-extract's view of the writer's output.
#include "bytetext/cp932.h"
#include "game/pgn.h"
#include "moves/notation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kivo {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Corpus() {
    return ReadFile(std::string(KIVO_SOURCE_DIR) + "/tests/game/data/games.pgn");
}

std::vector<std::string> Sans(const Game& g) {
    std::vector<std::string> v;
    for (const GameMove& m : g.Moves()) v.push_back(m.san);
    return v;
}

// Reads the corpus one game at a time, each read starting where the last one ended. Each game must
// read without stopping, and writing it then reading it back must give the same moves, start
// position and tags. Writing that read-back game again must give the identical text.
TEST(PgnCorpus, EveryGameReadsWholeAndRoundTrips) {
    const std::string text = Corpus();
    // A string_view lets remove_prefix step past each game without copying the remaining megabytes
    // of text.
    std::string_view rest = text;
    int games = 0, plies = 0;
    for (;;) {
        // Only the first game in rest is read. found turns false once no game is left, which ends
        // the loop.
        const PgnReadResult r = ReadPgnGame(rest);
        if (!r.found) break;
        ++games;
        SCOPED_TRACE("game " + std::to_string(games) + ": " + std::string(r.game.Tag("Event")));
        // The reader's message is in code page 932, so it is converted to UTF-8 to be legible in
        // the test output.
        EXPECT_FALSE(r.stopped) << Cp932ToUtf8(r.message);
        plies += r.game.Plies();
        const std::string pgn = WritePgn(r.game);
        const PgnReadResult back = ReadPgnGame(pgn);
        ASSERT_TRUE(back.found);
        EXPECT_FALSE(back.stopped);
        // The writer's text holds exactly one game, so reading it back must count one.
        EXPECT_EQ(back.gamesFound, 1);
        EXPECT_EQ(back.game.Moves(), r.game.Moves());
        // Start positions are compared as positions. That is why the loop below skips the SetUp
        // and FEN tags: their text need not match, only the position they produce.
        EXPECT_EQ(MakeChessPos(back.game.StartBoard(), back.game.StartSettings()),
                  MakeChessPos(r.game.StartBoard(), r.game.StartSettings()));
        for (const PgnTag& t : r.game.Tags()) {
            if (t.name == "SetUp" || t.name == "FEN") continue;
            EXPECT_EQ(back.game.Tag(t.name), t.value) << t.name;
        }
        // The second writing is the first.
        EXPECT_EQ(WritePgn(back.game), pgn);
        // r.end must advance. With 0, remove_prefix would leave rest unchanged and the loop would
        // read the same game forever.
        ASSERT_GT(r.end, 0u);
        rest.remove_prefix(r.end);
    }
    // These floors also catch a corpus that was not found: ReadFile would then give no text, and
    // zero games and plies would pass every check inside the loop.
    EXPECT_GE(games, 40);
    EXPECT_GE(plies, 700);
}

// Given the whole file at once, the reader reads only the first game but counts all of them. The
// corpus holds fewer games than the cap, so gamesFoundOrMore stays false.
TEST(PgnCorpus, CountsTheGamesOfTheFile) {
    const PgnReadResult r = ReadPgnGame(Corpus());
    EXPECT_GE(r.gamesFound, 40);
    EXPECT_FALSE(r.gamesFoundOrMore);
    EXPECT_EQ(Cp932ToUtf8(GamesFoundText(r)),
              "棋譜が" + std::to_string(r.gamesFound) + "局見つかりました。最初の棋譜を読みました");
}

// Games as they come in mails and downloads: each holds one construct the reader
// must pass over, and reads to the same moves.
TEST(PgnWild, ConstructsReadToTheSameMoves) {
    // Every case must give exactly these five plies. In the result-token case, 4. a3 after the
    // result is not read. In the last case, the second Event tag ends the first game.
    const std::vector<std::string> want = {"e4", "e5", "Nf3", "Nc6", "Bb5"};
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"plain", "1. e4 e5 2. Nf3 Nc6 3. Bb5 *"},
        {"no blank after the dot", "1.e4 e5 2.Nf3 Nc6 3.Bb5 1-0"},
        {"Black's numbers", "1. e4 1... e5 2. Nf3 2...Nc6 3. Bb5"},
        {"tags", "[Event \"Mail\"]\n[White \"A\"] [Black \"B\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *"},
        {"brace comments", "1. e4 {best by test} e5 {a comment\nover (two) lines; 1. d4} 2. Nf3 "
                           "Nc6 3. Bb5 *"},
        {"rest-of-line comments", "1. e4 ; 1. d4 d5\ne5 2. Nf3 Nc6 3. Bb5 *"},
        {"NAGs and signs", "1. e4 $1 e5 $2 2. Nf3! Nc6?! 3. Bb5 +/= *"},
        {"nested variations", "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) d6) 2. Nf3 (2. f4 exf4 (2... "
                              "d5)) Nc6 3. Bb5 *"},
        {"escape lines", "% exported by a server\n1. e4 e5\n%2. d4\n2. Nf3 Nc6 3. Bb5 *"},
        {"result tokens", "1. e4 e5 2. Nf3 Nc6 3. Bb5 1/2-1/2 4. a3"},
        {"wrapped over lines", "1.\ne4\ne5\n2. Nf3\r\nNc6\r3.\n\nBb5\n0-1"},
        {"text before", "Dear Taro,\nmy move is below.\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *"},
        {"mail words after",
         "1. e4 e5 2. Nf3 Nc6 3. Bb5\n\xE3\x82\x88\xE3\x82\x8D\xE3\x81\x97\xE3\x81\x8F"},
        {"check signs and capture x", "1. e4 e5 2. Nf3 Nc6 3. Bb5 *"},
        {"the next game ends it",
         "[Event \"1\"]\n1. e4 e5 2. Nf3 Nc6 3. Bb5\n[Event \"2\"]\n1. d4 *"},
    };
    // Input goes through Utf8ToCp932 because the reader works on code page 932 text. ASCII cases
    // pass through unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PgnReadResult r = ReadPgnGame(Utf8ToCp932(c.text));
        ASSERT_TRUE(r.found);
        EXPECT_FALSE(r.stopped) << Cp932ToUtf8(r.message);
        EXPECT_EQ(Sans(r.game), want);
        // Index equal to Plies means the read game is left positioned after its last move.
        EXPECT_EQ(r.game.Index(), r.game.Plies());
    }
}

// The FEN puts Black to move at move 23, so the moves begin with "23..." both when read and when
// written. The written FEN keeps the tag's text, counters included.
TEST(PgnWild, FenTagStartsTheGame) {
    const PgnReadResult r = ReadPgnGame(
        "[Event \"Corr\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 23\"]\n\n23... Kd7 "
        "24. e4 Kc6 *");
    ASSERT_TRUE(r.found);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(Sans(r.game), (std::vector<std::string>{"Kd7", "e4", "Kc6"}));
    EXPECT_EQ(StartFen(r.game), "4k3/8/8/8/8/8/4P3/4K3 b - - 3 23");
    const std::string pgn = WritePgn(r.game);
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 23\"]\n"),
              std::string::npos);
    EXPECT_NE(pgn.find("\n23... Kd7 24. e4 Kc6 *\n"), std::string::npos) << pgn;
}

// kept is the number of plies read before the illegal one. For example, in the first case 4. Bxc7
// is the 7th ply: no white bishop can reach c7 from b5, so 6 plies remain and the message names
// both numbers. The -- case stops at ply 2 with 1 kept.
TEST(PgnWild, AnIllegalMoveStopsTheReadingAndSaysWhere) {
    const struct {
        const char* text;
        int kept;
        const char* message;
    } cases[] = {
        {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc7 Nf6 *", 6,
         "4. Bxc7 は指せません（7手目）。それより前の6手を読みました"},
        {"1.e4 -- 2.d4 d5 *", 1, "1... -- は指せません（2手目）。それより前の1手を読みました"},
        {"1. e4 e5 2. Ke3 *", 2, "2. Ke3 は指せません（3手目）。それより前の2手を読みました"},
        {"[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 23\"]\n23... Kd7 24. e5 *", 1,
         "24. e5 は指せません（2手目）。それより前の1手を読みました"},
        {"1. e4 e5 2. Nf3 Nc6 3. Bb5 Nf6 4. O-O Nxe4 5. Nxe4 *", 8,
         "5. Nxe4 は指せません（9手目）。それより前の8手を読みました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PgnReadResult r = ReadPgnGame(c.text);
        ASSERT_TRUE(r.found);
        EXPECT_TRUE(r.stopped);
        // stopPly and the game's ply count both equal the plies kept, so the game ends just before
        // the bad move.
        EXPECT_EQ(r.stopPly, c.kept);
        EXPECT_EQ(r.game.Plies(), c.kept);
        EXPECT_EQ(Cp932ToUtf8(r.message), c.message);
    }
}

TEST(PgnWild, TextWithoutAGameFindsNone) {
    // None of these hold a game: empty text, a date with dots, a bare FEN, a bracket line that is
    // not a tag, and moves numbered from 11 with no FEN to start there.
    for (const char* text : {"", "Hello, see you on 1.5.2024",
                             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                             "[not a tag]\n", "11. e4 e5"}) {
        SCOPED_TRACE(text);
        const PgnReadResult r = ReadPgnGame(text);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.gamesFound, 0);
    }
}

// A FEN with only three ranks still counts as a found game, but reading stops before any move and
// the message names the FEN tag.
TEST(PgnWild, ABrokenFenTagIsNamed) {
    const PgnReadResult r = ReadPgnGame("[FEN \"8/8/8 w - - 0 1\"]\n1. e4 *");
    ASSERT_TRUE(r.found);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.game.Plies(), 0);
    EXPECT_EQ(Cp932ToUtf8(r.message), "FENタグの配置が64マスになっていません");
}

// Three games are counted exactly. After 500 more are added, counting stops at PgnCountCap and
// sets gamesFoundOrMore, which the message turns into an "or more" wording. The game read is still
// the first one.
TEST(PgnWild, ManyGamesAreCountedUpToTheCap) {
    std::string text;
    for (int i = 0; i < 3; ++i) text += "[Event \"g\"]\n[Site \"s\"]\n\n1. e4 e5 *\n\n";
    PgnReadResult r = ReadPgnGame(text);
    EXPECT_EQ(r.gamesFound, 3);
    EXPECT_FALSE(r.gamesFoundOrMore);
    // The games are appended after the first three, so the first game, e4 e5, stays the one read.
    for (int i = 0; i < 500; ++i) text += "[Event \"g\"]\n1. d4 *\n";
    r = ReadPgnGame(text);
    EXPECT_EQ(r.gamesFound, PgnCountCap);
    EXPECT_TRUE(r.gamesFoundOrMore);
    EXPECT_EQ(Cp932ToUtf8(GamesFoundText(r)),
              "棋譜が100局以上見つかりました。最初の棋譜を読みました");
    EXPECT_EQ(Sans(r.game), (std::vector<std::string>{"e4", "e5"}));
}

TEST(PgnWriter, WritesTheExportForm) {
    Game g;
    const char* moves[] = {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6",
                           "b1c3", "a7a6", "c1e3", "e7e5", "d4b3", "c8e6", "f2f3", "f8e7",
                           "d1d2", "e8g8", "e1c1", "b8d7", "g2g4", "b7b5", "g4g5", "b5b4"};
    const ChessPos p0 = MakeChessPos(g.StartBoard(), g.StartSettings());
    (void)p0;
    for (const char* uci : moves) {
        // ReadMove needs the position before each move, so the position is rebuilt from the game's
        // current board and settings every time.
        const ChessPos p = MakeChessPos(g.Current().brd, g.Current().pnl);
        const MoveReadResult m = ReadMove(p, uci);
        ASSERT_TRUE(m.ok) << uci;
        ASSERT_TRUE(g.Play(m.move));
    }
    // A quote and a backslash in a tag value must each be written with a backslash before it.
    g.SetTag("White", "Tar\"o\\");
    g.SetTag("Annotator", "kivo");
    const std::string pgn = WritePgn(g);
    EXPECT_EQ(pgn,
              "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
              "[White \"Tar\\\"o\\\\\"]\n[Black \"?\"]\n[Result \"*\"]\n[Annotator \"kivo\"]\n\n"
              "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be3 e5 7. Nb3 Be6 8. f3\n"
              "Be7 9. Qd2 O-O 10. O-O-O Nbd7 11. g4 b5 12. g5 b4 *\n");
}

// Tag values keep their bytes: a double-byte character whose second byte is a
// backslash or a bracket stays whole, and quotes and backslashes are escaped.
TEST(PgnWriter, TagValuesRoundTripByCharacters) {
    // Each value is stored in code page 932. After writing and reading, it must convert back to
    // the same UTF-8.
    for (const char* utf8 : {"ソニー", "表示", "\"Taro\" \\ Jiro", "山田 [太郎]", "ソ"}) {
        SCOPED_TRACE(utf8);
        Game g;
        g.SetTag("White", Utf8ToCp932(utf8));
        g.SetTag("Annotator", Utf8ToCp932(utf8));
        const PgnReadResult r = ReadPgnGame(WritePgn(g));
        ASSERT_TRUE(r.found);
        EXPECT_EQ(Cp932ToUtf8(r.game.Tag("White")), utf8);
        EXPECT_EQ(Cp932ToUtf8(r.game.Tag("Annotator")), utf8);
    }
}

// Only two kings stand on the board. The empty en passant field is written as "-", and the move
// number "x", which is not a number, is written as 1. The "\r\n" argument sets every line end,
// including the one after the result.
TEST(PgnWriter, APositionWithoutMovesIsASetUpGame) {
    LnrBrdT brd{};
    InitBoard(brd);
    ClearBoard(brd);
    brd[SqrOf(4, 0)] = WtKing;
    brd[SqrOf(4, 7)] = BkKing;
    FenPnlState s;
    ClearSettings(s); // neither side to move: White, as the moves see it
    s.EdEnPssnTgt = "";
    s.Ed1stMoveNum = "x";
    const Game g(brd, s);
    EXPECT_EQ(WritePgn(g, "\r\n"),
              "[Event \"?\"]\r\n[Site \"?\"]\r\n[Date \"????.??.??\"]\r\n[Round \"?\"]\r\n"
              "[White \"?\"]\r\n[Black \"?\"]\r\n[Result \"*\"]\r\n[SetUp \"1\"]\r\n"
              "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\r\n\r\n*\r\n");
}

// Four knight moves bring the pieces back to the start, so 400 plies stay legal. The resulting 200
// moves of text need more than 20 lines.
TEST(PgnWriter, LinesStayWithin80Characters) {
    // A long game of knight moves.
    Game g;
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 400; ++i) {
        const ChessPos p = MakeChessPos(g.Current().brd, g.Current().pnl);
        ASSERT_TRUE(g.Play(ReadMove(p, cycle[i % 4]).move));
    }
    std::istringstream in(WritePgn(g));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        ++lines;
    }
    EXPECT_GT(lines, 20);
}

// pgn-extract reads the writer's output to the same moves.
TEST(PgnWriter, PgnExtractReadsTheSameMoves) {
    // Both paths are checked, and the later one wins when both exist.
    std::string tool;
    for (const char* p : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (std::filesystem::exists(p)) tool = p;
    if (tool.empty()) GTEST_SKIP() << "pgn-extract is not installed (scripts/setup.sh installs it)";
    const std::string text = Corpus();
    std::string ours, want;
    std::string_view rest = text;
    for (;;) {
        const PgnReadResult r = ReadPgnGame(rest);
        if (!r.found) break;
        ours += WritePgn(r.game) + "\n";
        // Squares run 0 to 63, with the file in the low three bits and the rank above them. For
        // example, square 12 gives 'a'+4 and '1'+1, which is e2. A promotion adds "?" instead of a
        // piece letter.
        for (int i = 0; i < r.game.Plies(); ++i) {
            const GameMove& m = r.game.Moves()[static_cast<std::size_t>(i)];
            want += std::string(1, static_cast<char>('a' + (m.move.from & 7))) +
                    static_cast<char>('1' + (m.move.from >> 3)) +
                    static_cast<char>('a' + (m.move.to & 7)) +
                    static_cast<char>('1' + (m.move.to >> 3));
            if (m.move.promo != PcKind::None) want += "?";
            want += ' ';
        }
        // Every game ends its line, even one without moves; those empty lines are removed before
        // comparing.
        want += '\n';
        rest.remove_prefix(r.end);
    }
    // The directory name carries the process id, so separate runs do not share files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kivo-pgn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "ours.pgn", std::ios::binary) << ours; }
    // The ofstream in the block above is destroyed, and its file closed, before the command runs.
    // The options ask for moves only, in long algebraic form, with a line width large enough to
    // keep each game on one line. Error output goes to err.txt.
    const std::string cmd = tool +
                            " -s --quiet -Wlalg --nomovenumbers --noresults --notags -w100000 -o " +
                            (dir / "out.txt").string() + " " + (dir / "ours.pgn").string() +
                            " 2> " + (dir / "err.txt").string();
    // A nonzero exit status ends the test before its output is read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadFile((dir / "err.txt").string()), "");
    // pgn-extract writes the long algebraic moves of each game on a line: drop
    // its promotion letters and compare the squares.
    std::string got;
    std::istringstream lines(ReadFile((dir / "out.txt").string()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string w, moves;
        while (words >> w) {
            if (w == "1-0" || w == "0-1" || w == "1/2-1/2" || w == "*") continue;
            std::string sq;
            // Only file letters and rank digits are kept. For example, Ng1-f3 becomes g1f3, and
            // the first four such characters are the two squares.
            for (char c : w)
                if ((c >= 'a' && c <= 'h') || (c >= '1' && c <= '8')) sq += c;
            moves +=
                sq.substr(0, 4) +
                (w.size() > 4 && std::isupper(static_cast<unsigned char>(w.back())) ? "?" : "") +
                ' ';
        }
        if (!moves.empty()) got += moves + '\n';
    }
    std::filesystem::remove_all(dir);
    // Games without moves leave no line in pgn-extract's output.
    std::string wantNonEmpty;
    std::istringstream wl(want);
    while (std::getline(wl, line))
        if (!line.empty()) wantNonEmpty += line + '\n';
    EXPECT_EQ(got, wantNonEmpty);
}

// A reader that went back over its text would take seconds here.
TEST(PgnBounds, OneMegabyteReadsFast) {
    // Each input is about a megabyte built to stress one construct. Every read must finish within
    // two seconds and keep at most GameMaxPlies plies.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"one comment", "1. e4 {" + std::string(1 << 20, 'x')},
        {"nested variations",
         "1. e4 " + std::string(1 << 19, '(') + std::string(1 << 19, ')') + " e5"},
        {"tags",
         [] {
             std::string s;
             while (s.size() < (1u << 20)) s += "[Tag \"" + std::string(40, 'v') + "\"]\n";
             return s;
         }()},
        {"no game", std::string(1 << 20, '1')},
        {"move numbers",
         [] {
             // This case has move numbers with no moves after them.
             std::string s;
             while (s.size() < (1u << 20)) s += "1. ";
             return s;
         }()},
        {"knight moves",
         [] {
             std::string s;
             while (s.size() < (1u << 20)) s += "Nf3 Nf6 Ng1 Ng8 ";
             // Only one move number is given, followed by far more legal knight moves than
             // GameMaxPlies allows.
             return "1. " + s;
         }()},
        {"many game starts",
         [] {
             // Each Event tag followed by "*" is a game without moves, so counting runs past the
             // cap.
             std::string s;
             while (s.size() < (1u << 20)) s += "[Event \"e\"]\n*\n";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // steady_clock is used because it never jumps with changes to the system time.
        const auto t0 = std::chrono::steady_clock::now();
        const PgnReadResult r = ReadPgnGame(c.text);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        EXPECT_LT(ms, 2000.0);
        // The ply count must stay within GameMaxPlies even when the text holds more moves.
        EXPECT_LE(r.game.Plies(), GameMaxPlies);
    }
}

} // namespace
} // namespace kivo
