// The board by keyboard against the same edits by mouse, on the main window
// (offscreen, hidden), at square sizes 32 and 64: a piece put from the piece box
// (a typed FEN letter against a press in the box and a release on the square) and
// a piece moved (Space twice against a press and a release), each whole edit
// timed. And what a screen reader costs after an edit: the names of all 64
// squares read through the accessible table, against a drop (bench_drag BM_Drop).
// Each result also says what share of a 60 Hz frame (16.7 ms) it takes.
#include "app/boardfocus.h"
#include "app/textdiagfile.h"
#include "app/tform1.h"
#include "bench/benchwindow.h"
#include "bench/qtbenchmain.h"
#include "boardview/geometry.h"
#include "platform/fakes/fakeplatform.h"
#include "textdiag/textdiag.h"

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace kivo;
using Clock = std::chrono::steady_clock;

using bench::ReportFrameShare;
using bench::Window;

// Times one call of `edit(i)` per iteration.
template <class F> void Timed(benchmark::State& state, F&& edit) {
    double seconds = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        edit(i++);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
    }
    ReportFrameShare(state, seconds);
}

// A knight from the piece box onto e4, white and black in turn (so every edit
// turns the side to move over): by a typed letter (range 1 = 0) or by the mouse (1).
void BM_PutPiece(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.Usable(state)) return;
    w.form->Board()->SetCursor(SqrName2Index("e4"));
    const Point to = w.OnSquare("e4");
    const PieceCode pcs[2] = {WtKnight, BkKnight};
    if (state.range(1) == 0) {
        Timed(state, [&](int i) { w.form->KeyPutPiece(pcs[i & 1]); });
    } else {
        Timed(state, [&](int i) {
            const Point from = w.InBox(pcs[i & 1]);
            w.form->FormMouseDown(Qt::LeftButton, {}, from.x, from.y);
            w.form->FormMouseUp(Qt::LeftButton, {}, to.x, to.y);
        });
    }
}
BENCHMARK(BM_PutPiece)
    ->ArgNames({"sqr", "mouse"})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The queen from d1 to d4 and back in turn: Space on the square and Space on the
// target (range 1 = 0) or a press and a release (1).
void BM_MovePiece(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.Usable(state)) return;
    const char* squares[2] = {"d1", "d4"};
    BoardFocus* board = w.form->Board();
    if (state.range(1) == 0) {
        Timed(state, [&](int i) {
            board->SetCursor(SqrName2Index(squares[i & 1]));
            w.form->KeyPickOrDrop(false);
            board->SetCursor(SqrName2Index(squares[(i + 1) & 1]));
            w.form->KeyPickOrDrop(false);
        });
    } else {
        Timed(state, [&](int i) {
            const Point from = w.OnSquare(squares[i & 1]), to = w.OnSquare(squares[(i + 1) & 1]);
            w.form->FormMouseDown(Qt::LeftButton, {}, from.x, from.y);
            w.form->FormMouseUp(Qt::LeftButton, {}, to.x, to.y);
        });
    }
}
BENCHMARK(BM_MovePiece)
    ->ArgNames({"sqr", "mouse"})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// After an edit a screen reader reads the cells anew: the 64 names through the
// accessible table, as the bridge asks for them.
void BM_Name64Squares(benchmark::State& state) {
    Window w(32);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.form->Board());
    qsizetype chars = 0;
    Timed(state, [&](int) {
        for (int i = 0; i < 64; ++i) chars += table->child(i)->text(QAccessible::Name).size();
    });
    benchmark::DoNotOptimize(chars);
}
BENCHMARK(BM_Name64Squares)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return kivo::bench::RunWithQApplication(argc, argv);
}
