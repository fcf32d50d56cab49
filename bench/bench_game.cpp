// Games: reading a 300-move game with comments and variations and stepping
// through it; the first game of a 10 MB text of thousands of games (the reader
// does not look at the rest); 100 MB texts read in time linear in the text and
// with a bounded peak of memory.
#include "bench/benchtext.h"
#include "game/game.h"
#include "game/pgn.h"
#include "moves/chessrules.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace kivo;

// A game of `plies` moves chosen by a seeded generator among the legal ones
// (captures first, so the game stays a game), with a comment after every move,
// a NAG after every third and a two-level variation every tenth.
std::string GameText(int plies) {
    Game g;
    std::uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    while (g.Plies() < plies) {
        MoveList legal;
        GenLegalMoves(MakeChessPos(g.Current().brd, g.Current().pnl), legal);
        if (legal.size == 0) {
            g.GoTo(g.Index() - 2); // a mate or a stalemate: take two moves back
            g.Truncate();
            continue;
        }
        g.Play(legal.moves[rnd() % static_cast<std::uint32_t>(legal.size)]);
    }
    std::string text = "[Event \"Bench\"]\n[Site \"?\"]\n[Date \"2024.01.01\"]\n[Round \"1\"]\n"
                       "[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n";
    for (int i = 0; i < g.Plies(); ++i) {
        text += g.NumberedMove(i) + " {a comment on the move, as annotators write them}";
        if (i % 3 == 0) text += " $1";
        if (i % 10 == 9)
            text += " (" + g.NumberedMove(i) + " {other} (" + g.NumberedMove(i) + " $2) " +
                    g.NumberedMove(i) + ")";
        text += i % 6 == 5 ? "\n" : " ";
    }
    return text + "*\n";
}

std::string Corpus() {
    std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/tests/game/data/games.pgn", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_ReadAndStep300(benchmark::State& state) {
    const std::string text = GameText(300);
    for (auto _ : state) {
        PgnReadResult r = ReadPgnGame(text);
        Game& g = r.game;
        while (g.Previous()) benchmark::DoNotOptimize(g.Current());
        while (g.Next()) benchmark::DoNotOptimize(g.Current());
        benchmark::DoNotOptimize(GameStatusText(g));
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_ReadAndStep300)->Unit(benchmark::kMicrosecond);

void BM_Read300(benchmark::State& state) {
    const std::string text = GameText(300);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPgnGame(text));
}
BENCHMARK(BM_Read300)->Unit(benchmark::kMicrosecond);

// One step back from the end of the game: a replay from the start.
void BM_StepBack300(benchmark::State& state) {
    Game g = ReadPgnGame(GameText(300)).game;
    for (auto _ : state) {
        g.Previous();
        benchmark::DoNotOptimize(g.Current());
        g.Next();
    }
}
BENCHMARK(BM_StepBack300)->Unit(benchmark::kMicrosecond);

void BM_WritePgn300(benchmark::State& state) {
    const Game g = ReadPgnGame(GameText(300)).game;
    for (auto _ : state) benchmark::DoNotOptimize(WritePgn(g));
}
BENCHMARK(BM_WritePgn300)->Unit(benchmark::kMicrosecond);

void BM_FirstOf10MB(benchmark::State& state) {
    const std::string one = Corpus();
    std::string text;
    while (text.size() < (std::size_t{10} << 20)) text += one + "\n";
    int games = 0;
    for (auto _ : state) {
        const PgnReadResult r = ReadPgnGame(text);
        games = r.gamesFound;
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(std::to_string(text.size() >> 20) + " MB, " + std::to_string(games) +
                   " games counted (cap)");
}
BENCHMARK(BM_FirstOf10MB)->Unit(benchmark::kMicrosecond);

enum Shape { NoGame, OneComment, Variations, KnightMoves, ShapeCount };
const char* const kShapeNames[] = {"prose, no game", "one comment", "nested variations",
                                   "knight moves"};

std::string Text(Shape shape, std::size_t bytes) {
    std::string s;
    s.reserve(bytes + 64);
    switch (shape) {
    case NoGame:
        while (s.size() < bytes) s += "Dear friend, the 1.5 times faster [draft] text of 2024.\n";
        break;
    case OneComment:
        s = "[Event \"x\"]\n1. e4 {";
        s.append(bytes, 'c');
        break;
    case Variations:
        s = "1. e4 ";
        s.append(bytes / 2, '(');
        s.append(bytes / 2, ')');
        break;
    case KnightMoves:
        s = "1. ";
        while (s.size() < bytes) s += "Nf3 Nf6 Ng1 Ng8 ";
        break;
    default:
        break;
    }
    return s;
}

void BM_Read100MB(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const std::string text = Text(shape, std::size_t{100} << 20);
    state.SetLabel(kShapeNames[shape]);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPgnGame(text));
}
BENCHMARK(BM_Read100MB)
    ->DenseRange(0, ShapeCount - 1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The peak of one reading of a 100 MB text, text included, in a fresh process.
void BM_PeakMemory100MB(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const std::size_t bytes = std::size_t{100} << 20;
    state.SetLabel(kShapeNames[shape]);
    kivo::bench::ReportPeakOfFreshProcess(state, bytes, [&] {
        const std::string text = Text(shape, bytes);
        PgnReadResult r = ReadPgnGame(text);
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(BM_PeakMemory100MB)
    ->DenseRange(0, ShapeCount - 1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
