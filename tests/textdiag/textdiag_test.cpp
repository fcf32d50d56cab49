/*
 * Tests for the template loader. A field splitter, a quote stripper, an integer-list parser and a
 * piece-string splitter are each checked against tables of edge cases, and then ParseTextDiag,
 * which turns a template file's lines into a TextDiag. ParseTextDiag's results follow the same
 * rules: a single Rank value fills all eight entries, and one quote is stripped from each end of a
 * wrapper value. Its failures are FatalConfigErrors whose exact CP932 messages are compared after
 * conversion to UTF-8.
 */
#include "textdiag/textdiag.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

using Ints8 = std::array<std::int32_t, 8>;

// Fields are counted from 1, and n of 0 gives the first field. An n past the last field gives the
// last field again, so n of 13 on "a,b,c" gives "c". The separator may be longer than one byte.
TEST(GetNthFld, FieldsAndTheRepeatedLastField) {
    struct Case {
        int n;
        std::string text, sep, out;
    } cases[] = {
        {1, "a,b,c", ",", "a"},
        {2, "a,b,c", ",", "b"},
        {3, "a,b,c", ",", "c"},
        {4, "a,b,c", ",", "c"}, // the last field repeats
        {13, "a,b,c", ",", "c"},
        {1, "", ",", ""},
        {5, "", ",", ""},
        {3, "a,b,", ",", ""}, // a trailing separator gives an empty last field
        {9, "a,b,", ",", ""},
        {2, ",x", ",", "x"},
        {2, "'a,b',c", ",", "b'"}, // quotes do not protect a separator
        {2, " k, q", ",", " q"},   // blanks belong to the field
        {2, "a::b::c", "::", "b"},
        {3, "a::b::c", "::", "c"},
        {0, "a,b", ",", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNthFld(c.n, c.text, c.sep), c.out) << c.n << " " << c.text;
}

// At most one quote, either ' or ", is taken off each end, and each end is judged on its own. A
// lone "'" counts as both ends, so it gives "".
TEST(DelQuotes, OneQuoteAtEachEnd) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},           {"abc", "abc"},    {"'abc'", "abc"},
        {"\"abc\"", "abc"}, {"'abc\"", "abc"}, // the two ends are judged independently
        {"'abc", "abc"},    {"abc\"", "abc"},  {"'", ""},
        {"''", ""},         {"\"\"", ""},      {"''x''", "'x'"}, // only one quote at each end
        {"\"a'b\"", "a'b"},                                      // quotes inside remain
        {" 'a' ", " 'a' "},                                      // blanks are not removed
        {"\"a \"", "a "},
    };
    for (const Case& c : cases) EXPECT_EQ(DelQuotes(c.in), c.out) << c.in;
}

// Always eight int32 values. A shorter list repeats its last value ("3, 5" gives 3 and then seven
// 5s), and fields after the eighth are ignored even when they are not numbers. Tab, CR, blank and
// the ideographic space are skipped before a value. "$1F", "0x10" and "x10" are hexadecimal,
// giving 31 and 16.
TEST(Str2Ints8, IntegerFields) {
    const std::string ideo = Sj("　");
    struct Case {
        std::string in;
        Ints8 out;
    } cases[] = {
        {"2,3,4,5,6,7,8,9", {2, 3, 4, 5, 6, 7, 8, 9}},
        {"4", {4, 4, 4, 4, 4, 4, 4, 4}},
        {"3, 5", {3, 5, 5, 5, 5, 5, 5, 5}},
        {"1,\t2,\r3," + ideo + "4, " + ideo + " 5,6,7,8", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1,2,3,4,5,6,7,8,9,x", {1, 2, 3, 4, 5, 6, 7, 8}}, // beyond the eighth: ignored
        {"-1,+2,$1F,0x10,x10,0X1f,-0,2147483647", {-1, 2, 31, 16, 16, 31, 0, 2147483647}},
    };
    for (const Case& c : cases) EXPECT_EQ(Str2Ints8(c.in), c.out) << c.in;

    // The failing inputs: a blank after a number, an empty text or empty field, a letter, garbage
    // after the eighth number, 2147483648 (one past the int32 maximum), a trailing comma and a
    // decimal point.
    for (const std::string bad :
         {"2 ,3", "", "1,,3", "a", "1,2,3,4,5,6,7,8x", "2147483648", "1,2,3,4,5,6,7,", "1.5"}) {
        EXPECT_THROW(Str2Ints8(bad), KivoError) << bad;
    }
}

// Thirteen strings, one for each piece code. "k,q,r,b,n,p" has six fields, so entries 5 to 12 all
// repeat "p".
TEST(Str2Men, ThirteenStrings) {
    const auto men = Str2Men("k,q,r,b,n,p");
    for (int i = 5; i < 13; ++i) EXPECT_EQ(men[i], "p") << i; // the sixth field repeats
    EXPECT_EQ(men[0], "k");

    // Blanks stay in a field, and quotes at its ends are removed, so quoting keeps a trailing
    // blank as in "b ". A fourteenth field is dropped.
    const auto blanks = Str2Men("k, q, r,'b ',\"n\",p,.,P,N,B,R,Q,K,extra");
    EXPECT_EQ(blanks[1], " q");
    EXPECT_EQ(blanks[2], " r");
    EXPECT_EQ(blanks[3], "b ");
    EXPECT_EQ(blanks[4], "n");
    EXPECT_EQ(blanks[12], "K");

    // An empty text gives thirteen empty strings.
    const auto empty = Str2Men("");
    for (const std::string& m : empty) EXPECT_EQ(m, "");
}

// A whole template file with the title on its first line. Lines=10 takes the ten lines after the
// first, so the title never reaches TxtDiaTmpl.
std::vector<std::string> SampleLines() {
    return {
        "title line",
        "  +--------+",
        "8 |........|",
        "7 |........|",
        "6 |........|",
        "5 |........|",
        "4 |........|",
        "3 |........|",
        "2 |........|",
        "1 |........|",
        "  +--------+",
        "Lines=10",
        "Rank=2,3,4,5,6,7,8,9",
        "File=3,5,7,9,11,13,15,17",
        "Men=k,q,r,b,n,p, ,P,N,B,R,Q,K",
        "BefFEN=\"[FEN \"\"",
        "AftFEN=\"]",
        "BefWhiteNum=W: ",
        "BetWtBkNum=' '",
        "BefBlackNum=\"B: \"",
    };
}

// One quote is stripped from each end of a value: BefFEN's "[FEN "" gives [FEN ", and BetWtBkNum's
// ' ' gives one blank.
TEST(ParseTextDiag, ReadsTheKeys) {
    const TextDiag td = ParseTextDiag(SampleLines());
    ASSERT_EQ(td.TxtDiaTmpl.size(), 10u);
    EXPECT_EQ(td.TxtDiaTmpl.front(), "  +--------+"); // template line 1 is file line 2
    EXPECT_EQ(td.TxtDiaTmpl.back(), "  +--------+");
    EXPECT_EQ(td.RankLine, (Ints8{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(td.FileCol, (Ints8{3, 5, 7, 9, 11, 13, 15, 17}));
    EXPECT_EQ(td.Men[0], "k");
    EXPECT_EQ(td.Men[6], " ");
    EXPECT_EQ(td.Men[12], "K");
    EXPECT_EQ(td.BefFEN, "[FEN \"");
    EXPECT_EQ(td.AftFEN, "]");
    EXPECT_EQ(td.BefWhiteNum, "W: "); // values are never trimmed
    EXPECT_EQ(td.BetWtBkNum, " ");
    EXPECT_EQ(td.BefBlackNum, "B: ");
}

// Key names ignore letter case, and a blank before "=" makes the line no key line. The first line
// of each key counts, and a key line may also be a template line.
TEST(ParseTextDiag, KeyLineRules) {
    const std::vector<std::string> lines = {
        "lines=2",    // line 1 may hold a key; any letter case
        "RANK=1",     // inside the template: template line and key line
        "File =9",    // a blank before "=": no key line, but a template line
        "File=1,2=3", // the first File line: "2=3" is no integer
        "Men=a=b,c",  "men=x", "BefFEN= x ",
        "Lines=99", // later duplicates lose
    };
    // The first File line is "File=1,2=3", whose second field "2=3" is not an integer, so loading
    // fails even though later lines are valid.
    EXPECT_THROW(ParseTextDiag(lines), FatalConfigError);

    std::vector<std::string> good = lines;
    good[3] = "FILE=1,2";
    const TextDiag td = ParseTextDiag(good);
    ASSERT_EQ(td.TxtDiaTmpl.size(), 2u);
    EXPECT_EQ(td.TxtDiaTmpl[0], "RANK=1");
    EXPECT_EQ(td.TxtDiaTmpl[1], "File =9");
    // "RANK=1" repeats into all eight ranks, and the 2 of "FILE=1,2" fills files b to h.
    EXPECT_EQ(td.RankLine, (Ints8{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(td.FileCol, (Ints8{1, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(td.Men[0], "a=b"); // the value runs from the first "="
    EXPECT_EQ(td.Men[1], "c");
    EXPECT_EQ(td.BefFEN, " x ");
    EXPECT_EQ(td.AftFEN, ""); // a missing wrapper key gives the empty text
}

// The file has seven lines, so at most six template lines can follow the first. A value below 1
// gives none, blanks before the number are skipped, and "$2" is hexadecimal 2.
TEST(ParseTextDiag, LinesValue) {
    auto with = [](std::string linesLine) {
        return std::vector<std::string>{"x", "t1", "t2", "t3", linesLine, "Rank=1", "File=1"};
    };
    EXPECT_EQ(ParseTextDiag(with("Lines=0")).TxtDiaTmpl.size(), 0u);
    EXPECT_EQ(ParseTextDiag(with("Lines=-5")).TxtDiaTmpl.size(), 0u);
    EXPECT_EQ(ParseTextDiag(with("Lines=  3")).TxtDiaTmpl.size(), 3u); // blanks of 32 skipped
    EXPECT_EQ(ParseTextDiag(with("Lines=$2")).TxtDiaTmpl.size(), 2u);
    EXPECT_EQ(ParseTextDiag(with("Lines=6")).TxtDiaTmpl.size(), 6u); // up to the last line
    EXPECT_EQ(ParseTextDiag(with("Lines=6")).TxtDiaTmpl.back(), "File=1");
}

// Every start-up failure of the loader, with its message.
TEST(ParseTextDiag, FatalCases) {
    // Sj gives the CP932 messages. The cases show what can fail: only blanks (byte 32) are skipped
    // before Lines, so a tab, a trailing blank or an empty value fails; a bad Rank or File field
    // is named alone ("2 "); and Lines may not exceed the lines after the first. "Lines=1" alone
    // fails on that range before any missing Rank or File is reported, and an empty file reports
    // Lines.
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"x", "Rank=1", "File=1"}, Sj("TextDiag.txt に Lines がありません")},
        {{"x", "Lines=1", "File=1"}, Sj("TextDiag.txt に Rank がありません")},
        {{"x", "Lines=1", "Rank=1"}, Sj("TextDiag.txt に File がありません")},
        {{"x", "Lines=\t1", "Rank=1", "File=1"},
         Sj("TextDiag.txt の Lines '\t1' は整数ではありません")},
        {{"x", "Lines=1 ", "Rank=1", "File=1"},
         Sj("TextDiag.txt の Lines '1 ' は整数ではありません")},
        {{"x", "Lines=", "Rank=1", "File=1"}, Sj("TextDiag.txt の Lines '' は整数ではありません")},
        {{"x", "Lines=1", "Rank=2 ,3", "File=1"},
         Sj("TextDiag.txt の Rank '2 ' は整数ではありません")},
        {{"x", "Lines=1", "Rank=1", "File=1,2,three"},
         Sj("TextDiag.txt の File 'three' は整数ではありません")},
        {{"x", "Lines=4", "Rank=1", "File=1"},
         Sj("TextDiag.txt の Lines '4' はファイルの行数を超えています")},
        {{"Lines=1"}, Sj("TextDiag.txt の Lines '1' はファイルの行数を超えています")},
        {{}, Sj("TextDiag.txt に Lines がありません")},
    };
    for (const Case& c : cases) {
        try {
            ParseTextDiag(c.lines);
            // Reached only when no exception was thrown; the expected message is shown.
            ADD_FAILURE() << Cp932ToUtf8(c.message);
        } catch (const FatalConfigError& e) {
            EXPECT_EQ(Cp932ToUtf8(e.Text()), Cp932ToUtf8(c.message));
        }
    }
}

} // namespace
} // namespace kivo
