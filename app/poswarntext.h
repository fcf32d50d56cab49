// The status line's words for the warnings of the position check: a short text
// shown beside the FEN and the full sentence shown as its tooltip. Code page 932.
#pragma once

#include "position/poscheck.h"

#include <string>

namespace kivo {

// The settings supply what a text quotes (the en-passant text) and whether a
// counter field is empty.
std::string WarningShort(const PosWarning& w, const FenPnlState& s);
std::string WarningSentence(const PosWarning& w, const FenPnlState& s);

} // namespace kivo
