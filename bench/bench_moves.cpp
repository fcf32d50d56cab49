// The moves library: perft on the standard test positions (nodes per second, the
// last level counted in bulk as the size of the legal move list), recognising the
// move after a drop next to the drop rules themselves, reading a typed move, and
// writing SAN.
#include "editor/editor.h"
#include "moves/chessrules.h"
#include "moves/notation.h"
#include "moves/playmove.h"
#include "position/droprules.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kivo;

struct Pos {
    LnrBrdT brd;
    FenPnlState pnl;
};

// Placement, side, castling letters and en-passant text of a FEN.
Pos Make(std::string_view placement, bool black, std::string_view cstl, std::string_view ep) {
    Pos p;
    InitBoard(p.brd);
    ClearBoard(p.brd);
    int k = 0;
    for (char c : placement) {
        if (c >= '1' && c <= '8') {
            k += c - '0';
        } else if (c != '/') {
            p.brd[static_cast<std::size_t>(SqrOf(k % 8, 7 - k / 8))] =
                static_cast<PieceCode>(PcLetters.find(c));
            ++k;
        }
    }
    InitSettings(p.pnl);
    if (black) SetSideToMove(p.pnl, Side::Black);
    p.pnl.ChBoxCstlWtK = cstl.find('K') != std::string_view::npos;
    p.pnl.ChBoxCstlWtQ = cstl.find('Q') != std::string_view::npos;
    p.pnl.ChBoxCstlBkK = cstl.find('k') != std::string_view::npos;
    p.pnl.ChBoxCstlBkQ = cstl.find('q') != std::string_view::npos;
    p.pnl.EdEnPssnTgt = std::string(ep);
    return p;
}

const Pos Standard[] = {
    Make("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false, "KQkq", "-"),
    Make("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", false, "KQkq", "-"),
    Make("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", false, "-", "-"),
    Make("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1", false, "kq", "-"),
    Make("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R", false, "KQ", "-"),
    Make("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1", false, "-", "-"),
};

// perft(position index, depth); the counter is leaf nodes per second.
void BM_Perft(benchmark::State& state) {
    const Pos& pos = Standard[state.range(0)];
    const ChessPos p = MakeChessPos(pos.brd, pos.pnl);
    const int depth = static_cast<int>(state.range(1));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const std::uint64_t n = Perft(p, depth);
        benchmark::DoNotOptimize(n);
        nodes += n;
    }
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Perft)
    ->ArgNames({"pos", "depth"})
    ->Args({0, 5})
    ->Args({1, 4})
    ->Args({2, 6})
    ->Args({3, 5})
    ->Args({4, 4})
    ->Args({5, 4})
    ->Unit(benchmark::kMillisecond);

// Every legal move of the standard positions as a drag: the board before, the
// piece's square and its destination.
struct DragCase {
    const Pos* pos;
    int from, to;
    LnrBrdT after;
};
std::vector<DragCase> DragCases() {
    std::vector<DragCase> v;
    for (const Pos& pos : Standard) {
        MoveList legal;
        GenLegalMoves(MakeChessPos(pos.brd, pos.pnl), legal);
        for (const ChessMove& m : legal) {
            if (m.promo != PcKind::None && m.promo != PcKind::Queen) continue;
            DragCase c{&pos, IndexOfSq64(m.from), IndexOfSq64(m.to), pos.brd};
            FenPnlState s = pos.pnl;
            const PickUpResult up = PickUp(c.after, PcEmpty, c.from, {});
            ApplyDrop(c.after, s, up.pc, c.from, c.to);
            v.push_back(c);
        }
    }
    return v;
}

// The drop rules of one drag (press and release), on copies of the board and
// settings: the model's share of a drop, far below the window's whole drop
// (bench_drag's BM_Drop, which also draws the board).
void BM_DropRules(benchmark::State& state) {
    const auto cases = DragCases();
    std::size_t i = 0;
    for (auto _ : state) {
        const DragCase& c = cases[i++ % cases.size()];
        LnrBrdT brd = c.pos->brd;
        FenPnlState s = c.pos->pnl;
        const PickUpResult up = PickUp(brd, PcEmpty, c.from, {});
        benchmark::DoNotOptimize(ApplyDrop(brd, s, up.pc, c.from, c.to));
        benchmark::DoNotOptimize(brd);
    }
}
BENCHMARK(BM_DropRules);

// Recognising the move after each of those drops.
void BM_RecogniseAfterDrop(benchmark::State& state) {
    const auto cases = DragCases();
    std::size_t i = 0;
    for (auto _ : state) {
        const DragCase& c = cases[i++ % cases.size()];
        benchmark::DoNotOptimize(RecogniseMove(c.pos->brd, c.pos->pnl, c.after));
    }
}
BENCHMARK(BM_RecogniseAfterDrop);

// A drop that is no move (a piece from the box): only the comparison of the
// boards.
void BM_RecogniseNonMove(benchmark::State& state) {
    const Pos& pos = Standard[1];
    LnrBrdT after = pos.brd;
    after[static_cast<std::size_t>(SqrName2Index("d4"))] = WtQueen;
    for (auto _ : state) benchmark::DoNotOptimize(RecogniseMove(pos.brd, pos.pnl, after));
}
BENCHMARK(BM_RecogniseNonMove);

// A whole drag in the editor core (press and release, the history step): range 0
// a piece from the box to an empty square, no move; 1 the knights out and back
// from the initial position, each drop a move recognised with its SAN and mail
// form. The difference is what recognition adds to a drop in the editor.
void BM_EditorDrag(benchmark::State& state) {
    Editor editor;
    const bool moves = state.range(0) == 1;
    const int path[][2] = {{SqrName2Index("g1"), SqrName2Index("f3")},
                           {SqrName2Index("g8"), SqrName2Index("f6")},
                           {SqrName2Index("f3"), SqrName2Index("g1")},
                           {SqrName2Index("f6"), SqrName2Index("g8")}};
    const int d4 = SqrName2Index("d4");
    int i = 0;
    for (auto _ : state) {
        if (moves) {
            editor.PickUp(PcEmpty, path[i % 4][0], {});
            editor.Drop(path[i % 4][1]);
        } else {
            editor.PickUp((i & 1) ? BkKnight : WtKnight, -1, {});
            editor.Drop(d4);
        }
        ++i;
    }
    if (moves != editor.LastMove().has_value()) state.SkipWithError("recognised wrongly");
}
BENCHMARK(BM_EditorDrag)->Arg(0)->Arg(1);

// Reading a typed move in Kiwipete, in the forms people use.
void BM_ReadMove(benchmark::State& state) {
    static const std::string texts[] = {
        "Bxa6",
        "23...Nxf7+",
        "5254",
        "\x82\x6D\x82\x85\x82\x58\x82\x86\x82\x56", // Ｎｅ５ｆ７ full width
        "O-O-O",
        "xyz",
        std::string(MoveTextMaxLen + 1, 'e'),
    };
    const std::string& text = texts[state.range(0)];
    const ChessPos p = MakeChessPos(Standard[1].brd, Standard[1].pnl);
    for (auto _ : state) benchmark::DoNotOptimize(ReadMove(p, text));
    state.SetLabel(state.range(0) == 3 ? "full width" : state.range(0) == 6 ? "too long" : text);
}
BENCHMARK(BM_ReadMove)->DenseRange(0, 6);

// SAN of every legal move of Kiwipete, one at a time.
void BM_MoveToSan(benchmark::State& state) {
    const ChessPos p = MakeChessPos(Standard[1].brd, Standard[1].pnl);
    MoveList legal;
    GenLegalMoves(p, legal);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MoveToSan(p, legal.moves[static_cast<std::size_t>(i++ % legal.size)]));
}
BENCHMARK(BM_MoveToSan);

} // namespace

BENCHMARK_MAIN();
