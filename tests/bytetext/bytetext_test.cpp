#include "bytetext/bytetext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kivo {
namespace {

// Walking texts by CharBytesAt, and where it finds ideographic spaces.
TEST(CharBytesAt, StepsOverDoubleByteCharacters) {
    struct Case {
        std::string in;
        std::string starts; // 'c' where a character starts, '.' for a second byte
        std::string ideo;   // 'i' where an ideographic space starts
    } cases[] = {
        {"", "", ""},
        {"ab", "cc", ".."},
        {"\x81\x40x", "c.c", "i.."},
        {"\x83\x5C\\", "c.c", "..."},                     // "ソ" and a backslash
        {"\x81\x81\x40", "c.c", "..."},                   // 0x81 0x81 is one character
        {"a\x81", "cc", ".."},                            // a lead byte at the very end
        {"\xE0\x40\xFC\x40\xFD\xA0", "c.c.cc", "......"}, // 0xFD, 0xA0: no lead bytes
        {"\xB1\x81\x40", "cc.", ".i."},                   // half-width katakana is one byte
    };
    for (const Case& c : cases) {
        std::string starts(c.in.size(), '.'), ideo(c.in.size(), '.');
        for (std::size_t i = 0; i < c.in.size(); i += CharBytesAt(c.in, i)) {
            starts[i] = 'c';
            if (IsIdeoSpaceAt(c.in, i)) ideo[i] = 'i';
        }
        EXPECT_EQ(starts, c.starts) << c.in;
        EXPECT_EQ(ideo, c.ideo) << c.in;
    }
}

TEST(TrimLeftBlanks, SkipsBlanksControlsAndIdeographicSpaces) {
    const std::string ideo = "\x81\x40";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n\x01x y", "x y"},
        {ideo + " " + ideo + "abc", "abc"},
        {"a " + ideo, "a " + ideo},     // nothing after the first other byte is touched
        {"\x81", "\x81"},               // a lone 0x81 is no ideographic space
        {"\x81\x41z", "\x81\x41z"},     // another double-byte character stops
        {ideo + "\x81", "\x81"},        // recognised only while two bytes remain
        {"\x7f rest", "\x7f rest"},     // 127 is above 32
        {std::string("\0\0x", 3), "x"}, // NUL is a control character
    };
    for (const Case& c : cases) EXPECT_EQ(TrimLeftBlanks(c.in), c.out) << c.in;
}

TEST(Str2NonNegInt, DigitsOnly) {
    struct Case {
        std::string in;
        std::int32_t out;
    } cases[] = {
        {"", -1},
        {"0", 0},
        {"007", 7},
        {"12345", 12345},
        {"a", -1},
        {"12a", -3},
        {"+1", -1},
        {"-1", -1},
        {" 1", -1},
        {"1 ", -2},
        {"2147483647", 2147483647},
        {"2147483648", -10}, // beyond the 32-bit range
        {"99999999999", -10},
        {"00000000002147483647", 2147483647}, // leading zeros do not count against the limit
        {"00000000002147483648", -20},
        {"99999999999x", -12}, // a byte that is no digit decides first
        {std::string(1000, '9'), -10},
    };
    for (const Case& c : cases) EXPECT_EQ(Str2NonNegInt(c.in), c.out) << c.in;
}

TEST(TryStrToInt, ConversionTable) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"   42", 42},
        {"+5", 5},
        {"-5", -5},
        {"  -17", -17},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$1F", 31},
        {"$ff", 255},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0XaB", 171},
        {"-$10", -16},
        {"  +0x7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$000000000001", 1},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"\t12", std::nullopt},
        {"12a", std::nullopt},
        {"$1G", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"$-1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"\x82\x50", std::nullopt}, // full-width digit one
    };
    for (const auto& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
} // namespace kivo
