// Code page 932 <-> Unicode through glibc iconv ("CP932").
//
// Large texts (the clipboard may hold megabytes) are converted with one iconv call
// over the whole text; only where iconv stops at a bad or unmappable character do
// we step over that one character by hand and go on with the rest in one call again.
#include "platform/cp932.h"

#include "platform/errors.h"
#include "platform/iconvcodec.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace kivo {
namespace codec {
namespace {

enum Direction { kCp932ToUtf8, kCp932ToUtf16, kUtf8ToCp932, kDirections };

// iconv descriptors are opened once per thread and kept: opening one costs far
// more than converting a short literal.
struct Descriptors {
    iconv_t cd[kDirections];
    Descriptors() {
        for (auto& c : cd) c = reinterpret_cast<iconv_t>(-1);
    }
    ~Descriptors() {
        for (auto& c : cd)
            if (c != reinterpret_cast<iconv_t>(-1)) iconv_close(c);
    }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;
};

iconv_t Descriptor(Direction d) {
    thread_local Descriptors descriptors;
    iconv_t& cd = descriptors.cd[d];
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        const char* utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
        switch (d) {
        case kCp932ToUtf8:
            cd = iconv_open("UTF-8", "CP932");
            break;
        case kCp932ToUtf16:
            cd = iconv_open(utf16, "CP932");
            break;
        case kUtf8ToCp932:
            cd = iconv_open("CP932", "UTF-8");
            break;
        default:
            break;
        }
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw KivoError("kivo: the system cannot convert code page 932 (iconv CP932)");
    } else {
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    }
    return cd;
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Output buffer of a conversion: a string grown geometrically, never rebuilt.
class Output {
public:
    explicit Output(std::size_t initial) { buf_.resize(initial < 16 ? 16 : initial); }
    char* Cursor() { return buf_.data() + used_; }
    std::size_t Room() const { return buf_.size() - used_; }
    void Advance(std::size_t n) { used_ += n; }
    void Reserve(std::size_t n) {
        if (Room() >= n) return;
        std::size_t size = buf_.size() * 2;
        while (size - used_ < n) size *= 2;
        buf_.resize(size);
    }
    void Append(std::string_view s) {
        Reserve(s.size());
        std::memcpy(Cursor(), s.data(), s.size());
        used_ += s.size();
    }
    std::string Take() {
        buf_.resize(used_);
        return std::move(buf_);
    }

private:
    std::string buf_;
    std::size_t used_ = 0;
};

// How many input bytes one replacement stands for when iconv stops at `rest`.
using SkipFn = std::size_t (*)(std::string_view rest);
// How many input bytes at the start of `rest` are sure to be refused (0: not sure).
// Lets a run of bad bytes be replaced without calling iconv for each.
using KnownBadFn = std::size_t (*)(std::string_view rest);

std::size_t SkipCp932(std::string_view rest) {
    const auto b = static_cast<unsigned char>(rest[0]);
    if (IsLeadByte(b) && rest.size() >= 2 && IsTrailByte(static_cast<unsigned char>(rest[1])))
        return 2; // a double-byte code that has no character
    return 1;     // a byte that cannot start a character, or a lead byte without trail
}

std::size_t KnownBadCp932(std::string_view rest) {
    const auto b = static_cast<unsigned char>(rest[0]);
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) return 1;
    if (IsLeadByte(b) && (rest.size() < 2 || !IsTrailByte(static_cast<unsigned char>(rest[1]))))
        return 1;
    return 0;
}

// Converts `in` with iconv, appending to `out`; each character iconv refuses is
// replaced by `replacement`.
//
// iconv goes through an internal buffer, and a character refused late in that
// chain costs work in proportion to the piece handed over. So the text is handed
// over in pieces: large ones while it converts cleanly, small ones right after a
// refused character, growing again as the text goes on cleanly. That keeps a text
// full of missing characters (a clipboard of emoji) linear and fast.
void Convert(iconv_t cd, std::string_view in, std::string_view replacement, SkipFn skip,
             KnownBadFn knownBad, Output& out) {
    constexpr std::size_t kSmallPiece = 64, kLargePiece = std::size_t{1} << 16;
    const char* const end = in.data() + in.size();
    char* src = const_cast<char*>(in.data());
    std::size_t piece = kLargePiece;
    while (src < end) {
        std::size_t left = std::min<std::size_t>(piece, static_cast<std::size_t>(end - src));
        const char* const pieceEnd = src + left;
        char* dst = out.Cursor();
        std::size_t room = out.Room();
        const std::size_t before = room;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.Advance(before - room);
        if (r != static_cast<std::size_t>(-1)) {
            piece = std::min(piece * 2, kLargePiece);
            continue;
        }
        if (errno == E2BIG) {
            out.Reserve(out.Room() + left + 16);
            continue;
        }
        if (errno == EINVAL && pieceEnd < end) {
            // A character cut by the end of the piece: the next piece starts with it.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        // EILSEQ, or EINVAL for a character cut off at the end of the text.
        const std::size_t n = skip(std::string_view(src, static_cast<std::size_t>(end - src)));
        out.Append(replacement);
        src += n;
        while (src < end) {
            const std::size_t bad =
                knownBad(std::string_view(src, static_cast<std::size_t>(end - src)));
            if (bad == 0) break;
            out.Append(replacement);
            src += bad;
        }
        piece = kSmallPiece;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

std::string DecodeCp932(std::string_view in, Direction d, std::string_view replacement,
                        std::size_t estimate) {
    Output out(estimate);
    Convert(Descriptor(d), in, replacement, SkipCp932, KnownBadCp932, out);
    return out.Take();
}

// Characters that iconv would turn into an ASCII byte although code page 932 has no
// such character: YEN SIGN -> "\" and OVERLINE -> "~". A yen sign taken for a
// backslash would change what a path or a text means, so both become "？".
std::size_t NextOneWayAscii(std::string_view s, std::size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = from; i < n; ++i) {
        if (p[i] == 0xC2) {
            if (i + 1 < n && p[i + 1] == 0xA5) return i;
        } else if (p[i] == 0xE2) {
            if (i + 2 < n && p[i + 1] == 0x80 && p[i + 2] == 0xBE) return i;
        }
    }
    return n;
}

std::size_t SkipUtf8(std::string_view rest) {
    return Utf8SequenceLength(rest);
}

std::size_t KnownBadUtf8(std::string_view rest) {
    const auto b = static_cast<unsigned char>(rest[0]);
    if (b < 0x80) return 0;
    const std::size_t len = Utf8SequenceLength(rest);
    const std::size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (len < want) return len; // bad UTF-8
    if (len == 4) return 4;     // beyond U+FFFF: code page 932 has nothing there
    return 0;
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

std::string Cp932ToUtf8Bytes(std::string_view cp932) {
    return DecodeCp932(cp932, kCp932ToUtf8, "\xEF\xBF\xBD", cp932.size() + cp932.size() / 2);
}

std::string Cp932ToUtf16Bytes(std::string_view cp932) {
    const char* fffd = std::endian::native == std::endian::little ? "\xFD\xFF" : "\xFF\xFD";
    return DecodeCp932(cp932, kCp932ToUtf16, std::string_view(fffd, 2), cp932.size() * 2);
}

std::string Utf8ToCp932Bytes(std::string_view utf8) {
    Output out(utf8.size());
    iconv_t cd = Descriptor(kUtf8ToCp932);
    std::size_t from = 0;
    while (from < utf8.size()) {
        const std::size_t stop = NextOneWayAscii(utf8, from);
        Convert(cd, utf8.substr(from, stop - from), Cp932QuestionMark, SkipUtf8, KnownBadUtf8, out);
        if (stop == utf8.size()) break;
        out.Append(Cp932QuestionMark);
        from = stop + Utf8SequenceLength(utf8.substr(stop));
    }
    return out.Take();
}

} // namespace codec

std::string Cp932ToUtf8(std::string_view cp932) {
    const std::size_t ascii = codec::AsciiPrefix(cp932);
    if (ascii == cp932.size()) return std::string(cp932);
    std::string rest = codec::Cp932ToUtf8Bytes(cp932.substr(ascii));
    if (ascii == 0) return rest;
    std::string out;
    out.reserve(ascii + rest.size());
    out.append(cp932.substr(0, ascii)).append(rest);
    return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
    const std::size_t ascii = codec::AsciiPrefix(utf8);
    if (ascii == utf8.size()) return std::string(utf8);
    std::string rest = codec::Utf8ToCp932Bytes(utf8.substr(ascii));
    if (ascii == 0) return rest;
    std::string out;
    out.reserve(ascii + rest.size());
    out.append(utf8.substr(0, ascii)).append(rest);
    return out;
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
