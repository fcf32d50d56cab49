// The text-diagram template loader on arbitrary file contents: a damaged file
// ends start-up with a FatalConfigError and nothing else; a file that loads can
// be drawn (or gives the copy's error report) without crashing.
#include "bytetext/errors.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "platform/fileio.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiacopy.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kivo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(text);
    TextDiag td;
    try {
        td = ParseTextDiag(lines);
    } catch (const FatalConfigError&) {
        return 0;
    }
    if (td.TxtDiaTmpl.size() >= lines.size() && !td.TxtDiaTmpl.empty()) __builtin_trap();

    LnrBrdT brd{};
    InitBoard(brd);
    FenPnlState pnl;
    InitSettings(pnl);
    try {
        const std::vector<std::string> work = MakeTxtDia(td, brd);
        if (work.size() != td.TxtDiaTmpl.size()) __builtin_trap();
        const std::string clip =
            TxtDiaText(work, true, td, "16", "16", FEN2Buff(brd, pnl, td.BefFEN, td.AftFEN));
        (void)ReadFEN(clip);
    } catch (const KivoError&) {
        // A rank line outside the template: the copy's error report.
    }
    return 0;
}
