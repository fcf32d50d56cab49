// Small run-time library functions the program relies on: integer conversion
// that reports its failure, name=value lookup, file-name parts. Plain C++ on code
// page 932 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// As TryStrToInt of bytetext/bytetext.h, but a failure throws
// KivoError("'<text>' は整数ではありません").
std::int32_t StrToInt(std::string_view text);

// The text of the conversion's failure for a value.
std::string NotAnIntegerMessage(std::string_view text);

// ASCII letter case is ignored; every other byte compares exactly.
bool SameTextAscii(std::string_view a, std::string_view b);

// name=value lookup over the lines of a text file: the key is the text before a
// line's first "=", compared with `name` ignoring ASCII letter case; the first
// matching line wins; the value is everything after that "="; a missing key
// gives the empty text.
std::string ValueOf(const std::vector<std::string>& lines, std::string_view name);
// As ValueOf, but tells a missing key apart from an empty value.
std::optional<std::string> FindValue(const std::vector<std::string>& lines, std::string_view name);

// The file-name part of a code page 932 path: the text after the last "\", "/" or
// ":" that is not the second byte of a double-byte character.
std::string_view FileNamePartCp932(std::string_view path);

} // namespace kivo
