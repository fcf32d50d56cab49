/*
 * Checks the code page 932 conversions against fixed examples: texts that round-trip between code
 * page 932 and UTF-8, undecodable bytes that become U+FFFD, characters and bad UTF-8 that become
 * the full-width question mark 81 48, the Sj helper, long inputs, and UTF-8 validation. Each table
 * row pairs a name with the same text in both encodings. Results are compared as Hex strings, so a
 * failure prints the differing bytes.
 */
#include "platform/cp932.h"

#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <string>

namespace kivo {
namespace {

using test::Hex;

// One example: name labels a failure, and cp932 and utf8 hold the text in each encoding; in the
// one-way tables, one field is the input and the other is the expected output of the direction
// being tested.
struct Pair {
    const char* name;
    std::string cp932;
    std::string utf8;
};

// Characters that convert both ways unchanged.
const Pair kRoundTrip[] = {
    {"ascii", "FEN: rnbqkbnr/8 w KQkq - 0 1", "FEN: rnbqkbnr/8 w KQkq - 0 1"},
    {"controls and NUL", std::string("a\r\n\t\0b", 6), std::string("a\r\n\t\0b", 6)},
    {"backslash and tilde stay ASCII", "C:\\x~y", "C:\\x~y"},
    {"kanji with 0x5C trail", "\x95\x5C", "表"},
    {"katakana with 0x5C trail", "\x83\x5C", "ソ"},
    {"0x5C trail then backslash", "\x95\x5C\\\x83\x5C", "表\\ソ"},
    {"half-width katakana", "\xB1\xB2\xDF", "ｱｲﾟ"},
    {"ideographic space", "\x81\x40", "　"},
    {"full-width backslash", "\x81\x5F", "＼"},
    {"full-width tilde", "\x81\x60", "～"},
    {"NEC special", "\x87\x40", "①"},
    {"IBM extension", "\xFB\xFC", "髙"},
    {"user-defined area", "\xF0\x40", "\xEE\x80\x80"},
    {"mixed", "\x83\x47\x83\x89\x81\x5B: a\x93\xFA\x96\x7B", "エラー: a日本"},
};

// Each round-trip pair is checked in both directions. Comparing Hex strings rather than raw bytes
// makes a mismatch print readable bytes such as "95 5C".
TEST(Cp932, ConvertsBothWays) {
    for (const auto& p : kRoundTrip) {
        EXPECT_EQ(Hex(Cp932ToUtf8(p.cp932)), Hex(p.utf8)) << p.name;
        EXPECT_EQ(Hex(Utf8ToCp932(p.utf8)), Hex(p.cp932)) << p.name;
    }
}

// Decoding only: a byte that cannot start a character becomes U+FFFD on its own, while a lead byte
// takes its trail byte into one U+FFFD ("\x85\x40" gives one, not two); a lead byte before a
// non-trail byte, such as a space or 0x7F, gives U+FFFD and that next byte is kept.
TEST(Cp932, BadBytesBecomeReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    const Pair cases[] = {
        {"0x80", "a\x80z", "a" + fffd + "z"},
        {"0xA0", "\xA0", fffd},
        {"0xFD..0xFF", "\xFD\xFE\xFF", fffd + fffd + fffd},
        {"lead byte at the end", "ab\x81", "ab" + fffd},
        {"lead byte before a non-trail byte keeps that byte", "\x81 x\x81\x7F",
         fffd + " x" + fffd + "\x7F"},
        {"unassigned double-byte code is one character", "a\x85\x40z", "a" + fffd + "z"},
        {"unassigned code in the IBM rows", "\xFC\x4C", fffd},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Cp932ToUtf8(c.cp932)), Hex(c.utf8)) << c.name;
}

// Encoding only: each character without a code page 932 form becomes one 81 48, so the two
// four-byte emoji give two pairs; the yen sign and the overline are refused too, not mapped to
// backslash and tilde.
TEST(Cp932, MissingCharactersBecomeFullWidthQuestionMark) {
    const std::string q = "\x81\x48";
    const Pair cases[] = {
        {"euro sign", "a" + q + "b", "a€b"},
        {"emoji", q + q, "😀😀"},
        {"byte-order mark", q + "x", "\xEF\xBB\xBFx"},
        {"replacement character", q, "\xEF\xBF\xBD"},
        {"yen sign is no backslash", "C:" + q + "x", "C:¥x"},
        {"overline is no tilde", q, "‾"},
        {"no-break space", q, "\xC2\xA0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Utf8ToCp932(c.utf8)), Hex(c.cp932)) << c.name;
}

// Both map onto bytes the round-trip table decodes as other characters (81 60 is the full-width
// tilde), so these two only go one way.
TEST(Cp932, TakesLinuxForms) {
    // What Linux input methods type for characters Windows keeps elsewhere.
    EXPECT_EQ(Hex(Utf8ToCp932("〜")), "81 60"); // WAVE DASH
    EXPECT_EQ(Hex(Utf8ToCp932("−")), "81 7C");  // MINUS SIGN
}

// Invalid UTF-8 becomes 81 48: a cut-off sequence counts as one unit even when ASCII follows
// ("\xE3\x81" then A gives 81 48 then A), while an overlong form or a surrogate gives one 81 48
// per byte, and conversion goes on with the next good character.
TEST(Cp932, BadUtf8BecomesQuestionMark) {
    const std::string q = "\x81\x48";
    const Pair cases[] = {
        {"stray continuation byte", "a" + q + "b",
         "a\x80"
         "b"},
        {"0xFF", q, "\xFF"},
        {"cut-off character before ASCII", q + "A",
         "\xE3\x81"
         "A"},
        {"cut-off character at the end", "x" + q, "x\xE3\x81"},
        {"overlong form", q + q, "\xC0\xAF"},
        {"surrogate", q + q + q, "\xED\xA0\x80"},
        {"good text after bad", q + "\x93\xFA", "\xFE日"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Utf8ToCp932(c.utf8)), Hex(c.cp932)) << c.name;
}

// Sj turns UTF-8 source text into code page 932 bytes; ASCII and the empty string come out
// unchanged.
TEST(Cp932, SjGivesCodePage932) {
    EXPECT_EQ(Hex(Sj("エラー")), "83 47 83 89 81 5B");
    EXPECT_EQ(Hex(Sj("情報")), "8F EE 95 F1");
    EXPECT_EQ(Sj("kivo"), "kivo");
    EXPECT_EQ(Sj(""), "");
}

// Long texts go through iconv in large pieces, and the output buffer has to grow
// (half-width katakana triple in size); bad bytes interrupt it again and again.
TEST(Cp932, LongTextsConvertLikeTheirPieces) {
    // Each 19-byte unit holds kanji, ASCII, CR LF, six half-width katakana, an undecodable 0x80
    // and a kanji whose trail byte is 0x5C, so 40000 units make 760000 bytes.
    const std::string unitCp932 = "\x93\xFA\x96\x7B abc\r\n\xB1\xB2\xB3\xB4\xB5\xB6\x80\x95\x5C";
    const std::string unitUtf8 = "日本 abc\r\nｱｲｳｴｵｶ\xEF\xBF\xBD表";
    std::string cp932, utf8;
    for (int i = 0; i < 40000; ++i) {
        cp932 += unitCp932;
        utf8 += unitUtf8;
    }
    EXPECT_TRUE(Cp932ToUtf8(cp932) == utf8);

    const std::string back = Utf8ToCp932(utf8);
    std::string expected;
    // The way back differs from the source in one place: the U+FFFD that 0x80 became has no code
    // page 932 form, so each unit comes back with 81 48 where 0x80 stood.
    const std::string unitBack = "\x93\xFA\x96\x7B abc\r\n\xB1\xB2\xB3\xB4\xB5\xB6\x81\x48\x95\x5C";
    for (int i = 0; i < 40000; ++i) expected += unitBack;
    EXPECT_TRUE(back == expected);

    // Each half-width katakana byte becomes three UTF-8 bytes, so 300000 input bytes must give
    // exactly 900000 output bytes, three times the input size.
    std::string halfWidth(300000, '\xB1');
    EXPECT_EQ(Cp932ToUtf8(halfWidth).size(), 900000u);
}

// Valid: the empty string, a leading byte-order mark and a four-byte character. Refused: code page
// 932 text, a cut-off sequence, an overlong form, a surrogate, a value above U+10FFFF, and a lead
// byte followed by a non-continuation byte.
TEST(Cp932, IsValidUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"日本語 and ｱ", true},
        {"\xEF\xBB\xBF"
         "abc",
         true},
        {"😀", true},
        {"\x93\xFA\x96\x7B", false}, // code page 932
        {"\x95\x5C", false},
        {"abc\xE3\x81", false},      // cut off
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE3\x81\x41", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << Hex(c.bytes);
}

} // namespace
} // namespace kivo
