#include "app/options.h"

#include "bytetext/errors.h"
#include "bytetext/rtl.h"
#include "platform/fileio.h"

namespace kivo {

namespace {

bool KeyIs(const std::string& line, std::string_view name) {
    const auto eq = line.find('=');
    return eq != std::string::npos && SameTextAscii(std::string_view(line).substr(0, eq), name);
}

} // namespace

void Options::Load(const std::string& path) {
    path_ = path;
    lines_.clear();
    std::string bytes;
    try {
        if (ReadFileBytes(path, bytes)) lines_ = SplitLines(bytes);
    } catch (const KivoError&) {
        // A file that cannot be read is a file without choices.
        lines_.clear();
    }
}

std::string Options::Get(std::string_view name, std::string_view fallback) const {
    if (auto v = FindValue(lines_, name)) return *v;
    return std::string(fallback);
}

bool Options::GetBool(std::string_view name, bool fallback) const {
    const auto v = FindValue(lines_, name);
    if (!v) return fallback;
    if (*v == "1") return true;
    if (*v == "0") return false;
    return fallback;
}

bool Options::Set(std::string_view name, std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    std::string line = std::string(name) + "=" + std::string(value);
    bool found = false;
    for (auto& l : lines_)
        if (KeyIs(l, name)) {
            if (l == line) return true;
            l = line;
            found = true;
            break;
        }
    if (!found) lines_.push_back(std::move(line));
    if (!path_.empty()) WriteTextFileAtomic(path_, lines_);
    return true;
}

bool Options::SetBool(std::string_view name, bool value) {
    return Set(name, value ? "1" : "0");
}

} // namespace kivo
