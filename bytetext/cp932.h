// Code page 932 (Shift_JIS as Windows writes it): the program's own text encoding.
// Everything here is plain C++; the QString side lives in qtcodec.h.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The double-byte question mark "？" that stands for a character code page 932 lacks.
inline constexpr std::string_view Cp932QuestionMark = "\x81\x48";

// Code page 932 bytes to UTF-8. Bytes that are no valid code page 932 become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to code page 932. A character that code page 932 lacks, and any byte that
// is no valid UTF-8, becomes "？" (0x81 0x48), never an ASCII byte. The invisible
// Unicode tag characters (U+E0000 to U+E007F, inside some flag emoji) are left out.
std::string Utf8ToCp932(std::string_view utf8);

// The program's texts are written as UTF-8 literals in the sources; Sj turns one
// into the code page 932 bytes the program works with.
inline std::string Sj(std::string_view utf8Literal) {
    return Utf8ToCp932(utf8Literal);
}

// True when the bytes form valid UTF-8 (an empty text and plain ASCII are valid).
bool IsValidUtf8(std::string_view bytes);

// True when every byte and byte pair is a character of code page 932 (plain
// ASCII is valid; a lead byte at the very end is not).
bool IsValidCp932(std::string_view bytes);

// Whether a text file a user wrote is UTF-8 rather than code page 932: it must be
// valid UTF-8, and either start with the UTF-8 byte-order mark or hold bytes that
// cannot be code page 932 text. A file that reads as code page 932 is taken as
// code page 932, so no Shift_JIS text is ever converted; Shift_JIS with
// half-width katakana (0xC2 to 0xDF before 0x80 to 0xBF) is often valid UTF-8 too.
bool IsUtf8Text(std::string_view bytes);

} // namespace kivo
