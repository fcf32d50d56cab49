// Finding and reading the text-diagram template files: TextDiag.txt from the
// preferences folder, else from the program's folder, and the optional
// TextDiagBk.txt beside it. textdiag/ parses the lines read here.
#pragma once

#include "textdiag/textdiag.h"

#include <optional>
#include <string>

namespace kivo {

// Reads TextDiag.txt from prefsDir, else from exeDir ("TextDiag.txt が見つかりません").
TextDiag ReadTextDiag(const std::string& prefsDir, const std::string& exeDir);
// Reads the optional TextDiagBk.txt, the diagram seen from Black's side, from the
// folder ReadTextDiag takes TextDiag.txt from. Same format; nothing when there is
// no such file; a broken one throws FatalConfigError naming it.
std::optional<TextDiag> ReadTextDiagBk(const std::string& prefsDir, const std::string& exeDir);

} // namespace kivo
