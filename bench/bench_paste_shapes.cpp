// The readers of pasted text on hostile shapes: long runs of ">" (before a
// diagram's frame line and as every line's quote), of "/", of "8/" ranks, of
// blanks, of line ends and of digits, at 1, 10 and 100 MB. Each reader's time per
// byte stays flat from 1 to 100 MB (bytes_per_second): linear. BM_PeakMemory pastes
// each 100 MB shape in a process of its own and reports its peak resident size,
// text included (peak_MiB), and that peak over the text's size (peak_per_text).
#include "bench/benchtext.h"
#include "fen/fenfind.h"
#include "fen/fenreader.h"
#include "platform/fileio.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiacopy.h"
#include "textdiag/txtdiaread.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kivo;

using kivo::bench::ShippedTemplate;

enum Shape {
    FrameAfterRun,
    QuotedLines,
    Slashes,
    Ranks,
    Blanks,
    LineEnds,
    Digits,
    KanjiBetween,
    Prose,
    ShapeCount
};
const char* const kShapeNames[] = {
    "frame_after_gt_run", "gt_quoted_lines", "slashes",       "ranks", "blanks",
    "line_ends",          "digits",          "kanji_between", "prose"};

std::string Text(Shape shape, std::size_t bytes) {
    LnrBrdT ini;
    InitBoard(ini);
    const std::vector<std::string> diagram = MakeTxtDia(ShippedTemplate(), ini);
    std::string text;
    text.reserve(bytes + 4096);
    switch (shape) {
    case FrameAfterRun:
        text.assign(bytes, '>');
        for (const std::string& line : diagram) text += line + "\r\n";
        break;
    case QuotedLines: { // a diagram whose every line carries a quote of bytes/12 ">"
        const std::string quote(bytes / (diagram.size() + 1), '>');
        for (const std::string& line : diagram) text += quote + " " + line + "\r\n";
        break;
    }
    case Slashes:
        text.assign(bytes, '/');
        break;
    case Ranks:
        while (text.size() < bytes) text += "8/";
        break;
    case Blanks:
        text.assign(bytes, ' ');
        text += "x";
        break;
    case LineEnds:
        text.assign(bytes, '\n');
        break;
    case Digits:
        text.assign(bytes, '1');
        text += "/";
        break;
    case KanjiBetween: // a double-byte character before every placement character
        while (text.size() < bytes)
            text += "\x90\x7d"
                    "8/";
        break;
    case Prose: // short words and blanks: what the piece-list reading walks word by word
        while (text.size() < bytes) text += "White to play, ab cd; ";
        break;
    default:
        break;
    }
    return text;
}

void BM_Paste(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const std::string text = Text(shape, static_cast<std::size_t>(state.range(1)) << 20);
    state.SetLabel(kShapeNames[shape]);
    for (auto _ : state) {
        PasteResult r = ReadPaste(ShippedTemplate(), text);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Paste)
    ->ArgsProduct({benchmark::CreateDenseRange(0, ShapeCount - 1, 1), {1, 10, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The peak of one paste of a 100 MB text, text included, in a fresh process.
void BM_PeakMemory(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const std::size_t bytes = std::size_t{100} << 20;
    state.SetLabel(kShapeNames[shape]);
    kivo::bench::ReportPeakOfFreshProcess(state, bytes, [&] {
        const std::string text = Text(shape, bytes);
        PasteResult r = ReadPaste(ShippedTemplate(), text);
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(BM_PeakMemory)
    ->DenseRange(0, ShapeCount - 1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
