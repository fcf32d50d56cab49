// The status line's work: the position check that runs after every change (next
// to the drop it follows, see bench_drag), the widened FEN search on texts of 1,
// 10 and 100 MB with the FEN at the end, and the reading of a text diagram
// pasted back.
#include "app/textdiagfile.h"
#include "bytetext/cp932.h"
#include "fen/fenfind.h"
#include "position/poscheck.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiacopy.h"
#include "textdiag/txtdiaread.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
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

const std::string kFen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// A mail of about `bytes`: a date first (where the plain reading stops with the
// 64-squares message), then mixed Japanese and ASCII text without "/", and the
// FEN at the very end. Built once per size.
const std::string& MailWithDate(std::size_t bytes) {
    static std::map<std::size_t, std::string> cache;
    auto [it, fresh] = cache.try_emplace(bytes);
    if (!fresh) return it->second;
    const std::string unit = Sj("通信チェスの第12局、白は e4 で始めました。") +
                             " Game 12: 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 (Ruy Lopez) " +
                             Sj("黒の応手に注目。\r\n");
    std::string& text = it->second;
    text = Sj("2026/05/01 の手紙\r\n");
    text.reserve(bytes + 256);
    while (text.size() + unit.size() < bytes) text += unit;
    text += Sj("最終局面は ") + kFen + Sj(" です。");
    return text;
}

// The whole paste: the plain reading fails at the date, the search finds the FEN.
void BM_ReadFENWide(benchmark::State& state) {
    const std::string& text = MailWithDate(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        FenReadResult r = ReadFENWide(text);
        if (r.outcome != FenReadResult::Outcome::Applied || r.fieldsApplied != 6) std::abort();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFENWide)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A reply mail of about `bytes`: quoted text, then the quoted diagram of the
// shipped template (no FEN line) for the middle-game position.
std::string QuotedDiagramMail(const TextDiag& td, std::size_t bytes) {
    const std::string unit = Sj("> 通信チェスの第12局、白は e4 で始めました。黒の応手に注目。\r\n");
    std::string text;
    while (text.size() + unit.size() < bytes) text += unit;
    for (const std::string& line : MakeTxtDia(td, MiddleGame().brd)) text += "> " + line + "\r\n";
    return text + Sj("> よろしくお願いします。\r\n");
}

// The whole paste of a diagram: the FEN search finds nothing, the diagram is read.
void BM_ReadPasteTxtDia(benchmark::State& state) {
    const TextDiag td = ReadTextDiag(KIVO_SOURCE_DIR "/resources/", "/nonexistent/");
    const std::string text = QuotedDiagramMail(td, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        PasteResult r = ReadPaste(td, text);
        if (r.source != PasteSource::TxtDia || r.read.brd != MiddleGame().brd) std::abort();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadPasteTxtDia)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
