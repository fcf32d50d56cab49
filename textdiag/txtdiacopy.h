// The text-diagram copy: the template with the piece strings drawn in, an
// optional line with the piece counts, and the FEN line.
#pragma once

#include "position/board.h"
#include "textdiag/textdiag.h"

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// Makes the text diagram: the template lines with the piece string of every
// occupied square written over them. Throws KivoError ("リストのインデックスが範囲を超えています
// (n)") when a RankLine entry names no template line.
std::vector<std::string> MakeTxtDia(const TextDiag& td, const LnrBrdT& brd);

// Writes s over a line at byte column col (from 1; below 1 counts as 1). When the
// line ends before col, s is added at its end without filling.
void OverwriteAt(std::string& line, std::int64_t col, std::string_view s);

// The counts line, without its line end: BefWhiteNum, White's count, BetWtBkNum,
// BefBlackNum, Black's count.
std::string CountsLine(const TextDiag& td, std::string_view numWt, std::string_view numBk);

// The clipboard text: every line of work with CR LF, the counts line when withNum
// is on, then fenBuff with CR LF.
std::string TxtDiaText(const std::vector<std::string>& work, bool withNum, const TextDiag& td,
                       std::string_view numWt, std::string_view numBk, std::string_view fenBuff);

} // namespace kivo
