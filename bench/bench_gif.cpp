// Saving the board picture as GIF and as PNG: the shipped board at the standard
// square size (32) and at 64, each with the initial arrangement, and a picture
// of many colours that GIF has to reduce to 256. Time per save; file sizes (the
// GIF's and the PNG's side by side) and colour count as counters.
#include "boardview/drawing.h"
#include "boardview/imgspec.h"
#include "export/gifwriter.h"
#include "export/pngwriter.h"
#include "position/board.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace kivo;

std::string ResourceDir(const std::string& sub) {
    return std::string(KIVO_SOURCE_DIR) + "/resources/" + sub;
}

// The board picture as the window shows it after start-up.
QImage ShippedBoard(const std::string& dir) {
    const ImgSpec spec = ReadImgSpec(dir, dir);
    ComposedBoard board;
    StartComposedBoard(board, spec);
    InnerDrawBrd(board, spec, IniLnrBrd);
    return board.BrdBmp;
}

// A board-sized picture with smooth shading everywhere (tens of thousands of colours).
QImage RichPicture() {
    QImage img(592, 608, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / 591, y * 255 / 607, (x * 3 + y * 5) / 8 % 256));
    return img;
}

const QImage& Picture(int which) {
    static const QImage board32 = ShippedBoard(ResourceDir(""));
    static const QImage board64 = ShippedBoard(ResourceDir("themes/64/"));
    static const QImage rich = RichPicture();
    return which == 32 ? board32 : which == 64 ? board64 : rich;
}

void BM_WriteGif(benchmark::State& state) {
    const QImage& img = Picture(static_cast<int>(state.range(0)));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kivo-bench-" + std::to_string(::getpid()) + ".gif"))
                                 .string();
    for (auto _ : state) WriteGif(img, path);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["width"] = img.width();
    state.counters["height"] = img.height();
    const IndexedImage pic = ReduceColours(img);
    state.counters["exact_palette"] = pic.exact ? 1 : 0;
    // The same picture as PNG, for comparison.
    state.counters["png_bytes"] = static_cast<double>(EncodePng(img).size());
    std::filesystem::remove(path);
}
// 32: the shipped board at its design size; 64: themes/64; 0: many colours.
BENCHMARK(BM_WriteGif)->Arg(32)->Arg(64)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WritePng(benchmark::State& state) {
    const QImage& img = Picture(static_cast<int>(state.range(0)));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kivo-bench-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    for (auto _ : state) WritePng(img, path);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["raw_rgb_bytes"] = 3.0 * img.width() * img.height();
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng)->Arg(32)->Arg(64)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReduceColours(benchmark::State& state) {
    const QImage& img = Picture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReduceColours(img));
}
BENCHMARK(BM_ReduceColours)->Arg(32)->Arg(64)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
