// The board picture put on the clipboard: the GIF's pixels worked out and the
// picture handed to the clipboard (offered as PNG, which is encoded here).
#include "bench/qtbenchmain.h"
#include "boardview/drawing.h"
#include "boardview/imgspec.h"
#include "bytetext/errors.h"
#include "export/gifwriter.h"
#include "platform/qtplatform.h"

namespace {

using namespace kivo;

void BM_CopyPictureToClipboard(benchmark::State& state) {
    ImgSpec spec;
    try {
        spec = ReadImgSpec(KIVO_EXE_DIR "/", KIVO_EXE_DIR "/");
    } catch (const KivoError&) {
        state.SkipWithError("no shipped pictures beside the program");
        return;
    }
    ComposedBoard board;
    StartComposedBoard(board, spec);
    InnerDrawBrd(board, spec, IniLnrBrd);
    QtClipboard clipboard;
    for (auto _ : state) clipboard.SetImage(GifPixels(board.BrdBmp));
    state.counters["picture_px"] = board.BrdBmp.width() * board.BrdBmp.height();
}
BENCHMARK(BM_CopyPictureToClipboard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kivo::bench::RunWithQApplication(argc, argv);
}
