/*
 * Text helpers for the program's byte strings: 32-bit integers read from decimal or hex text,
 * ASCII comparison without case that keeps CP932 double-byte characters whole, lookup in
 * "name=value" lines, and the file-name part of a path. FindValue builds on SameTextAscii and
 * ValueOf on FindValue; StrToInt throws where TryStrToInt returns nothing.
 */
#include "platform/rtl.h"

#include "platform/cp932.h"
#include "platform/errors.h"

namespace kivo {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Accepts leading spaces, one sign, then "$", "x", "X", "0x" or "0X" for hex. Any other character,
// trailing spaces included, gives nothing, and so does a prefix with no digits after it ("0x").
std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return std::nullopt; // no digits

    if (hex) {
        // Up to 0xFFFFFFFF; the bits are taken as a signed 32-bit value.
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Tested before the shift, so a ninth significant hex digit is refused instead of
            // overflowing; leading zeros never trip it.
            if (value > 0x0FFFFFFFu) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        // Negation wraps in unsigned arithmetic: "-$1" gives 0xFFFFFFFF, read as -1, the same as
        // "$FFFFFFFF".
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    std::int64_t value = 0;
    // The negative limit is one larger, so "-2147483648" is accepted; the test after each digit
    // keeps the 64-bit value far from overflow.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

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
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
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
        // The key is all the text before the first "=", untrimmed, so " name=1" does not match
        // "name"; the first matching line wins.
        if (SameTextAscii(std::string_view(line).substr(0, eq), name)) return line.substr(eq + 1);
    }
    return std::nullopt;
}

std::string ValueOf(const std::vector<std::string>& lines, std::string_view name) {
    // A missing name and an empty value both give an empty string.
    return FindValue(lines, name).value_or(std::string());
}

std::string_view FileNamePartCp932(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto b = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(b)) {
            ++i; // the trail byte (0x5C in "表" or "ソ") is no separator
            continue;
        }
        // Keeps what follows the last separator: C:\dir\a.txt and C:a.txt both give "a.txt", and a
        // path ending in a separator gives an empty view.
        if (b == '\\' || b == '/' || b == ':') start = i + 1;
    }
    return path.substr(start);
}

} // namespace kivo
