// Opening game files: a 10 MB PGN file of thousands of games (a season of a
// server's games, a weekly download) read through the window's 開く as the user
// meets it, in UTF-8 and in Latin-1, beside the bare read of its bytes that any
// program pays; and the conversion of its text alone.
#include "bench/benchwindow.h"
#include "bench/qtbenchmain.h"
#include "bytetext/cp932.h"
#include "game/pgnfile.h"
#include "platform/fileio.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace kivo;

// The real games of the test corpus, repeated up to `bytes`; in Latin-1 the
// players' names carry accents.
std::string Games(std::size_t bytes, bool latin1) {
    std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/tests/game/data/games.pgn", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string corpus = s.str() + "\n";
    if (latin1) {
        std::string accented;
        for (const char c : corpus) accented += c == 'e' ? std::string("\xE9") : std::string(1, c);
        corpus = accented;
    }
    std::string text;
    while (text.size() < bytes) text += corpus;
    return text;
}

void Open(benchmark::State& state, bool latin1) {
    bench::Window w(32);
    const std::string path = w.docs.path().toStdString() + "/season.pgn";
    std::ofstream(path, std::ios::binary) << Games(std::size_t{10} << 20, latin1);
    for (auto _ : state) {
        if (!w.form->OpenGameFile(path)) state.SkipWithError("the file did not open");
        state.PauseTiming();
        w.fake.messages.boxes.clear(); // the note that only the first game was read
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (10 << 20));
}

void BM_OpenPgnFileUtf8(benchmark::State& state) {
    Open(state, false);
}
void BM_OpenPgnFileLatin1(benchmark::State& state) {
    Open(state, true);
}

// What every reader of the file pays: its bytes into memory.
void BM_ReadFileBytesOnly(benchmark::State& state) {
    bench::Window w(32);
    const std::string path = w.docs.path().toStdString() + "/season.pgn";
    std::ofstream(path, std::ios::binary) << Games(std::size_t{10} << 20, false);
    std::string bytes;
    for (auto _ : state) {
        ReadFileBytes(path, bytes, std::size_t{64} << 20);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (10 << 20));
}

void BM_FileTextToCp932(benchmark::State& state) {
    const std::string text = Games(std::size_t{10} << 20, state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(FileTextToCp932(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_OpenPgnFileUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPgnFileLatin1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileBytesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileTextToCp932)->Arg(0)->Arg(1)->ArgNames({"latin1"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kivo::bench::RunWithQApplication(argc, argv);
}
