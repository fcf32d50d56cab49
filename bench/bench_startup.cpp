// Start-up to the first paint of the main window, next to a bare QMainWindow
// shown and painted in the same way, so that the two times can be compared in
// one run. Offscreen platform, fake desktop services, a temporary documents folder.
#include "app/clientarea.h"
#include "app/kivoapp.h"
#include "app/tform1.h"
#include "bench/qtbenchmain.h"
#include "platform/fakes/fakeplatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

using namespace kivo;

// Notes the first paint event of a widget.
class PaintWatch : public QObject {
public:
    // Set by the filter and never reset, so each timed iteration makes a new watch.
    bool painted = false;

protected:
    // Returns false so the paint still reaches the widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Runs the event loop in 5 ms slices for at most 5 s. Returns false when no paint came, and the
// callers then skip the benchmark.
bool WaitForPaint(const PaintWatch& watch) {
    QElapsedTimer timer;
    timer.start();
    while (!watch.painted && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

// Runs the deletions queued by deleteLater, then the remaining events, so the teardown of one
// iteration does not spill into the timing of the next.
void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::string ExeDir() {
    return std::string(KIVO_EXE_DIR) + "/";
}

// A plain picture set in the preferences folder when the build ships none.
void EnsureTheme(const std::string& prefsDir) {
    // With no shipped ImgSpec.txt, this writes a minimal one. The eight squares from a8 at (20,
    // 24), 32 pixels each, end at 276 and 280, inside the 296×304 board picture.
    if (std::filesystem::exists(ExeDir() + "ImgSpec.txt")) return;
    std::filesystem::create_directories(prefsDir);
    QImage board(296, 304, QImage::Format_RGB32);
    board.fill(Qt::darkYellow);
    board.save(QString::fromStdString(prefsDir + "b.bmp"), "BMP");
    QImage pieces(13 * 32, 64, QImage::Format_RGB32);
    pieces.fill(Qt::gray);
    pieces.save(QString::fromStdString(prefsDir + "p.bmp"), "BMP");
    QFile spec(QString::fromStdString(prefsDir + "ImgSpec.txt"));
    if (spec.open(QIODevice::WriteOnly))
        spec.write("BrdImg=b.bmp\r\nPcsImg=p.bmp\r\nSqrSize=32\r\na8Left=20\r\na8Top=24\r\n");
}

void BM_KivoStartToFirstPaint(benchmark::State& state) {
    // The folder is removed when docs goes out of scope. The preferences folder kivo_Prefs is made
    // inside it.
    QTemporaryDir docs;
    FakePlatform fake;
    fake.documents.path = docs.path().toStdString();
    EnsureTheme(*fake.documents.path + "/kivo_Prefs/");
    for (auto _ : state) {
        // Held in an optional so the app can be destroyed by reset inside the paused section.
        std::optional<KivoApp> app(std::in_place, fake.View(), ExeDir());
        if (!app->Start()) {
            state.SkipWithError("start-up failed");
            break;
        }
        PaintWatch watch;
        // The clock stops at the first paint of the client area, not just of the window frame.
        app->Window()->Client()->installEventFilter(&watch);
        app->Window()->show();
        if (!WaitForPaint(watch)) {
            state.SkipWithError("no paint");
            break;
        }
        // The teardown is excluded from the measured time.
        state.PauseTiming();
        app.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KivoStartToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_BareMainWindowToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        // The central widget is owned by the window and is deleted with it on reset.
        std::optional<QMainWindow> window(std::in_place);
        auto* central = new QWidget;
        window->setCentralWidget(central);
        window->resize(551, 476);
        PaintWatch watch;
        central->installEventFilter(&watch);
        window->show();
        if (!WaitForPaint(watch)) {
            state.SkipWithError("no paint");
            break;
        }
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindowToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

// One QApplication for the whole run, on the offscreen platform unless QT_QPA_PLATFORM is already
// set.
int main(int argc, char** argv) {
    return kivo::bench::RunWithQApplication(argc, argv);
}
