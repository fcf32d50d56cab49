#include "bytetext/cp932.h"

#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <string>

namespace kivo {
namespace {

using test::Hex;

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

TEST(Cp932, ConvertsBothWays) {
    for (const auto& p : kRoundTrip) {
        EXPECT_EQ(Hex(Cp932ToUtf8(p.cp932)), Hex(p.utf8)) << p.name;
        EXPECT_EQ(Hex(Utf8ToCp932(p.utf8)), Hex(p.cp932)) << p.name;
    }
}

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

TEST(Cp932, TakesLinuxForms) {
    // What Linux input methods type for characters Windows keeps elsewhere.
    EXPECT_EQ(Hex(Utf8ToCp932("〜")), "81 60"); // WAVE DASH
    EXPECT_EQ(Hex(Utf8ToCp932("−")), "81 7C");  // MINUS SIGN
}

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

TEST(Cp932, SjGivesCodePage932) {
    EXPECT_EQ(Hex(Sj("エラー")), "83 47 83 89 81 5B");
    EXPECT_EQ(Hex(Sj("情報")), "8F EE 95 F1");
    EXPECT_EQ(Sj("kivo"), "kivo");
    EXPECT_EQ(Sj(""), "");
}

// Long texts go through iconv in large pieces, and the output buffer has to grow
// (half-width katakana triple in size); bad bytes interrupt it again and again.
TEST(Cp932, LongTextsConvertLikeTheirPieces) {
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
    const std::string unitBack = "\x93\xFA\x96\x7B abc\r\n\xB1\xB2\xB3\xB4\xB5\xB6\x81\x48\x95\x5C";
    for (int i = 0; i < 40000; ++i) expected += unitBack;
    EXPECT_TRUE(back == expected);

    std::string halfWidth(300000, '\xB1');
    EXPECT_EQ(Cp932ToUtf8(halfWidth).size(), 900000u);
}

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

TEST(Cp932, IsValidCp932) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii\r\n", true},
        {"\x93\xFA\x96\x7B \xB1\xDF", true}, // kanji and half-width katakana
        {"\x81\x40\x83\x5C", true},          // ideographic space, "ソ"
        {"\x93", false},                     // a lead byte at the end
        {"\x93\x20", false},                 // a lead byte before a blank
        {"\x85\x40", false},                 // an empty row
        {"\xA0", false},
        {"\xFD", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidCp932(c.bytes), c.valid) << Hex(c.bytes);
}

// Shift_JIS text a user wrote is never taken as UTF-8, though half-width
// katakana (0xC2 to 0xDF before 0x80 to 0xBF) and kanji whose bytes are 0xE0 to
// 0xEF and 0x80 to 0xBF often form valid UTF-8 with what follows them.
TEST(IsUtf8Text, NeverTakesShiftJisSamples) {
    std::vector<std::string> neighbours = {
        Sj("漢"), Sj("局面"), Sj("盤"),   Sj("テスト"), Sj("ク"), Sj("あ"),
        Sj("　"), Sj("ー"),   Sj("１２"), Sj("ＡＢ"),   Sj("①"),  Sj("─"),
    };
    // Every double-byte character whose two bytes could start a UTF-8 sequence of
    // three: lead 0xE0 to 0xEF, second byte 0x80 to 0xBF.
    int risky = 0;
    for (int lead = 0xE0; lead <= 0xEF; ++lead)
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            const std::string c{static_cast<char>(lead), static_cast<char>(trail)};
            if (IsValidCp932(c)) {
                neighbours.push_back(c);
                ++risky;
            }
        }
    ASSERT_GT(risky, 100); // the table knows the second level of kanji
    int utf8Valid = 0;
    for (int k = 0xA1; k <= 0xDF; ++k) { // all 63 half-width katakana
        const std::string kana(1, static_cast<char>(k));
        for (int k2 = 0xA1; k2 <= 0xDF; ++k2) {
            const std::string text = kana + static_cast<char>(k2);
            utf8Valid += IsValidUtf8(text);
            EXPECT_FALSE(IsUtf8Text(text)) << Hex(text);
        }
        for (const std::string& n : neighbours) {
            for (const std::string& text :
                 {kana + n, n + kana, n + kana + n, kana + n + kana, "BefFEN='" + kana + n + "'",
                  "BrdImg=" + n + kana + ".bmp\r\nPcsImg=" + kana + kana + ".bmp\r\n"}) {
                utf8Valid += IsValidUtf8(text);
                EXPECT_FALSE(IsUtf8Text(text)) << Hex(text);
            }
        }
    }
    EXPECT_GT(utf8Valid, 1000); // many of them are valid UTF-8: the rule is what keeps them
}

TEST(IsUtf8Text, TakesUtf8ThatCannotBeShiftJis) {
    struct Case {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"", false},
        {"ascii only=1\r\n", false},                  // the same either way
        {"\xEF\xBB\xBF" + std::string("日本"), true}, // a byte-order mark decides
        {"\xEF\xBB\xBF" + std::string("ascii"), true},
        {"\xEF\xBB\xBF\x93\xFA", false}, // no valid UTF-8 after it
        {"BefFEN='局面図です：'", true},
        {"８ ・・・・・・・・\r\n７ ・・・・・・・・", true},
        {"BrdImg=ボード.bmp", true},
        {"日本", false}, // these six bytes are also two kanji and two half-width katakana
    };
    for (const auto& c : cases) EXPECT_EQ(IsUtf8Text(c.bytes), c.utf8) << Hex(c.bytes);
}

} // namespace
} // namespace kivo
