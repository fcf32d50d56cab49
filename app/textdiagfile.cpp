#include "app/textdiagfile.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"

#include <string_view>
#include <vector>

namespace kivo {

namespace {

constexpr std::string_view kFileName = "TextDiag.txt";
constexpr std::string_view kBkFileName = "TextDiagBk.txt";

// The lines of the template file `name` at `path`; a file that cannot be opened or
// read throws FatalConfigError naming it.
std::vector<std::string> ReadTemplateLines(const std::string& path, std::string_view name) {
    std::vector<std::string> lines;
    try {
        if (!ReadTextFile(path, lines))
            throw FatalConfigError(std::string(name) + Sj(" を開くことができません (") +
                                   Utf8ToCp932(path) + ")");
    } catch (const FatalConfigError&) {
        throw;
    } catch (const KivoError& e) {
        throw FatalConfigError(std::string(name) + Sj(" を読み込めません: ") + e.Text());
    }
    return lines;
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
