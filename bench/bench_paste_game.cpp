// The paste command on 100 MB of clipboard text that holds no position and no
// game, before and after the paste learnt to read PGN games: `reader:0` is the
// readers of positions alone (ReadPaste: the FEN reading, the search that finds a
// FEN anywhere, the diagram read-back, the piece list), which is all the paste
// did before; `reader:1` is the whole paste command of the editor now
// (Editor::Paste), which looks for a game where those find nothing; `reader:2`
// is that look alone (ReadPgnGame), what the paste added. All in one run, on
// three texts:
//   shape 0, a Japanese mail: kanji sentences with ASCII words and "1.5" between;
//   shape 1, English prose with "1.5" and "[draft]" on every line;
//   shape 2, lines that start with "[" but hold no tag pair.
#include "bench/benchtext.h"
#include "bytetext/cp932.h"
#include "editor/editor.h"
#include "game/pgn.h"
#include "platform/fileio.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiaread.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kivo;

using kivo::bench::ShippedTemplate;

const std::string& Text(int shape) {
    static std::map<int, std::string> texts;
    std::string& text = texts[shape];
    if (!text.empty()) return text;
    const std::size_t bytes = std::size_t{100} << 20;
    std::string unit;
    switch (shape) {
    case 0:
        unit = Sj("拝啓、次の手について考えています。評価は 1.5 ポイントほど白が良いと思います。"
                  "敬具\r\n");
        break;
    case 1:
        unit = "Dear friend, the 1.5 times faster [draft] text of 2024.\n";
        break;
    default:
        unit = "[draft] notes for the club, version 1.5\n";
        break;
    }
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
}

void BM_PasteNoPositionNoGame(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    const std::int64_t reader = state.range(1);
    Editor e;
    for (auto _ : state) {
        if (reader == 1) {
            if (e.Paste(text, ShippedTemplate()) != PasteOutcome::Nothing) std::abort();
        } else if (reader == 2) {
            PgnReadResult r = ReadPgnGame(text);
            if (r.found) std::abort();
            benchmark::DoNotOptimize(r);
        } else {
            PasteResult r = ReadPaste(ShippedTemplate(), text);
            if (r.read.outcome != FenReadResult::Outcome::Nothing) std::abort();
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PasteNoPositionNoGame)
    ->ArgNames({"shape", "reader"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
