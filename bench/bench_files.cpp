// The readers of kivo's files on damaged input: ImgSpec.txt with a value of
// megabytes, up to the text of its message as the box shows it, and the test
// that tells UTF-8 from code page 932 on a whole template file.
#include "bench/qtbenchmain.h"
#include "boardview/imgspec.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "platform/qtcodec.h"
#include "platform/qtplatform.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace kivo;

// A folder of its own for the run, removed at the end.
struct Folder {
    std::string path;
    Folder() {
        char tmpl[] = "/tmp/kivo-bench-XXXXXX";
        path = std::string(mkdtemp(tmpl)) + "/";
    }
    ~Folder() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path + name, std::ios::binary) << bytes;
    }
};

// ImgSpec.txt whose BrdImg names no file, with a name of `state.range(0)` MB:
// reading it, and the message as the box shows it.
void BM_ImgSpecLongValue(benchmark::State& state) {
    const Folder prefs, exe;
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    prefs.Write("ImgSpec.txt", "BrdImg=" + std::string(bytes, 'a') +
                                   ".bmp\r\nPcsImg=p.bmp\r\nSqrSize=32\r\na8Left=0\r\na8Top=0\r\n");
    for (auto _ : state) {
        try {
            ReadImgSpec(prefs.path, exe.path);
        } catch (const FatalConfigError& e) {
            benchmark::DoNotOptimize(ShortLinesForDisplay(ToQString(e.Text())));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The UTF-8 test on a template of `state.range(0)` MB saved in UTF-8: all of it
// is checked as UTF-8, then as code page 932 up to its first impossible byte.
void BM_IsUtf8Text(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string text;
    while (text.size() < bytes) text += "8 ........ " + Sj("局") + "\r\n";
    text = Cp932ToUtf8(text) + "BefFEN='局面図です：'\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(IsUtf8Text(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ImgSpecLongValue)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsUtf8Text)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kivo::bench::RunWithQApplication(argc, argv);
}
