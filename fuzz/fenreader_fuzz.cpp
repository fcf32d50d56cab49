// The FEN reader on arbitrary bytes: it must never crash, any position it applies
// must survive a trip through the writer and back, and the widened search must
// leave such a position as it is.
#include "fen/fenfind.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "tests/support/twopassfenrecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kivo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The one-pass search agrees with the filtering steps and the search it stands for.
    if (ExtractFENRecord(text) != test::TwoPassFENRecord(text)) __builtin_trap();
    const FenReadResult r = ReadFEN(text);
    // The widened search changes nothing where the plain reading applies a position.
    const FenReadResult wide = ReadFENWide(text);
    if (r.outcome == FenReadResult::Outcome::Applied &&
        (wide.brd != r.brd || wide.pnl != r.pnl || wide.fieldsApplied != r.fieldsApplied))
        __builtin_trap();
    if (r.outcome != FenReadResult::Outcome::Applied) {
        if (r.fieldsApplied != 0) __builtin_trap();
        return 0;
    }
    if (r.fieldsApplied < 1 || r.fieldsApplied > 6) __builtin_trap();
    if (r.pnl.marks != FenPnlMarks{}) __builtin_trap();
    for (int i = 0; i < static_cast<int>(r.brd.size()); ++i)
        if (IsSquare(i) == (r.brd[i] == PcOffBrd)) __builtin_trap();
    // What the writer makes of the result reads back to the same board, and the
    // second writing equals the first.
    const std::string fen = FEN2Buff(r.brd, r.pnl, "[FEN \"", "\"]");
    const FenReadResult back = ReadFEN(fen);
    if (back.outcome != FenReadResult::Outcome::Applied) __builtin_trap();
    if (back.brd != r.brd) __builtin_trap();
    if (FEN2Buff(back.brd, back.pnl, "[FEN \"", "\"]") != fen) __builtin_trap();
    return 0;
}
