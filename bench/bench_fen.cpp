// FEN paste on large clipboard texts, FEN writing and the text-diagram copy.
#include "app/textdiagfile.h"
#include "bytetext/cp932.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiacopy.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kivo;

const std::string kFen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// About `bytes` of mixed Japanese and ASCII text with no "/" in it, then a
// sentence holding the FEN. Built once per size.
const std::string& ClipboardText(std::size_t bytes, bool utf8) {
    static std::map<std::pair<std::size_t, bool>, std::string> cache;
    auto [it, fresh] = cache.try_emplace({bytes, utf8});
    if (!fresh) return it->second;
    const std::string jp1 = "通信チェスの第12局、白は e4 で始めました。";
    const std::string ascii = " Game 12: 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 (Ruy Lopez) ";
    const std::string jp2 = "黒の応手に注目。\r\n";
    std::string unit = jp1 + ascii + jp2;
    if (!utf8) unit = Sj(unit);
    std::string& text = it->second;
    text.reserve(bytes + 256);
    while (text.size() + unit.size() < bytes) text += unit;
    const std::string tail = "最終局面は [FEN \"" + kFen + "\"] です。";
    text += utf8 ? tail : Sj(tail);
    return text;
}

void BM_ReadFEN(benchmark::State& state) {
    const std::string& text = ClipboardText(static_cast<std::size_t>(state.range(0)), false);
    for (auto _ : state) {
        FenReadResult r = ReadFEN(text);
        if (r.outcome != FenReadResult::Outcome::Applied || r.fieldsApplied != 6) std::abort();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFEN)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(100 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The whole paste of a UTF-8 clipboard text: conversion to code page 932, then
// the reader.
void BM_PasteFromUtf8(benchmark::State& state) {
    const std::string& text = ClipboardText(static_cast<std::size_t>(state.range(0)), true);
    for (auto _ : state) {
        FenReadResult r = ReadFEN(Utf8ToCp932(text));
        if (r.outcome != FenReadResult::Outcome::Applied) std::abort();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PasteFromUtf8)->Arg(100 << 20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FEN2Buff(benchmark::State& state) {
    LnrBrdT brd{};
    InitBoard(brd);
    FenPnlState pnl;
    InitSettings(pnl);
    for (auto _ : state) benchmark::DoNotOptimize(FEN2Buff(brd, pnl, "[FEN \"", "\"]"));
}
BENCHMARK(BM_FEN2Buff);

// The FEN corpus (tests/data/random_games.fen): positions of randomly played games,
// one FEN a line, made by tests/data/make.mjs. bench/bench_chessjs.mjs
// measures chess.js over the same file.
const std::vector<std::string>& Corpus() {
    static const std::vector<std::string> fens = [] {
        std::vector<std::string> v;
        std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/tests/data/random_games.fen",
                         std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) v.push_back(line);
        if (v.empty()) std::abort();
        return v;
    }();
    return fens;
}

void SetPerFen(benchmark::State& state) {
    const auto n = static_cast<std::int64_t>(Corpus().size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
    state.counters["ns_per_FEN"] = benchmark::Counter(
        static_cast<double>(state.iterations() * n),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// ReadFEN then FEN2Buff of every corpus FEN: what chess.js load() plus fen() does.
void BM_ReadWriteCorpus(benchmark::State& state) {
    const std::vector<std::string>& fens = Corpus();
    std::string out;
    for (auto _ : state) {
        for (const std::string& fen : fens) {
            FenReadResult r = ReadFEN(fen);
            FEN2Buff(r.brd, r.pnl, {}, {}, out); // as the window rebuilds its FEN buffer
            benchmark::DoNotOptimize(out);
        }
    }
    SetPerFen(state);
}
BENCHMARK(BM_ReadWriteCorpus);

void BM_ReadCorpus(benchmark::State& state) {
    const std::vector<std::string>& fens = Corpus();
    for (auto _ : state) {
        for (const std::string& fen : fens) {
            FenReadResult r = ReadFEN(fen);
            benchmark::DoNotOptimize(r);
        }
    }
    SetPerFen(state);
}
BENCHMARK(BM_ReadCorpus);

void BM_WriteCorpus(benchmark::State& state) {
    std::vector<FenReadResult> read;
    for (const std::string& fen : Corpus()) read.push_back(ReadFEN(fen));
    std::string out;
    for (auto _ : state) {
        for (const FenReadResult& r : read) {
            FEN2Buff(r.brd, r.pnl, {}, {}, out);
            benchmark::DoNotOptimize(out);
        }
    }
    SetPerFen(state);
}
BENCHMARK(BM_WriteCorpus);

// One text-diagram copy with the shipped template: the diagram, the counts line
// and the FEN line, as the clipboard gets them.
void BM_TextDiagramCopy(benchmark::State& state) {
    const TextDiag td =
        ReadTextDiag(std::string(KIVO_SOURCE_DIR) + "/resources/", "/nonexistent-kivo-folder/");
    LnrBrdT brd{};
    InitBoard(brd);
    FenPnlState pnl;
    InitSettings(pnl);
    for (auto _ : state) {
        const std::vector<std::string> work = MakeTxtDia(td, brd);
        benchmark::DoNotOptimize(
            TxtDiaText(work, true, td, "16", "16", FEN2Buff(brd, pnl, td.BefFEN, td.AftFEN)));
    }
}
BENCHMARK(BM_TextDiagramCopy);

} // namespace

BENCHMARK_MAIN();
