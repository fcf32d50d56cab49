#include "bytetext/errors.h"
#include "bytetext/rtl.h"

#include <gtest/gtest.h>
#include <string>

namespace kivo {
namespace {

TEST(StrToInt, FailureNamesTheValue) {
    EXPECT_EQ(StrToInt(" 12"), 12);
    // "'%s' は整数ではありません" in code page 932, the value's bytes unchanged.
    const std::string expected = "'1\x82\x50x' \x82\xCD\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0"
                                 "\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
    EXPECT_EQ(NotAnIntegerMessage("1\x82\x50x"), expected);
    try {
        StrToInt("1\x82\x50x");
        FAIL() << "no exception";
    } catch (const KivoError& e) {
        EXPECT_EQ(e.Text(), expected);
    }
}

TEST(Lookup, NameValueRules) {
    const std::vector<std::string> lines = {
        "; comment line without key",
        "Plain",
        "BefFEN=first",
        "Spaced =blank before the equals sign",
        "URL=http://x/?a=b",
        "Empty=",
        "beffen=second",
        "=no name",
    };
    struct Case {
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"BefFEN", "first"},      // first match wins
        {"BEFFEN", "first"},      // ASCII letter case is ignored
        {"url", "http://x/?a=b"}, // the value keeps every later "="
        {"Empty", ""},
        {"Spaced", std::nullopt}, // the key is "Spaced " with its blank
        {"Spaced ", "blank before the equals sign"},
        {"Plain", std::nullopt}, // a line without "=" has no key
        {"Missing", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindValue(lines, c.name), c.value) << c.name;
        EXPECT_EQ(ValueOf(lines, c.name), c.value.value_or("")) << c.name;
    }
}

TEST(Lookup, TrailBytesCompareExactly) {
    // "ソ" is 0x83 0x5C, "ャ" 0x83 0x83; 0x83 0x61 and 0x83 0x41 ("a" and "A" as
    // trail bytes) are different characters ("ヂ" and "ア").
    EXPECT_TRUE(SameTextAscii("Key\x83\x5C", "KEY\x83\x5C"));
    EXPECT_FALSE(SameTextAscii("\x83\x61", "\x83\x41"));
    EXPECT_FALSE(SameTextAscii("abc", "abcd"));
    EXPECT_TRUE(SameTextAscii("", ""));
    EXPECT_FALSE(SameTextAscii("a[", "A{")); // only letters fold
}

TEST(FileNamePart, SeparatorsAndTrailBytes) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"board.gif", "board.gif"},
        {"/home/u/board.gif", "board.gif"},
        {"C:\\pics\\board.gif", "board.gif"},
        {"C:board.gif", "board.gif"},
        {"dir/", ""},
        {"\x95\x5C.gif", "\x95\x5C.gif"},                            // "表.gif"
        {"a\\\x83\x5C\x83\x74\x83\x67", "\x83\x5C\x83\x74\x83\x67"}, // "ソフト"
        {"x/\x95\x5C\\\x95\x5C", "\x95\x5C"}, // a real "\" after a 0x5C trail
        {"a\x81", "a\x81"},                   // lead byte at the end
    };
    for (const auto& c : cases) EXPECT_EQ(FileNamePartCp932(c.path), c.name) << c.path;
}

} // namespace
} // namespace kivo
