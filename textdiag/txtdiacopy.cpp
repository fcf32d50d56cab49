/*
 * Draws a board into a copy of a TextDiag template and joins the result, an optional counts line
 * and a FEN text into one CR LF text. MakeTxtDia writes each piece string over its rank line
 * through OverwriteAt. TxtDiaText then joins those lines and adds the line that CountsLine builds.
 */
#include "textdiag/txtdiacopy.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"

#include <algorithm>

namespace kivo {

void OverwriteAt(std::string& line, std::int64_t col, std::string_view s) {
    const std::size_t at = col < 1 ? 0 : static_cast<std::size_t>(col - 1);
    if (at >= line.size()) {
        line += s;
        return;
    }
    // Only the bytes up to the line's end are replaced, so the line grows when s runs past it:
    // "abcde" at col 4 with "XYZ" becomes "abcXYZ".
    const std::size_t replaced = std::min(s.size(), line.size() - at);
    line.replace(at, replaced, s);
}

std::vector<std::string> MakeTxtDia(const TextDiag& td, const LnrBrdT& brd) {
    std::vector<std::string> work = td.TxtDiaTmpl;
    for (int r = 0; r < 8; ++r) {
        const std::int64_t lineNo = td.RankLine[static_cast<std::size_t>(r)];
        if (lineNo < 1 || lineNo > static_cast<std::int64_t>(work.size())) {
            std::string msg = Sj("リストのインデックスが範囲を超えています (%d)");
            const std::size_t at = msg.find("%d");
            // The message gives the zero-based index, lineNo - 1.
            msg.replace(at, 2, std::to_string(lineNo - 1));
            throw KivoError(msg);
        }
        std::string& line = work[static_cast<std::size_t>(lineNo - 1)];
        const int rank = 7 - r; // entry 0 is rank 8
        for (int file = 0; file < 8; ++file) {
            const PieceCode pc = brd[static_cast<std::size_t>(SqrOf(file, rank))];
            // Empty squares and codes with no Men entry leave the template text as it stands.
            // Files are written from a to h, so a piece string wider than the gap to the next
            // column is partly overwritten by that file's piece string.
            if (pc == PcEmpty || pc >= td.Men.size()) continue;
            OverwriteAt(line, td.FileCol[static_cast<std::size_t>(file)], td.Men[pc]);
        }
    }
    return work;
}

std::string CountsLine(const TextDiag& td, std::string_view numWt, std::string_view numBk) {
    std::string line;
    line.reserve(td.BefWhiteNum.size() + numWt.size() + td.BetWtBkNum.size() +
                 td.BefBlackNum.size() + numBk.size());
    line += td.BefWhiteNum;
    line += numWt;
    line += td.BetWtBkNum;
    line += td.BefBlackNum;
    line += numBk;
    return line;
}

std::string TxtDiaText(const std::vector<std::string>& work, bool withNum, const TextDiag& td,
                       std::string_view numWt, std::string_view numBk, std::string_view fenBuff) {
    // The estimate counts two CR LF bytes per line; the extra 64 bytes reserved below leave room
    // for the counts line, which is not counted here.
    std::size_t size = fenBuff.size() + 2;
    for (const std::string& line : work) size += line.size() + 2;
    std::string text;
    text.reserve(size + 64);
    for (const std::string& line : work) {
        text += line;
        text += "\r\n";
    }
    if (withNum) {
        text += CountsLine(td, numWt, numBk);
        text += "\r\n";
    }
    text += fenBuff;
    text += "\r\n";
    return text;
}

} // namespace kivo
