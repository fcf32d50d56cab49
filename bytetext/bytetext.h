// Small helpers on code page 932 byte texts that several parts of the program
// share: stepping over double-byte characters, the ideographic space, blank
// trimming and integer conversion. Plain C++ with no dependencies.
//
// bytetext/ is the program's text library, under every other part: these helpers,
// the code page 932 codec (cp932.h, with its tables and the iconv wrapper), the
// run-time helpers (rtl.h) and the error types (errors.h). It links no Qt; the Qt
// side of the codec is platform/qtcodec.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kivo {

// The lead-byte test of code page 932: the first byte of a double-byte character.
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes of the character that starts at `p` in a text that ends at `end`
// (p < end): 2 for a lead byte with a byte after it, whatever that byte is, and 1
// for any other byte, a lead byte at the very end included. Walking a text by
// this length never takes the second byte of a double-byte character (0x5C in
// "ソ", say) for a character of its own.
constexpr std::size_t CharBytesAt(const char* p, const char* end) {
    return IsLeadByte(static_cast<unsigned char>(*p)) && end - p >= 2 ? 2 : 1;
}
// The same for the character at `i` (i < text.size()).
constexpr std::size_t CharBytesAt(std::string_view text, std::size_t i) {
    return CharBytesAt(text.data() + i, text.data() + text.size());
}

// Whether the ideographic space, the double-byte character 0x81 0x40, starts at
// `p` in a text that ends at `end` (p < end).
constexpr bool IsIdeoSpaceAt(const char* p, const char* end) {
    return static_cast<unsigned char>(p[0]) == 0x81 && end - p >= 2 && p[1] == '\x40';
}
// The same at `i` (i < text.size()).
constexpr bool IsIdeoSpaceAt(std::string_view text, std::size_t i) {
    return IsIdeoSpaceAt(text.data() + i, text.data() + text.size());
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading bytes of value 32 or less and ideographic spaces (0x81 0x40, only
// recognised while at least two bytes remain).
std::string_view TrimLeftBlanks(std::string_view text);

// The value of a text of decimal digits only ("007" gives 7). The empty text
// gives -1; a text whose k-th byte is the first that is no digit gives -k. A
// value beyond 2147483647 is no number either: it gives the negative position of
// the digit at which the value passes that limit. Positions beyond the 32-bit
// range give -2147483647.
std::int32_t Str2NonNegInt(std::string_view text);

// 32-bit integer conversion: optional leading blanks (byte 32 only), an optional
// "+" or "-", then decimal digits, or hexadecimal digits after "$", "x" or "0x"
// (either letter case). Nothing may follow the digits. The value must fit a signed
// 32-bit integer. Gives nothing on failure.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

} // namespace kivo
