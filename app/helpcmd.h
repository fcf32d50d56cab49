// Opening the user guide: in the browser named in favbrwsr.txt, else with the
// desktop's default program for HTML pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kivo {

class IProcessLauncher;
class IDocumentOpener;
class IMessageBoxes;

// Splits a command line into words as a POSIX shell does, without expanding
// anything: blanks and tabs separate words; a backslash outside quotes takes
// the next character literally; single quotes keep everything up to the next
// single quote; double quotes keep everything up to the next double quote,
// where a backslash escapes only "$", "`", "\"" and "\\". Nothing else is
// special ($, *, ;, |, # and the rest are plain characters). Gives nothing for
// an unclosed quote or a backslash at the very end.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line);

// The first line of a browser file as a native (UTF-8) text: a line that
// IsUtf8Text does not call UTF-8 is taken as code page 932. False, with no
// message, when no such file can be opened or it is no regular file; throws
// KivoError with the system's description when reading fails after it was opened.
bool ReadBrowserLine(const std::string& path, std::string& line);

// What the help command says when the desktop has no program for the guide:
// that no browser was found, where the guide is (`guide`), and how to name a
// browser in `browserFile` (both native paths). Code page 932.
std::string NoBrowserText(const std::string& guide, const std::string& browserFile);

// The help command. Reads the first line of prefsDir + "favbrwsr.txt"; when it
// is not empty, starts that program with its arguments and the guide's full path
// (exeDir + "kivo_guide.html") as one more argument, detached and without a
// shell. When there is no line, or the start fails, the guide is opened by the
// desktop, after the error box "指定のブラウザは起動できませんでした" /
// "既定ブラウザで開きます" when a start failed. When the desktop cannot be asked,
// or answers that it has no program for the page, an error box says so
// (NoBrowserText). Read failures throw KivoError before anything is started.
void OpenUserGuide(IProcessLauncher& launcher, IDocumentOpener& opener, IMessageBoxes& messages,
                   QWidget* parent, const std::string& prefsDir, const std::string& exeDir);

} // namespace kivo
