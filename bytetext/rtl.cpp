#include "bytetext/rtl.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"

namespace kivo {

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::int32_t StrToInt(std::string_view text) {
    if (auto v = TryStrToInt(text)) return *v;
    throw KivoError(NotAnIntegerMessage(text));
}

std::string NotAnIntegerMessage(std::string_view text) {
    std::string msg = "'";
    msg.append(text);
    msg += Sj("' は整数ではありません");
    return msg;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (CharBytesAt(a, i) == 2) {
            // A double-byte character: its trail byte may look like an ASCII letter
            // but must match exactly.
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> FindValue(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue; // a line without "=" has no key
        if (SameTextAscii(std::string_view(line).substr(0, eq), name)) return line.substr(eq + 1);
    }
    return std::nullopt;
}

std::string ValueOf(const std::vector<std::string>& lines, std::string_view name) {
    return FindValue(lines, name).value_or(std::string());
}

std::string_view FileNamePartCp932(std::string_view path) {
    std::size_t start = 0;
    // By characters: the trail byte 0x5C of "表" or "ソ" is no separator.
    for (std::size_t i = 0; i < path.size(); i += CharBytesAt(path, i)) {
        const char c = path[i];
        if (c == '\\' || c == '/' || c == ':') start = i + 1;
    }
    return path.substr(start);
}

} // namespace kivo
