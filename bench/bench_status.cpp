// The status line's work: the position check that runs after every change (next
// to the drop it follows, see bench_drag), the widened FEN search on large texts
// with the FEN at the end, and the reading of a text diagram pasted back.
#include "position/poscheck.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kivo;

struct Position {
    LnrBrdT brd{};
    FenPnlState pnl;
};

// A middle-game position with every kind of piece and the usual settings.
Position MiddleGame() {
    Position p;
    InitBoard(p.brd);
    InitSettings(p.pnl);
    // 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7
    auto move = [&](const char* from, const char* to) {
        p.brd[SqrName2Index(to)] = p.brd[SqrName2Index(from)];
        p.brd[SqrName2Index(from)] = PcEmpty;
    };
    move("e2", "e4"), move("e7", "e5"), move("g1", "f3"), move("b8", "c6"), move("f1", "a4");
    move("a7", "a6"), move("g8", "f6"), move("e1", "g1"), move("h1", "f1"), move("f8", "e7");
    p.pnl.ChBoxCstlWtK = p.pnl.ChBoxCstlWtQ = false;
    p.pnl.RBtnWtToMove = false, p.pnl.RBtnBkToMove = false; // neither: one warning
    p.pnl.EdHalfMove = "3";
    p.pnl.Ed1stMoveNum = "6";
    return p;
}

void BM_CheckPositionInitial(benchmark::State& state) {
    Position p;
    InitBoard(p.brd);
    InitSettings(p.pnl);
    for (auto _ : state) {
        std::vector<PosWarning> w = CheckPosition(p.brd, p.pnl);
        if (!w.empty()) std::abort();
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_CheckPositionInitial)->Unit(benchmark::kNanosecond);

void BM_CheckPositionMiddleGame(benchmark::State& state) {
    const Position p = MiddleGame();
    for (auto _ : state) {
        std::vector<PosWarning> w = CheckPosition(p.brd, p.pnl);
        if (w.size() != 1) std::abort();
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_CheckPositionMiddleGame)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
