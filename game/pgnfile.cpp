#include "game/pgnfile.h"

#include "bytetext/cp932.h"

#include <algorithm>
#include <cstdint>

namespace kivo {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Code page 1252's characters at 0x80 to 0x9F; 0 where it has none.
constexpr std::uint16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool HasCommonDoubleByte(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue; // ASCII, half-width kana
        if (b >= 0x81 && b <= 0x9F) return true;
        ++i; // the trail byte of a lead byte 0xE0 to 0xFC
    }
    return false;
}

} // namespace

FileEncoding GuessFileEncoding(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return FileEncoding::Utf8;
    if (IsValidCp932(bytes) && HasCommonDoubleByte(bytes)) return FileEncoding::Cp932;
    return FileEncoding::Latin1;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            AppendUtf8(out, Cp1252High[b - 0x80] != 0 ? Cp1252High[b - 0x80] : 0xFFFD);
        else
            AppendUtf8(out, b);
    }
    return out;
}

FileText FileTextToCp932(std::string_view bytes) {
    FileText t;
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        t.binary = true;
    }
    if (bytes.starts_with(Utf8Bom)) {
        bytes.remove_prefix(Utf8Bom.size());
        // The mark says UTF-8; bytes that are not become "？" as in any UTF-8 text.
        t.encoding = FileEncoding::Utf8;
    } else {
        t.encoding = GuessFileEncoding(bytes);
    }
    // Plain ASCII, as most PGN files are, is the same text in every encoding.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (t.encoding == FileEncoding::Cp932 || ascii) {
        t.cp932.assign(bytes);
        return t;
    }
    const std::string utf8 =
        t.encoding == FileEncoding::Latin1 ? Latin1ToUtf8(bytes) : std::string(bytes);
    t.cp932 = Utf8ToCp932(utf8);
    // Whatever does not come back unchanged was lost on the way.
    t.lossy = Cp932ToUtf8(t.cp932) != utf8;
    return t;
}

std::string Cp932ToFileText(std::string_view cp932) {
    return Cp932ToUtf8(cp932);
}

} // namespace kivo
