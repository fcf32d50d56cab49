// The codec against glibc iconv asked one character at a time, over every BMP
// character and every one- and two-byte code page 932 sequence. The codec works
// from tables for speed; this is what keeps those tables exactly iconv's CP932.
#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "platform/qtcodec.h"

#include "tests/support/testsupport.h"
#include <QString>
#include <bit>
#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {
namespace {

const char* const kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const std::string kQuestionMark = "\x81\x48";

// One iconv conversion, asked about one character's bytes at a time.
class Iconv {
public:
    enum class Result { Done, Incomplete, Refused };

    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) ADD_FAILURE() << "iconv " << from << " -> " << to;
    }
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Done when all of `in` converts; `out` then holds the result.
    Result Convert(std::string_view in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[32];
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
        if (r == static_cast<std::size_t>(-1))
            return errno == EINVAL ? Result::Incomplete : Result::Refused;
        if (left != 0) return Result::Refused;
        out.assign(buf, static_cast<std::size_t>(dst - buf));
        return Result::Done;
    }

private:
    iconv_t cd_;
};

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Code page 932 bytes decoded character by character: a byte iconv takes alone,
// else a lead byte and the next byte as one character; what iconv refuses is
// `replacement`, standing for a lead byte and its trail byte together.
std::string DecodeReference(Iconv& cd, std::string_view in, std::string_view replacement) {
    std::string out, ch;
    std::size_t i = 0;
    while (i < in.size()) {
        const Iconv::Result one = cd.Convert(in.substr(i, 1), ch);
        if (one == Iconv::Result::Done) {
            out += ch;
            i += 1;
            continue;
        }
        const bool hasNext = i + 1 < in.size();
        if (one == Iconv::Result::Incomplete && hasNext &&
            cd.Convert(in.substr(i, 2), ch) == Iconv::Result::Done) {
            out += ch;
            i += 2;
            continue;
        }
        out += replacement;
        const auto b = static_cast<unsigned char>(in[i]);
        i += IsLeadByte(b) && hasNext && IsTrailByte(static_cast<unsigned char>(in[i + 1])) ? 2 : 1;
    }
    return out;
}

// One character's code page 932 bytes by iconv; "？" for what it refuses and
// for the yen sign and the overline, which iconv would make "\" and "~".
std::string EncodeCharReference(Iconv& cd, std::string_view ch, bool isYenOrOverline) {
    std::string bytes;
    if (isYenOrOverline || cd.Convert(ch, bytes) != Iconv::Result::Done) return kQuestionMark;
    return bytes;
}

// QString to code page 932, one character (a surrogate pair is one) at a time.
std::string FromQStringReference(const QString& text) {
    Iconv cd("CP932", kUtf16);
    std::string out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        const qsizetype len =
            c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate() ? 2 : 1;
        const std::string_view ch(reinterpret_cast<const char*>(text.constData() + i),
                                  static_cast<std::size_t>(len) * 2);
        out += EncodeCharReference(cd, ch, c.unicode() == 0xA5 || c.unicode() == 0x203E);
        i += len;
    }
    return out;
}

// True when `prefix` can be completed to a character: iconv takes it followed by
// continuation bytes.
bool StartsUtf8Character(Iconv& validate, std::string_view prefix) {
    std::string ch;
    for (char fill : {'\x80', '\xBF'})
        for (std::size_t more = 1; prefix.size() + more <= 4; ++more)
            if (validate.Convert(std::string(prefix) + std::string(more, fill), ch) ==
                Iconv::Result::Done)
                return true;
    return false;
}

// UTF-8 to code page 932, one character at a time. Where there is no complete
// character, the bytes that could still start one are replaced together.
std::string Utf8ToCp932Reference(std::string_view utf8) {
    Iconv validate(kUtf16, "UTF-8");
    Iconv cd("CP932", "UTF-8");
    std::string out, ch;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t complete = 0, prefix = 1;
        for (std::size_t k = 1; k <= 4 && i + k <= utf8.size(); ++k) {
            if (validate.Convert(utf8.substr(i, k), ch) == Iconv::Result::Done) {
                complete = k;
                break;
            }
            if (!StartsUtf8Character(validate, utf8.substr(i, k))) break;
            prefix = k;
        }
        if (complete == 0) {
            out += kQuestionMark;
            i += prefix;
            continue;
        }
        const std::string_view c = utf8.substr(i, complete);
        out += EncodeCharReference(cd, c, c == "\xC2\xA5" || c == "\xE2\x80\xBE");
        i += complete;
    }
    return out;
}

using test::Hex;

// Where two long results part, with a little of each around it.
std::string FirstDifference(std::string_view got, std::string_view want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    if (i == got.size() && i == want.size()) return "";
    const std::size_t from = i < 8 ? 0 : i - 8;
    return "at byte " + std::to_string(i) + ": got " + Hex(got.substr(from, 24)) + ", want " +
           Hex(want.substr(from, 24));
}

std::string Utf16Bytes(const QString& s) {
    return std::string(reinterpret_cast<const char*>(s.constData()),
                       static_cast<std::size_t>(s.size()) * 2);
}

// Every BMP character, surrogates included, each after a blank (so each surrogate
// stands alone) and once more all in a row (ASCII runs, a character after each).
TEST(Cp932Reference, FromQStringTakesEveryBmpCharacterLikeIconv) {
    QString spaced, inRow;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        spaced.append(QChar(' ')).append(QChar(static_cast<char16_t>(c)));
        inRow.append(QChar(static_cast<char16_t>(c)));
    }
    // Surrogate pairs (characters beyond the BMP, the tag characters U+E0000 to
    // U+E007F and their neighbours among them), a pair the wrong way round, and a
    // high surrogate at the very end.
    QString pairs;
    for (char16_t k = 0; k < 0x400; ++k)
        pairs.append(QChar(static_cast<char16_t>(0xD800 + k)))
            .append(QChar(static_cast<char16_t>(0xDC00 + (k ^ 0x155))));
    for (char16_t k = 0; k < 0x400; ++k)
        pairs.append(QChar(0xDB40)).append(QChar(static_cast<char16_t>(0xDC00 + k)));
    pairs.append(QChar(0xDC00)).append(QChar(0xD800)).append(QChar('a')).append(QChar(0xDBFF));

    for (const QString* text : {&spaced, &inRow, &pairs}) {
        const std::string want = FromQStringReference(*text);
        const std::string got = FromQString(*text);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
}

TEST(Cp932Reference, Utf8ToCp932TakesEveryBmpCharacterLikeIconv) {
    QString all;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all.append(QChar(' ')).append(QChar(static_cast<char16_t>(c)));
    const QByteArray utf8 = all.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const std::string want = Utf8ToCp932Reference(text);
    const std::string got = Utf8ToCp932(text);
    EXPECT_TRUE(got == want) << FirstDifference(got, want);
}

// Bad UTF-8: every one- and two-byte text, and three- and four-byte texts around
// the edges of the sequences (overlong forms, surrogates, beyond U+10FFFF).
TEST(Cp932Reference, Utf8ToCp932TakesBadUtf8LikeIconv) {
    std::vector<std::string> texts;
    for (int a = 0; a < 256; ++a) {
        texts.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    const unsigned char leads[] = {0xC2, 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5};
    const unsigned char seconds[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE3};
    for (unsigned char a : leads)
        for (unsigned char b : seconds)
            for (int c = 0; c < 256; ++c) {
                const std::string three = {static_cast<char>(a), static_cast<char>(b),
                                           static_cast<char>(c)};
                texts.push_back(three);
                texts.push_back(three + "\x80z");
                texts.push_back(three + "\xBF\xE6\x97\xA5");
            }
    int failures = 0;
    for (const std::string& t : texts) {
        const std::string want = Utf8ToCp932Reference(t);
        const std::string got = Utf8ToCp932(t);
        if (got != want && ++failures <= 10)
            ADD_FAILURE() << Hex(t) << ": got " << Hex(got) << ", want " << Hex(want);
    }
    EXPECT_EQ(failures, 0);
}

// Every one- and two-byte sequence, valid or not, alone and all in a row, and
// every non-ASCII byte before a run of ASCII.
TEST(Cp932Reference, DecodesEverySequenceLikeIconv) {
    Iconv toUtf16(kUtf16, "CP932");
    Iconv toUtf8("UTF-8", "CP932");
    const char16_t fffd16 = 0xFFFD;
    const std::string_view fffd(reinterpret_cast<const char*>(&fffd16), 2);
    const std::string fffd8 = "\xEF\xBF\xBD";

    std::vector<std::string> texts;
    std::string inRow;
    for (int a = 0; a < 256; ++a) {
        texts.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            texts.push_back({static_cast<char>(a), static_cast<char>(b)});
            inRow += texts.back();
        }
    }
    for (int a = 0x80; a < 256; ++a)
        inRow += static_cast<char>(a) + std::string("0123456789abcdefg\\~");
    texts.push_back(inRow);

    int failures = 0;
    for (const std::string& t : texts) {
        const std::string want16 = DecodeReference(toUtf16, t, fffd);
        const std::string got16 = Utf16Bytes(ToQString(t));
        const std::string want8 = DecodeReference(toUtf8, t, fffd8);
        const std::string got8 = Cp932ToUtf8(t);
        if (got16 != want16 && ++failures <= 10)
            ADD_FAILURE() << "ToQString " << Hex(t.substr(0, 8)) << ": "
                          << FirstDifference(got16, want16);
        if (got8 != want8 && ++failures <= 10)
            ADD_FAILURE() << "Cp932ToUtf8 " << Hex(t.substr(0, 8)) << ": "
                          << FirstDifference(got8, want8);
    }
    EXPECT_EQ(failures, 0);
}

// A text of ASCII alone, which is converted without the tables, converts as iconv
// converts it, every byte of 0 to 127 included.
TEST(Cp932Reference, AsciiAloneLikeIconv) {
    std::string ascii;
    for (int b = 0; b < 128; ++b) ascii += static_cast<char>(b);
    ascii += "FEN rnbqkbnr/8 w KQkq - 0 1 \\~";
    Iconv toUtf8("UTF-8", "CP932");
    Iconv fromUtf8("CP932", "UTF-8");
    std::string utf8, cp932;
    for (const char c : ascii) {
        std::string out;
        ASSERT_EQ(toUtf8.Convert({&c, 1}, out), Iconv::Result::Done) << int(c);
        utf8 += out;
        ASSERT_EQ(fromUtf8.Convert({&c, 1}, out), Iconv::Result::Done) << int(c);
        cp932 += out;
    }
    EXPECT_EQ(Cp932ToUtf8(ascii), utf8);
    EXPECT_EQ(Utf8ToCp932(ascii), cp932);
    const QString text = ToQString(ascii);
    EXPECT_EQ(text, QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())));
    EXPECT_EQ(FromQString(text), ascii);
}

// Runs of ASCII of every length between other characters: the ASCII is copied in
// blocks, and every place a block can end in must be right.
TEST(Cp932Reference, AsciiRunsOfEveryLengthLikeIconv) {
    std::mt19937 random(932);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string ascii = "FEN rnbqkbnr/8 w KQkq - 0 1 \\~\r\n";
    Iconv toUtf16(kUtf16, "CP932");
    Iconv toUtf8("UTF-8", "CP932");
    const char16_t fffd16 = 0xFFFD;
    const std::string_view fffd(reinterpret_cast<const char*>(&fffd16), 2);

    for (int round = 0; round < 40; ++round) {
        std::string cp932, utf8;
        QString text;
        for (int item = 0; item < 300; ++item) {
            const int run = pick(40);
            for (int k = 0; k < run; ++k) {
                const char c =
                    ascii[static_cast<std::size_t>(pick(static_cast<int>(ascii.size())))];
                cp932 += c;
                utf8 += c;
                text.append(QChar(c));
            }
            cp932 += static_cast<char>(0x80 + pick(0x80));
            if (pick(2)) cp932 += static_cast<char>(0x40 + pick(0xC0));
            const auto c = static_cast<char16_t>(0x80 + pick(0x10000 - 0x80));
            text.append(QChar(c));
            if (c < 0xD800 || c > 0xDFFF)
                utf8 += QString(QChar(c)).toUtf8().toStdString();
            else
                utf8 += static_cast<char>(0x80 + pick(0x80)); // bad UTF-8
        }
        const std::string want16 = DecodeReference(toUtf16, cp932, fffd);
        const std::string got16 = Utf16Bytes(ToQString(cp932));
        EXPECT_TRUE(got16 == want16) << "ToQString " << FirstDifference(got16, want16);
        const std::string want8 = DecodeReference(toUtf8, cp932, "\xEF\xBF\xBD");
        const std::string got8 = Cp932ToUtf8(cp932);
        EXPECT_TRUE(got8 == want8) << "Cp932ToUtf8 " << FirstDifference(got8, want8);
        const std::string wantFrom = FromQStringReference(text);
        const std::string gotFrom = FromQString(text);
        EXPECT_TRUE(gotFrom == wantFrom) << "FromQString " << FirstDifference(gotFrom, wantFrom);
        const std::string wantSj = Utf8ToCp932Reference(utf8);
        const std::string gotSj = Utf8ToCp932(utf8);
        EXPECT_TRUE(gotSj == wantSj) << "Utf8ToCp932 " << FirstDifference(gotSj, wantSj);
    }
}

} // namespace
} // namespace kivo
