// The BMP file format as far as the program judges and decodes it itself: the
// header, whether the file is as long as the header promises, and the fast path
// for uncompressed 24-bit pictures (the kind the program's sets are made of).
// Every other kind is left to Qt's BMP loader.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kivo {

// The header of a BMP file: the file header and the fields of the bitmap header
// that the program reads. An OS/2 core header (12 bytes) fills width, height,
// planes and bitCount; a Windows header (40 bytes or more) all of them, but only
// when all of its first 40 bytes are there (`cutOff` otherwise). Headers of other
// sizes fill only offBits and infoSize.
struct BmpHeader {
    std::uint32_t offBits = 0;          // where the first stored row starts
    std::uint32_t infoSize = 0;         // the size of the bitmap header
    bool cutOff = false;                // a Windows header that the file ends inside
    std::int64_t width = 0, height = 0; // as stored: a Windows header's are signed
    std::uint32_t planes = 0, bitCount = 0, compression = 0, sizeImage = 0;

    bool Core() const { return infoSize == 12; }
    bool Windows() const { return infoSize >= 40 && !cutOff; }
};

// The header of `file`; nothing for a file of fewer than 26 bytes or one that does
// not start with "BM".
std::optional<BmpHeader> ReadBmpHeader(std::string_view file);

// False when the file is shorter than its BMP header promises. The bitmap loader
// accepts a cut-off file and fills the missing rows, so this is checked here.
// Headers that cannot be judged are left to the loader.
bool BmpLengthComplete(std::string_view file);

// The compression of a BMP with a Windows header: 1 RLE8, 2 RLE4; 0 for any other.
std::uint32_t RleCompression(std::string_view file);

// Where the pixels of an uncompressed 24-bit BMP with a Windows header lie, judged
// from its header and its length. Nothing for any other kind (and for a file
// shorter than its header promises).
struct Rgb24Layout {
    QSize size;
    std::uint32_t offBits = 0; // where the first stored row starts
    std::int64_t stride = 0;   // the bytes of a stored row, padding included
    bool bottomUp = true;      // rows stored from the bottom up (a positive height)
};
std::optional<Rgb24Layout> Rgb24BmpLayout(std::string_view file);

// A picture Rgb24BmpLayout accepts, decoded here in one pass: the loader takes
// about ten times as long. Gives a null picture for any other kind, which is
// left to the loader.
QImage DecodeRgb24Bmp(std::string_view file);

} // namespace kivo
