// The code page 932 mapping as lookup tables, read once from glibc iconv ("CP932")
// so that the mapping stays the system's. Internal to the platform layer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kivo::codec {

struct Cp932Tables {
    // Decoding marks "no character" with U+FFFF, which code page 932 never gives.
    static constexpr std::uint16_t kNoChar = 0xFFFF;

    // The character of each byte taken alone.
    std::array<std::uint16_t, 256> single;
    // For a byte that starts a double-byte character: 1 + its row in `pairs`;
    // 0 for any other byte.
    std::array<std::uint8_t, 256> row;
    // The character of each lead byte (by row) and following byte.
    std::vector<std::array<std::uint16_t, 256>> pairs;

    // Encoding: the code page 932 code of each BMP character; 0 where there is
    // none, below 0x100 a single byte, else lead byte * 256 + trail byte. The
    // yen sign and the overline have none, as have the surrogates.
    std::array<std::uint16_t, 0x10000> encode;
    // Whether the Unicode tag characters (U+E0000 to U+E007F) are left out rather
    // than replaced, as glibc does. Code page 932 has no other character beyond
    // the BMP.
    bool dropsTagCharacters;
};

// Reads the tables from iconv. Throws KivoError when the system has no CP932
// conversion.
std::unique_ptr<Cp932Tables> BuildCp932Tables();

// The tables, built on first use (a few milliseconds) and shared by all threads.
const Cp932Tables& Tables();

} // namespace kivo::codec
