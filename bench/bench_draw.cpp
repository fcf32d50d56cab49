// The cost of showing one change of position: the 64 squares composed into the
// board picture and the picture copied to the window canvas, against the copy
// of the picture alone.
#include "boardview/drawing.h"
#include "boardview/imgspec.h"
#include "bytetext/errors.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace kivo;

// A board picture and piece sheet of the standard set's proportions at any square size:
// a frame of 20 x 24 pixels around the squares at 32, scaled with the squares.
ImgSpec SyntheticSpec(int sqr) {
    const int a8Left = sqr * 20 / 32, a8Top = sqr * 24 / 32;
    const int width = sqr * 296 / 32, height = sqr * 304 / 32;
    ImgSpec spec;
    spec.BrdImgWt = QImage(width, height, QImage::Format_RGB32);
    spec.BrdImgWt.fill(qRgb(120, 80, 40));
    spec.PcsBmp = QImage(13 * sqr, 2 * sqr, QImage::Format_RGB32);
    for (int y = 0; y < spec.PcsBmp.height(); ++y)
        for (int x = 0; x < spec.PcsBmp.width(); ++x)
            spec.PcsBmp.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    spec.geo = MakeGeometry(sqr, a8Left, a8Top, width, height);
    return spec;
}

Canvas WindowFor(const ImgSpec& spec) {
    const WindowFit fit = FitWindow(spec.geo);
    return Canvas(fit.ClientWidth, fit.ClientHeight);
}

// The initial arrangement and an empty board in turn, so that every square changes;
// with `twin`, on a canvas with its twin on.
void DrawBoardsInTurn(benchmark::State& state, const ImgSpec& spec, bool twin = false) {
    ComposedBoard board;
    StartComposedBoard(board, spec);
    Canvas canvas = WindowFor(spec);
    if (twin) canvas.EnableTwin(true);
    LnrBrdT boards[2] = {IniLnrBrd, IniLnrBrd};
    ClearBoard(boards[1]);
    int n = 0;
    for (auto _ : state) {
        DrawTheBrd(canvas, board, spec, boards[n++ & 1]);
        benchmark::DoNotOptimize(canvas.Image().constBits());
        benchmark::DoNotOptimize(canvas.Twin().constBits());
        canvas.TakeDirty();
    }
}

void BM_DrawTheBrd(benchmark::State& state) {
    ImgSpec spec = SyntheticSpec(static_cast<int>(state.range(0)));
    DrawBoardsInTurn(state, spec);
    state.counters["picture_px"] = spec.geo.BrdImgRect.Width() * spec.geo.BrdImgRect.Height();
}
BENCHMARK(BM_DrawTheBrd)->Arg(32)->Arg(64);

// The same with the board seen from Black's side: each square's index is turned.
void BM_DrawTheBrdFlipped(benchmark::State& state) {
    ImgSpec spec = SyntheticSpec(static_cast<int>(state.range(0)));
    spec.geo.Flipped = true;
    spec.BrdImgBk = spec.BrdImgWt;
    DrawBoardsInTurn(state, spec);
}
BENCHMARK(BM_DrawTheBrdFlipped)->Arg(32)->Arg(64);

// On a screen of twice the pixels: the same change drawn on the canvas and on its
// twin, from twin pictures of twice the size.
void BM_DrawTheBrdTwin(benchmark::State& state) {
    const int sqr = static_cast<int>(state.range(0));
    ImgSpec spec = SyntheticSpec(sqr);
    const ImgSpec large = SyntheticSpec(2 * sqr);
    spec.BrdImgWt2x = large.BrdImgWt;
    spec.PcsBmp2x = large.PcsBmp;
    DrawBoardsInTurn(state, spec, true);
}
BENCHMARK(BM_DrawTheBrdTwin)->Arg(32)->Arg(64);

void BM_CopyBrdImg(benchmark::State& state) {
    ImgSpec spec = SyntheticSpec(static_cast<int>(state.range(0)));
    Canvas canvas = WindowFor(spec);
    ComposedBoard board;
    StartComposedBoard(board, spec);
    InnerDrawBrd(board, spec, IniLnrBrd);
    for (auto _ : state) {
        CopyBrdImg(canvas, board, spec);
        benchmark::DoNotOptimize(canvas.Image().constBits());
        canvas.TakeDirty();
    }
}
BENCHMARK(BM_CopyBrdImg)->Arg(32)->Arg(64);

// The pictures that come with the program, when the build has put them beside it.
void BM_DrawTheBrdShipped(benchmark::State& state) {
    ImgSpec spec;
    try {
        spec = ReadImgSpec(KIVO_EXE_DIR "/", KIVO_EXE_DIR "/");
    } catch (const KivoError& e) {
        state.SkipWithError("no shipped pictures beside the program");
        return;
    }
    Canvas canvas = WindowFor(spec);
    ComposedBoard board;
    StartComposedBoard(board, spec);
    for (auto _ : state) {
        DrawTheBrd(canvas, board, spec, IniLnrBrd);
        benchmark::DoNotOptimize(canvas.Image().constBits());
        canvas.TakeDirty();
    }
    state.counters["sqr"] = spec.geo.SqrSize;
}
BENCHMARK(BM_DrawTheBrdShipped);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
