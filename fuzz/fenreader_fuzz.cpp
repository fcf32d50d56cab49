// The FEN reader on arbitrary bytes: it must never crash, any position it applies
// must survive a trip through the writer and back, a record the widened search
// finds must be a placement of eight ranks of eight squares, and where the plain
// reading applies a position the paste applies the same board and keeps every
// field the plain reading read, reading more only where that used up its record.
#include "bytetext/bytetext.h"
#include "fen/fenfind.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "tests/support/twopassfenrecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Every rank of the placement holds eight squares, and there are eight of them.
bool EightRanksOfEight(std::string_view record) {
    int ranks = 0, squares = 0, run = 0;
    for (char c : record.substr(0, record.find(' '))) {
        if (c >= '0' && c <= '9') {
            run = std::min(10 * run + (c - '0'), 100);
            continue;
        }
        squares += run;
        run = 0;
        if (c == '/') {
            if (squares != 8) return false;
            ++ranks;
            squares = 0;
        } else {
            ++squares;
        }
    }
    return squares + run == 8 && ranks == 7;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kivo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The one-pass search agrees with the filtering steps and the search it stands for.
    if (ExtractFENRecord(text) != test::TwoPassFENRecord(text)) __builtin_trap();
    const FenReadResult r = ReadFEN(text);
    if (r.outcome != FenReadResult::Outcome::Applied) {
        // What the widened search reads is eight ranks of eight squares.
        const std::string found = FindFENAnywhere(IdeoSpaces2Blanks(TrimLeftBlanks(text)));
        if (!found.empty() && !EightRanksOfEight(found)) __builtin_trap();
        if (r.fieldsApplied != 0) __builtin_trap();
        return 0;
    }
    if (r.fieldsApplied < 1 || r.fieldsApplied > 6) __builtin_trap();
    const FenReadResult wide = ReadFENWide(text);
    if (wide.outcome != FenReadResult::Outcome::Applied || wide.brd != r.brd ||
        wide.fieldsApplied < r.fieldsApplied)
        __builtin_trap();
    {
        const std::string record = ExtractFENRecord(text);
        FenFieldReader reader(record);
        int inRecord = 0;
        while (!reader.NextFENFld().empty()) ++inRecord;
        const std::string plainFen = FEN2Buff(r.brd, r.pnl, "", "");
        const std::string wideFen = FEN2Buff(wide.brd, wide.pnl, "", "");
        // The first fields the plain reading read, as written.
        const int read = std::min(inRecord, r.fieldsApplied);
        std::size_t end = 0;
        for (int k = 0; k < read && end != std::string::npos; ++k)
            end = plainFen.find(' ', end + 1);
        if (plainFen.substr(0, end) != wideFen.substr(0, end)) __builtin_trap();
        if (read >= 2 && (wide.pnl.RBtnWtToMove != r.pnl.RBtnWtToMove ||
                          wide.pnl.RBtnBkToMove != r.pnl.RBtnBkToMove))
            __builtin_trap();
        const bool usedUp = inRecord < 6 && r.fieldsApplied >= inRecord;
        if (!usedUp && (wideFen != plainFen || wide.fieldsApplied != r.fieldsApplied))
            __builtin_trap();
    }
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
