// Reading the code page 932 tables from glibc iconv.
//
// iconv is asked in bulk: every double-byte code of one lead byte in one buffer,
// every BMP character in one buffer. Asking code by code would cost about ten
// times as long; the tables are built at start-up, on the first literal.
#include "bytetext/cp932tables.h"

#include "bytetext/errors.h"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <string>

namespace kivo::codec {
namespace {

constexpr std::uint16_t kNoChar = Cp932Tables::kNoChar;

const char* Utf16Name() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

class Descriptor {
public:
    Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw KivoError("kivo: the system cannot convert code page 932 (iconv CP932)");
    }
    ~Descriptor() { iconv_close(cd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // One iconv call from the initial state; `in` and `out` move past what was
    // converted. Returns false where iconv stopped early (errno tells why).
    bool Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        const std::size_t r = iconv(cd_, &src, &inLeft, &out, &outLeft);
        in = src;
        return r != static_cast<std::size_t>(-1);
    }

private:
    iconv_t cd_;
};

// The single UTF-16 unit that exactly these code page 932 bytes give, or kNoChar;
// `incomplete` tells whether iconv waited for more bytes.
std::uint16_t DecodeOne(Descriptor& cd, const unsigned char* bytes, std::size_t n,
                        bool* incomplete = nullptr) {
    const char* in = reinterpret_cast<const char*>(bytes);
    std::size_t inLeft = n;
    char16_t out[4];
    char* dst = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    const bool ok = cd.Convert(in, inLeft, dst, outLeft);
    if (incomplete) *incomplete = !ok && errno == EINVAL;
    if (!ok || inLeft != 0 || sizeof out - outLeft != 2) return kNoChar;
    return static_cast<std::uint16_t>(out[0]);
}

// Every byte alone, then every byte after each byte that iconv takes as the start
// of a longer character.
void ReadDecoding(Cp932Tables& t) {
    Descriptor cd(Utf16Name(), "CP932");
    t.single.fill(kNoChar);
    t.row.fill(0);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        bool incomplete = false;
        t.single[byte] = DecodeOne(cd, &byte, 1, &incomplete);
        if (!incomplete) continue;
        t.pairs.emplace_back();
        t.pairs.back().fill(kNoChar);
        t.row[byte] = static_cast<std::uint8_t>(t.pairs.size());
    }

    for (int b = 0; b < 256; ++b) {
        if (t.row[b] == 0) continue;
        std::array<std::uint16_t, 256>& row = t.pairs[t.row[b] - 1u];
        unsigned char codes[512];
        for (int k = 0; k < 256; ++k) {
            codes[2 * k] = static_cast<unsigned char>(b);
            codes[2 * k + 1] = static_cast<unsigned char>(k);
        }
        // iconv converts the good codes up to the next bad one in one call; the bad
        // one is stepped over. Each good code must give exactly one unit, else the
        // row is asked code by code.
        int next = 0;
        bool byCode = false;
        while (next < 256 && !byCode) {
            const char* in = reinterpret_cast<const char*>(codes + 2 * next);
            std::size_t inLeft = static_cast<std::size_t>(512 - 2 * next);
            char16_t out[256];
            char* dst = reinterpret_cast<char*>(out);
            std::size_t outLeft = sizeof out;
            const bool ok = cd.Convert(in, inLeft, dst, outLeft);
            const std::size_t taken = static_cast<std::size_t>(512 - 2 * next) - inLeft;
            const std::size_t units = (sizeof out - outLeft) / 2;
            if (taken % 2 != 0 || units != taken / 2) {
                byCode = true;
                break;
            }
            for (std::size_t k = 0; k < units; ++k)
                row[static_cast<std::size_t>(next) + k] = out[k];
            next += static_cast<int>(units) + (ok ? 0 : 1);
        }
        if (byCode)
            for (int k = 0; k < 256; ++k) row[k] = DecodeOne(cd, codes + 2 * k, 2);
    }
}

std::uint16_t EncodeOne(Descriptor& cd, char16_t c) {
    const char* in = reinterpret_cast<const char*>(&c);
    std::size_t inLeft = 2;
    unsigned char out[4];
    char* dst = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    if (!cd.Convert(in, inLeft, dst, outLeft) || inLeft != 0) return 0;
    const std::size_t n = sizeof out - outLeft;
    if (n == 1) return out[0];
    if (n == 2) return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    return 0;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Every BMP character from U+0080 on, each followed by a line feed, through a
// conversion that leaves out what code page 932 lacks: the text between two line
// feeds of the result is the code of one character. (ASCII is copied as it is and
// never looked up.)
void ReadEncoding(Cp932Tables& t) {
    t.encode.fill(0);
    constexpr std::size_t kCharacters = 0x10000 - 0x80 - 0x800; // no ASCII, no surrogates
    std::u16string in(2 * kCharacters, u'\n');
    std::size_t i = 0;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c)
        if (!IsSurrogate(c)) {
            in[i] = static_cast<char16_t>(c);
            i += 2;
        }
    std::string out(3 * kCharacters, '\0');
    bool bulk = true;
    {
        Descriptor cd("CP932//IGNORE", Utf16Name());
        const char* src = reinterpret_cast<const char*>(in.data());
        std::size_t inLeft = in.size() * 2;
        char* dst = out.data();
        std::size_t outLeft = out.size();
        // With //IGNORE glibc reports a left-out character only after converting a
        // stretch, so it is called again until all is taken.
        while (inLeft > 0) {
            const std::size_t before = inLeft;
            const bool ok = cd.Convert(src, inLeft, dst, outLeft);
            if (inLeft == before || (!ok && errno != EILSEQ)) {
                bulk = false;
                break;
            }
        }
        out.resize(static_cast<std::size_t>(dst - out.data()));
    }

    const auto* at = reinterpret_cast<const unsigned char*>(out.data());
    const auto* const end = at + out.size();
    for (char32_t c = 0x80; c <= 0xFFFF && bulk; ++c) {
        if (IsSurrogate(c)) continue;
        const auto* lf = at;
        while (lf < end && *lf != '\n' && lf - at <= 2) ++lf;
        if (lf == end || *lf != '\n' || lf - at > 2) {
            bulk = false;
            break;
        }
        if (lf - at == 1) t.encode[c] = at[0];
        if (lf - at == 2) t.encode[c] = static_cast<std::uint16_t>(at[0] << 8 | at[1]);
        at = lf + 1;
    }
    if (!bulk || at != end) {
        t.encode.fill(0);
        Descriptor cd("CP932", Utf16Name());
        for (char32_t c = 0x80; c <= 0xFFFF; ++c)
            if (!IsSurrogate(c)) t.encode[c] = EncodeOne(cd, static_cast<char16_t>(c));
    }

    // iconv makes these the ASCII "\" and "~", which they are not: a yen sign taken
    // for a backslash would change what a path or a text means.
    t.encode[0x00A5] = 0; // YEN SIGN
    t.encode[0x203E] = 0; // OVERLINE
}

// glibc leaves the Unicode tag characters out of any conversion instead of
// refusing them; asked at both ends of their range.
bool DropsTagCharacters() {
    Descriptor cd("CP932", Utf16Name());
    for (char16_t low : {u'\xDC00', u'\xDC7F'}) {
        const char16_t tag[2] = {0xDB40, low};
        const char* in = reinterpret_cast<const char*>(tag);
        std::size_t inLeft = sizeof tag;
        char out[4];
        char* dst = out;
        std::size_t outLeft = sizeof out;
        if (!cd.Convert(in, inLeft, dst, outLeft) || inLeft != 0 || dst != out) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Cp932Tables> BuildCp932Tables() {
    auto t = std::make_unique<Cp932Tables>();
    ReadDecoding(*t);
    ReadEncoding(*t);
    t->dropsTagCharacters = DropsTagCharacters();
    return t;
}

const Cp932Tables& Tables() {
    static const std::unique_ptr<const Cp932Tables> tables = BuildCp932Tables();
    return *tables;
}

} // namespace kivo::codec
