// The bytes of a game file and the code page 932 text the readers work on. PGN
// files come in UTF-8 today, older ones in Latin-1 (as Windows writes it,
// code page 1252) and Japanese ones in code page 932; kivo writes UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

enum class FileEncoding {
    Utf8,   // valid UTF-8 (with or without the byte-order mark), plain ASCII too
    Cp932,  // not UTF-8, every byte pair a code page 932 character, and some
            // double-byte character of the common rows (lead byte 0x81 to 0x9F:
            // punctuation, kana, the first level of kanji) that Latin-1 text never has
    Latin1, // anything else: one character a byte, 0x80 to 0x9F as code page 1252 has them
};

// Which encoding a file's bytes are in (see FileEncoding).
FileEncoding GuessFileEncoding(std::string_view bytes);

struct FileText {
    std::string cp932;       // the text, as the readers take it
    FileEncoding encoding{}; // what the file was in
    bool lossy = false;      // some characters code page 932 lacks became "？"
    bool binary = false;     // a NUL byte: no text file (UTF-16, a picture, ...)
};

// The file's text in code page 932, converted from its encoding; a UTF-8
// byte-order mark is dropped. The text ends at a NUL byte (binary is set then).
FileText FileTextToCp932(std::string_view bytes);

// Code page 1252 (Latin-1 as Windows has it) to UTF-8; the five bytes 1252 leaves
// undefined become U+FFFD.
std::string Latin1ToUtf8(std::string_view bytes);

// The bytes kivo writes for a text: UTF-8, no byte-order mark.
std::string Cp932ToFileText(std::string_view cp932);

} // namespace kivo
