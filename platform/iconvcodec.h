// The iconv conversions behind cp932.h and qtcodec.h. Internal to the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace kivo::codec {

// Code page 932 bytes to UTF-8 / to UTF-16 in the machine's byte order (as bytes).
// Bytes that are no valid code page 932 become U+FFFD: a lead byte followed by a
// trail byte counts as one character, any other bad byte as one on its own.
std::string Cp932ToUtf8Bytes(std::string_view cp932);
std::string Cp932ToUtf16Bytes(std::string_view cp932);

// UTF-8 to code page 932; characters code page 932 lacks and bad UTF-8 become "？".
std::string Utf8ToCp932Bytes(std::string_view utf8);

// The length of the bad UTF-8 sequence at the start of `s` (at least 1), or of the
// complete sequence when it is good: the span one replacement character stands for.
std::size_t Utf8SequenceLength(std::string_view s);

// The length of the leading run of ASCII bytes.
std::size_t AsciiPrefix(std::string_view s);

} // namespace kivo::codec
