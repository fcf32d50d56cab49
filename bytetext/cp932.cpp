// Code page 932 <-> Unicode from lookup tables read from glibc iconv ("CP932").
//
// Clipboard texts run to a hundred megabytes. Each conversion copies runs of ASCII
// in blocks of 16 bytes and looks every other character up in a table; the output
// is sized once up front (or grown geometrically), nothing is allocated per
// character.
#include "bytetext/cp932.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932tables.h"
#include "bytetext/iconvcodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo {
namespace codec {
namespace {

constexpr std::uint16_t kNoChar = Cp932Tables::kNoChar;
constexpr char16_t kReplacement = 0xFFFD;

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The decoding tables, held in locals of the conversion loop.
class Decoder {
public:
    explicit Decoder(const Cp932Tables& t)
        : single_(t.single.data()), row_(t.row.data()), pairs_(t.pairs.data()) {}

    // The character of the non-ASCII byte at `p` (p < end) and the bytes it takes.
    char16_t Char(const unsigned char* p, const unsigned char* end, std::size_t& len) const {
        const unsigned char b = *p;
        const std::uint16_t s = single_[b];
        if (s != kNoChar) {
            len = 1;
            return s;
        }
        const bool hasNext = end - p >= 2;
        if (row_[b] != 0 && hasNext) {
            const std::uint16_t u = pairs_[row_[b] - 1u][p[1]];
            if (u != kNoChar) {
                len = 2;
                return u;
            }
        }
        // A lead byte and a trail byte without a character are one bad character;
        // a lead byte before any other byte is bad alone and that byte is kept.
        len = IsLeadByte(b) && hasNext && IsTrailByte(p[1]) ? 2 : 1;
        return kReplacement;
    }

private:
    const std::uint16_t* single_;
    const std::uint8_t* row_;
    const std::array<std::uint16_t, 256>* pairs_;
};

// Output whose size is known only roughly: a string grown geometrically and
// written through a cursor the loop keeps in a local.
class ByteOutput {
public:
    explicit ByteOutput(std::size_t estimate) : buf_(estimate + 32, '\0') {}
    char* Begin() { return buf_.data(); }
    char* End() { return buf_.data() + buf_.size(); }
    // Makes room for `n` bytes at `cursor`; returns the cursor in the new buffer.
    [[gnu::noinline]] char* Grow(char* cursor, std::size_t n) {
        const auto used = static_cast<std::size_t>(cursor - buf_.data());
        buf_.resize(std::max(buf_.size() * 2, used + n + 32));
        return buf_.data() + used;
    }
    std::string Take(char* cursor) {
        buf_.resize(static_cast<std::size_t>(cursor - buf_.data()));
        return std::move(buf_);
    }

private:
    std::string buf_;
};

// Copies the run of ASCII bytes at `p` as UTF-16 units to `o` and returns its
// length. While 16 bytes or more remain it writes whole blocks of 16 units, so
// `o` needs room for as many units as there are bytes from `p` to `end`.
std::size_t WidenAscii(const unsigned char* p, const unsigned char* end, char16_t* o) {
    std::size_t n = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - (p + n) >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + n), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + n + 8), _mm_unpackhi_epi8(v, zero));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high != 0) return n + static_cast<std::size_t>(std::countr_zero(high));
        n += 16;
    }
#endif
    while (p + n < end && p[n] < 0x80) {
        o[n] = p[n];
        ++n;
    }
    return n;
}

// Copies the run of ASCII bytes at `p` to `o`, at most `room` of them, and returns
// how many it copied.
std::size_t CopyAscii(const unsigned char* p, const unsigned char* end, char* o, std::size_t room) {
    std::size_t n = 0;
#if defined(__SSE2__)
    while (end - (p + n) >= 16 && room - n >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + n), v);
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high != 0) return n + static_cast<std::size_t>(std::countr_zero(high));
        n += 16;
    }
#endif
    while (p + n < end && n < room && p[n] < 0x80) {
        o[n] = static_cast<char>(p[n]);
        ++n;
    }
    return n;
}

// Copies the run of ASCII bytes at `p` to the output at `o`, making room when the
// run does not fit; moves `p`, `o` and `limit` on.
void PutAsciiRun(const unsigned char*& p, const unsigned char* end, char*& o, char*& limit,
                 ByteOutput& out) {
    const std::size_t n = CopyAscii(p, end, o, static_cast<std::size_t>(limit - o));
    p += n;
    o += n;
    if (p < end && *p < 0x80) { // out of room
        o = out.Grow(o, 16);
        limit = out.End();
    }
}

// Copies the run of ASCII units at `p` as bytes to `o` and returns its length.
// While 8 units or more remain it writes whole blocks of 8 bytes, so `o` needs
// room for as many bytes as there are units from `p` to `end`.
std::size_t NarrowAscii(const char16_t* p, const char16_t* end, char* o) {
    std::size_t n = 0;
#if defined(__SSE2__)
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - (p + n) >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + n), _mm_packus_epi16(v, v));
        const auto ascii = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, notAscii), zero)));
        if (ascii != 0xFFFF) return n + static_cast<std::size_t>(std::countr_one(ascii)) / 2;
        n += 8;
    }
#endif
    while (p + n < end && p[n] < 0x80) {
        o[n] = static_cast<char>(p[n]);
        ++n;
    }
    return n;
}

// How many units of `s` are no ASCII.
std::size_t CountNonAscii(std::u16string_view s) {
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto ascii = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, notAscii), zero)));
        count += 8 - static_cast<std::size_t>(std::popcount(ascii)) / 2;
    }
#endif
    for (; p < end; ++p) count += *p >= 0x80;
    return count;
}

void PutQuestionMark(char* o) {
    o[0] = Cp932QuestionMark[0];
    o[1] = Cp932QuestionMark[1];
}

// Writes the code page 932 code from the encoding table, or "？" for none (0).
// Returns the bytes written.
std::size_t PutCode(std::uint16_t code, char* o) {
    if (code >= 0x100) {
        o[0] = static_cast<char>(code >> 8);
        o[1] = static_cast<char>(code & 0xFF);
        return 2;
    }
    if (code != 0) {
        o[0] = static_cast<char>(code);
        return 1;
    }
    PutQuestionMark(o);
    return 2;
}

} // namespace

std::size_t AsciiPrefix(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i;
}

std::size_t Utf8SequenceLength(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    const unsigned char b = p[0];
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (b == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 1;
    }
    std::size_t k = 1;
    if (k >= n || p[k] < lo || p[k] > hi) return 1;
    for (++k; k < len; ++k)
        if (k >= n || p[k] < 0x80 || p[k] > 0xBF) return k;
    return len;
}

std::size_t Cp932ToUtf16(std::string_view cp932, char16_t* out) {
    // ASCII alone needs no tables: a start-up that converts only ASCII names and
    // numbers does not build them.
    if (AsciiPrefix(cp932) == cp932.size()) {
        for (const char c : cp932) *out++ = static_cast<unsigned char>(c);
        return cp932.size();
    }
    const Decoder decoder(Tables());
    const auto* p = reinterpret_cast<const unsigned char*>(cp932.data());
    const auto* const end = p + cp932.size();
    char16_t* o = out;
    while (p < end) {
        if (*p < 0x80) {
            const std::size_t n = WidenAscii(p, end, o);
            p += n;
            o += n;
            continue;
        }
        std::size_t len;
        *o++ = decoder.Char(p, end, len);
        p += len;
    }
    return static_cast<std::size_t>(o - out);
}

std::string Utf16ToCp932(std::u16string_view utf16) {
    const std::size_t nonAscii = CountNonAscii(utf16);
    if (nonAscii == 0) { // ASCII alone needs no tables
        std::string ascii(utf16.size(), '\0');
        for (std::size_t i = 0; i < utf16.size(); ++i) ascii[i] = static_cast<char>(utf16[i]);
        return ascii;
    }
    const Cp932Tables& tables = Tables();
    const std::uint16_t* const encode = tables.encode.data();
    const bool dropsTags = tables.dropsTagCharacters;
    const char16_t* p = utf16.data();
    const char16_t* const end = p + utf16.size();
    // Every unit gives one byte, at most two: exact room for the ASCII, two bytes
    // for every other unit.
    std::string out(utf16.size() + nonAscii, '\0');
    char* o = out.data();
    while (p < end) {
        const char16_t c = *p;
        if (c < 0x80) {
            const std::size_t n = NarrowAscii(p, end, o);
            p += n;
            o += n;
            continue;
        }
        const std::uint16_t code = encode[c];
        if (code != 0) {
            o += PutCode(code, o);
            ++p;
            continue;
        }
        // A surrogate pair stands for one character beyond the BMP, which code page
        // 932 lacks: one "？" for both units, or nothing for a tag character.
        if (IsHighSurrogate(c) && end - p >= 2 && IsLowSurrogate(p[1])) {
            const bool tag = c == 0xDB40 && p[1] <= 0xDC7F;
            p += 2;
            if (tag && dropsTags) continue;
        } else {
            ++p;
        }
        PutQuestionMark(o);
        o += 2;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

} // namespace codec

std::string Cp932ToUtf8(std::string_view cp932) {
    if (codec::AsciiPrefix(cp932) == cp932.size()) return std::string(cp932); // no tables needed
    const codec::Decoder decoder(codec::Tables());
    const auto* p = reinterpret_cast<const unsigned char*>(cp932.data());
    const auto* const end = p + cp932.size();
    codec::ByteOutput out(cp932.size() + cp932.size() / 2);
    char* o = out.Begin();
    char* limit = out.End();
    while (p < end) {
        if (*p < 0x80) {
            codec::PutAsciiRun(p, end, o, limit, out);
            continue;
        }
        if (limit - o < 3) {
            o = out.Grow(o, 3);
            limit = out.End();
        }
        std::size_t len;
        const char16_t u = decoder.Char(p, end, len);
        p += len;
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
        } else if (u < 0x800) {
            o[0] = static_cast<char>(0xC0 | (u >> 6));
            o[1] = static_cast<char>(0x80 | (u & 0x3F));
            o += 2;
        } else {
            o[0] = static_cast<char>(0xE0 | (u >> 12));
            o[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            o[2] = static_cast<char>(0x80 | (u & 0x3F));
            o += 3;
        }
    }
    return out.Take(o);
}

std::string Utf8ToCp932(std::string_view utf8) {
    if (codec::AsciiPrefix(utf8) == utf8.size()) return std::string(utf8); // no tables needed
    const codec::Cp932Tables& tables = codec::Tables();
    const std::uint16_t* const encode = tables.encode.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    // Code page 932 takes no more bytes than UTF-8 except for bad bytes.
    codec::ByteOutput out(utf8.size());
    char* o = out.Begin();
    char* limit = out.End();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            codec::PutAsciiRun(p, end, o, limit, out);
            continue;
        }
        if (limit - o < 2) {
            o = out.Grow(o, 2);
            limit = out.End();
        }
        const std::ptrdiff_t left = end - p;
        char32_t c = 0;
        std::size_t len = 0;
        if (b >= 0xE0 && b <= 0xEF && left >= 3) {
            const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
            if (p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80) {
                c = static_cast<char32_t>((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
                len = 3;
            }
        } else if (b >= 0xC2 && b <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
            c = static_cast<char32_t>((b & 0x1F) << 6 | (p[1] & 0x3F));
            len = 2;
        }
        if (len == 0) {
            // Bad UTF-8, or a character beyond the BMP, which code page 932 lacks:
            // "？", or nothing for a tag character (F3 A0 80 80 to F3 A0 81 BF).
            const std::size_t bad = codec::Utf8SequenceLength(
                std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(left)));
            const bool tag = bad == 4 && b == 0xF3 && p[1] == 0xA0 && p[2] <= 0x81;
            p += bad;
            if (tag && tables.dropsTagCharacters) continue;
            codec::PutQuestionMark(o);
            o += 2;
            continue;
        }
        p += len;
        o += codec::PutCode(encode[c], o);
    }
    return out.Take(o);
}

bool IsValidCp932(std::string_view bytes) {
    const codec::Decoder decoder(codec::Tables());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        std::size_t len;
        if (decoder.Char(p, end, len) == codec::kReplacement) return false;
        p += len;
    }
    return true;
}

bool IsUtf8Text(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (!IsValidUtf8(bytes)) return false;
    if (bytes.starts_with(bom)) return true;
    return codec::AsciiPrefix(bytes) < bytes.size() && !IsValidCp932(bytes);
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        i += codec::AsciiPrefix(bytes.substr(i));
        if (i >= n) break;
        const std::size_t len = codec::Utf8SequenceLength(bytes.substr(i));
        if (len == 1) return false; // a non-ASCII byte that starts no good sequence
        // Utf8SequenceLength gives the full length only for a complete good sequence;
        // a broken one gives its good prefix, which is shorter than its lead promises.
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (len != want) return false;
        i += len;
    }
    return true;
}

} // namespace kivo
