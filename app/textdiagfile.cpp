#include "app/textdiagfile.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "textdiag/textdiag.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kivo {

namespace {

constexpr std::string_view kFileName = "TextDiag.txt";
constexpr std::string_view kBkFileName = "TextDiagBk.txt";

// The lines of a template file that its reading needs: line 1 and the template
// lines (as many as its key Lines counts), and after them only the lines that hold
// "=". Any other line can be neither a template line nor a key line, so it is not
// kept: a file of a million empty lines is not a million entries.
std::vector<std::string> NeededLines(std::string_view text) {
    const std::optional<std::int32_t> count = TemplateLineCount(SplitKeyLines(text));
    const std::size_t leading = count && *count > 0 ? static_cast<std::size_t>(*count) + 1 : 1;
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) {
        if (lines.size() < leading || line.find('=') != std::string_view::npos)
            lines.emplace_back(line);
    });
    return lines;
}

// The lines of the template file `name` at `path` that its reading needs; a file
// that cannot be opened or read throws FatalConfigError naming it.
std::vector<std::string> ReadTemplateLines(const std::string& path, std::string_view name) {
    std::string text;
    try {
        if (!ReadTextFileText(path, text))
            throw FatalConfigError(std::string(name) + Sj(" を開くことができません (") +
                                   Utf8ToCp932(path) + ")");
    } catch (const FatalConfigError&) {
        throw;
    } catch (const KivoError& e) {
        throw FatalConfigError(std::string(name) + Sj(" を読み込めません: ") + e.Text());
    }
    return NeededLines(text);
}

} // namespace

TextDiag ReadTextDiag(const std::string& prefsDir, const std::string& exeDir) {
    std::string path;
    for (const std::string* dir : {&prefsDir, &exeDir}) {
        const std::string candidate = *dir + std::string(kFileName);
        if (IsSpecialFile(candidate))
            throw FatalConfigError(Sj("TextDiag.txt が通常のファイルではありません (") +
                                   Utf8ToCp932(candidate) + ")");
        if (FileExists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.empty()) throw FatalConfigError(Sj("TextDiag.txt が見つかりません"));
    return ParseTextDiag(ReadTemplateLines(path, kFileName), kFileName);
}

std::optional<TextDiag> ReadTextDiagBk(const std::string& prefsDir, const std::string& exeDir) {
    const std::string folder = FileExists(prefsDir + std::string(kFileName)) ? prefsDir : exeDir;
    const std::string path = folder + std::string(kBkFileName);
    if (!FileExists(path)) return std::nullopt;
    return ParseTextDiag(ReadTemplateLines(path, kBkFileName), kBkFileName);
}

} // namespace kivo
