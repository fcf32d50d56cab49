// The main window of the benchmarks (offscreen, hidden), with the picture set of a
// square size, and the points of its squares and piece-box cells; each result can
// say what share of a 60 Hz frame (16.7 ms) it takes.
#pragma once

#include "app/textdiagfile.h"
#include "app/tform1.h"
#include "boardview/geometry.h"
#include "platform/fakes/fakeplatform.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace kivo::bench {

struct Window {
    QTemporaryDir docs;
    FakePlatform fake;
    AppContext ctx;
    std::unique_ptr<TForm1> form;

    explicit Window(int sqrSize) {
        std::string exeDir = std::string(KIVO_EXE_DIR) + "/";
        const std::string themeDir =
            sqrSize == 32 ? exeDir : exeDir + "themes/" + std::to_string(sqrSize) + "/";
        fake.documents.path = docs.path().toStdString();
        ctx.platform = fake.View();
        ctx.ExeDir = exeDir;
        ctx.PrefsDir = docs.path().toStdString() + "/"; // holds no ImgSpec.txt
        ctx.imgSpec = ReadImgSpec(ctx.PrefsDir, themeDir);
        ctx.textDiag = ReadTextDiag(ctx.PrefsDir, exeDir);
        form = std::make_unique<TForm1>(ctx);
        form->FormCreate();
    }
    const Geometry& geo() const { return ctx.imgSpec.geo; }
    // A point inside a square or a box cell.
    Point OnSquare(int index) const {
        const Point p = SqrLoc(geo(), index);
        return {p.x + geo().SqrSize / 2, p.y + geo().SqrSize / 2};
    }
    Point OnSquare(const char* name) const { return OnSquare(SqrName2Index(name)); }
    Point InBox(PieceCode pc) const {
        const Point p = PcsBoxCellLoc(geo(), pc);
        return {p.x + geo().SqrSize / 2, p.y + geo().SqrSize / 2};
    }
    // False, with the benchmark skipped, when the set of the square size asked for
    // (the benchmark's first argument) is not there.
    bool Usable(benchmark::State& state) const {
        if (geo().SqrSize == state.range(0)) return true;
        state.SkipWithError("picture set of that square size not found");
        return false;
    }
};

inline void ReportFrameShare(benchmark::State& state, double seconds) {
    constexpr double FrameSeconds = 1.0 / 60.0;
    const double perStep = seconds / static_cast<double>(state.iterations());
    state.counters["frame_pct"] = 100.0 * perStep / FrameSeconds;
}

} // namespace kivo::bench
