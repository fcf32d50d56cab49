// Drag editing on the main window (offscreen, hidden): one drag step (pixels put
// back, saved and the piece ANDed on at the new place) and one drop (the rules,
// the board composed and copied to the canvas, the settings panel brought up to
// date, the counts), at square sizes 32 and 64 (the shipped picture sets), also
// a drop that is a legal move and so is recognised and shown; undo
// and redo of one drop, for comparison with the drop.
// Each result also says what share of a 60 Hz frame (16.7 ms) it takes.
#include "app/textdiagfile.h"
#include "app/tform1.h"
#include "bench/benchwindow.h"
#include "bench/qtbenchmain.h"
#include "boardview/geometry.h"
#include "platform/fakes/fakeplatform.h"
#include "textdiag/textdiag.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace kivo;
using Clock = std::chrono::steady_clock;

using bench::ReportFrameShare;
using bench::Window;

void BM_DragStep(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.Usable(state)) return;
    const Point from = w.InBox(WtQueen);
    w.form->FormMouseDown(Qt::LeftButton, {}, from.x, from.y);
    // Back and forth between two squares a knight's jump apart, a pixel further
    // each time so that every step is a real move.
    const Point a = w.OnSquare(SqrName2Index("d4")), b = w.OnSquare(SqrName2Index("e6"));
    double seconds = 0;
    int i = 0;
    for (auto _ : state) {
        const Point p = (i & 1) ? a : b;
        const int jitter = (i >> 1) % 8;
        const auto t0 = Clock::now();
        w.form->FormMouseMove({}, p.x + jitter, p.y);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        ++i;
    }
    w.form->FormMouseUp(Qt::LeftButton, {}, -10, -10);
    ReportFrameShare(state, seconds);
}
BENCHMARK(BM_DragStep)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Drop(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.Usable(state)) return;
    // White and black pieces in turn, so every drop turns the side to move over
    // and moves its mark; the press is not timed.
    const Point white = w.InBox(WtKnight), black = w.InBox(BkKnight);
    const Point to = w.OnSquare(SqrName2Index("e4"));
    double seconds = 0;
    int i = 0;
    for (auto _ : state) {
        const Point from = (i & 1) ? black : white;
        w.form->FormMouseDown(Qt::LeftButton, {}, from.x, from.y);
        w.form->FormMouseMove({}, to.x, to.y);
        const auto t0 = Clock::now();
        w.form->FormMouseUp(Qt::LeftButton, {}, to.x, to.y);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        ++i;
    }
    ReportFrameShare(state, seconds);
}
BENCHMARK(BM_Drop)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A drop that is a legal move, recognised as such and shown above the status line:
// the knights out and back (Ng1-f3, Ng8-f6, Nf3-g1, Nf6-g8) from the initial
// position, each drop a move of the side to move. The press is not timed.
void BM_DropMove(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.Usable(state)) return;
    const char* path[][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
    double seconds = 0;
    int i = 0;
    for (auto _ : state) {
        const Point from = w.OnSquare(SqrName2Index(path[i % 4][0]));
        const Point to = w.OnSquare(SqrName2Index(path[i % 4][1]));
        w.form->FormMouseDown(Qt::LeftButton, {}, from.x, from.y);
        w.form->FormMouseMove({}, to.x, to.y);
        const auto t0 = Clock::now();
        w.form->FormMouseUp(Qt::LeftButton, {}, to.x, to.y);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        ++i;
    }
    if (!w.form->GetEditor().LastMove()) state.SkipWithError("the last drop was not recognised");
    ReportFrameShare(state, seconds);
}
BENCHMARK(BM_DropMove)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Undo (range 1 = 0) or redo (1) of one drop that castled and so changed the board
// in two places, the side to move, two castling rights and their marks: the
// position restored, the board composed and copied, the panel and the counts. The
// history is full (its whole depth of steps), the step back or forth is not timed.
void BM_UndoRedo(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.Usable(state)) return;
    const bool redo = state.range(1) == 1;
    const Point box[2] = {w.InBox(WtKnight), w.InBox(BkKnight)};
    const Point a3 = w.OnSquare(SqrName2Index("a3"));
    for (std::size_t i = 0; i < HistoryDepth; ++i) {
        w.form->FormMouseDown(Qt::LeftButton, {}, box[i & 1].x, box[i & 1].y);
        w.form->FormMouseUp(Qt::LeftButton, {}, a3.x, a3.y);
    }
    // The castling needs room: the bishop and the knight go first.
    w.form->BtnIniArryClick();
    for (const char* sq : {"f1", "g1"}) {
        const Point p = w.OnSquare(SqrName2Index(sq));
        w.form->FormMouseDown(Qt::LeftButton, {}, p.x, p.y);
        w.form->FormMouseUp(Qt::LeftButton, {}, -10, -10);
    }
    const Point e1 = w.OnSquare(SqrName2Index("e1")), g1 = w.OnSquare(SqrName2Index("g1"));
    w.form->FormMouseDown(Qt::LeftButton, {}, e1.x, e1.y);
    w.form->FormMouseUp(Qt::LeftButton, {}, g1.x, g1.y);
    if (redo) w.form->miUndoClick();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        redo ? w.form->miRedoClick() : w.form->miUndoClick();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        redo ? w.form->miUndoClick() : w.form->miRedoClick();
        state.SetIterationTime(s);
        seconds += s;
    }
    if (w.form->History().UndoSteps() + w.form->History().RedoSteps() != HistoryDepth)
        state.SkipWithError("the history is not full");
    ReportFrameShare(state, seconds);
}
BENCHMARK(BM_UndoRedo)
    ->ArgNames({"sqr", "redo"})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return kivo::bench::RunWithQApplication(argc, argv);
}
