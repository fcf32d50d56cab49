// The status line's words for the warnings of the position check: a short text
// shown beside the FEN and the full sentence shown as its tooltip. Code page 932.
#pragma once

#include "position/poscheck.h"

#include <string>

namespace kivo {

std::string WarningShort(const PosWarning& w);
// The settings supply what a sentence quotes (the en-passant text).
std::string WarningSentence(const PosWarning& w, const FenPnlState& s);

} // namespace kivo
