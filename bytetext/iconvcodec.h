// The conversions behind cp932.h and qtcodec.h. They work from tables read once
// from glibc iconv's CP932 (cp932tables.h). Internal to the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivo::codec {

// Code page 932 bytes to UTF-16 in `out`, which has room for cp932.size() units
// (no byte gives more than one). Returns the number of units written. Bytes that
// are no valid code page 932 become U+FFFD: a lead byte followed by a trail byte
// counts as one character, any other bad byte as one on its own.
std::size_t Cp932ToUtf16(std::string_view cp932, char16_t* out);

// UTF-16 to code page 932. A character code page 932 lacks (a surrogate pair is
// one character), a lone surrogate, the yen sign and the overline become "？".
// The Unicode tag characters (U+E0000 to U+E007F) are left out, as iconv does;
// Utf8ToCp932 does the same.
std::string Utf16ToCp932(std::u16string_view utf16);

// The length of the bad UTF-8 sequence at the start of `s` (at least 1), or of the
// complete sequence when it is good: the span one replacement character stands for.
std::size_t Utf8SequenceLength(std::string_view s);

// The length of the leading run of ASCII bytes.
std::size_t AsciiPrefix(std::string_view s);

} // namespace kivo::codec
