/*
 * Tests for the drawing side of the copy command. OverwriteAt writes a string into a line at a
 * 1-based column. MakeTxtDia lays each occupied square's piece string onto a copy of the template
 * lines, at the line named by RankLine and the column named by FileCol. TxtDiaText then joins the
 * drawn lines, the optional counts line and the FEN line with CR LF. The cases cover columns below
 * 1, strings past the line end, double-byte strings, ranks sharing a line, and RankLine entries
 * that name no line.
 */
#include "textdiag/txtdiacopy.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

LnrBrdT EmptyBoard() {
    LnrBrdT b{};
    InitBoard(b);
    ClearBoard(b);
    return b;
}

// The column is 1-based and int64, so int32 extremes pass without overflow, and any column below 1
// counts as 1. Bytes are overwritten in place, and writing past the end lengthens the line. A
// column beyond the end appends right after the last byte with no filling: "abcd" at 10 gives
// "abcdXY". An empty string changes nothing.
TEST(OverwriteAt, ReplacesOrAppends) {
    struct Case {
        std::string line;
        std::int64_t col;
        std::string s, out;
    } cases[] = {
        {"abcdefghijklmnopqrst", 5, "XYZ", "abcdXYZhijklmnopqrst"}, // stays 20 bytes
        {"abcd", 10, "XY", "abcdXY"},                               // added at column 5, no filling
        {"abcd", 5, "XY", "abcdXY"},
        {"abcd", 4, "XY", "abcXY"}, // reaches past the end
        {"abcd", 1, "XY", "XYcd"},
        {"abcd", 0, "XY", "XYcd"}, // below 1 counts as 1
        {"abcd", -2147483647 - 1, "XY", "XYcd"},
        {"abcd", 2147483647, "XY", "abcdXY"},
        {"abcd", 2, "", "abcd"},
        {"", 3, "X", "X"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        OverwriteAt(line, c.col, c.s);
        EXPECT_EQ(line, c.out) << c.line << " @" << c.col;
    }
}

TextDiag SmallTemplate() {
    TextDiag td;
    td.TxtDiaTmpl = {"top",        "8:........", "7:........", "6:........", "5:........",
                     "4:........", "3:........", "2:........", "1:........", "  abcdefgh"};
    td.RankLine = {2, 3, 4, 5, 6, 7, 8, 9};
    td.FileCol = {3, 4, 5, 6, 7, 8, 9, 10};
    td.Men = {"k", "q", "r", "b", "n", "p", " ", "P", "N", "B", "R", "Q", "K"};
    return td;
}

TEST(MakeTxtDia, DrawsTheInitialPosition) {
    LnrBrdT brd{};
    InitBoard(brd);
    const TextDiag td = SmallTemplate();
    const std::vector<std::string> work = MakeTxtDia(td, brd);
    const std::vector<std::string> expected = {
        "top",        "8:rnbqkbnr", "7:pppppppp", "6:........", "5:........",
        "4:........", "3:........", "2:PPPPPPPP", "1:RNBQKBNR", "  abcdefgh"};
    EXPECT_EQ(work, expected);
}

// An empty board leaves every line as it is, although the piece list holds a blank entry, so empty
// squares are not drawn. With every piece string empty, even a full board leaves the template as
// it is.
TEST(MakeTxtDia, TemplateUnchangedWithoutPiecesOrStrings) {
    const TextDiag td = SmallTemplate();
    EXPECT_EQ(MakeTxtDia(td, EmptyBoard()), td.TxtDiaTmpl);

    TextDiag noMen = SmallTemplate();
    noMen.Men = {};
    LnrBrdT brd{};
    InitBoard(brd);
    EXPECT_EQ(MakeTxtDia(noMen, brd), noMen.TxtDiaTmpl);
}

TEST(MakeTxtDia, DoubleByteStringsAndLongStrings) {
    TextDiag td;
    td.TxtDiaTmpl = {Sj("・・・・・・・・・・")}; // 20 bytes
    td.RankLine = {1, 1, 1, 1, 1, 1, 1, 1};
    td.FileCol = {1, 3, 5, 7, 9, 11, 13, 15};
    td.Men.fill("");
    td.Men[WtKing] = Sj("王将"); // 4 columns: reaches into file b's column
    td.Men[BkKing] = Sj("玉");
    LnrBrdT brd = EmptyBoard();
    brd[SqA1] = WtKing;
    brd[SqC8] = BkKing;
    const std::vector<std::string> work = MakeTxtDia(td, brd);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0], Sj("王将玉・・・・・・・"));
    EXPECT_EQ(work[0].size(), 20u);

    // A string that reaches into the next file's column is partly overwritten by it.
    brd[SqrName2Index("b1")] = WtKing;
    brd[SqA1] = WtKing;
    td.Men[WtKing] = "KKK";
    td.FileCol = {1, 2, 3, 4, 5, 6, 7, 8};
    td.TxtDiaTmpl = {"........"};
    brd[SqC8] = PcEmpty;
    EXPECT_EQ(MakeTxtDia(td, brd)[0], "KKKK....");
}

TEST(MakeTxtDia, SharedRankLineDrawsRankOneLast) {
    TextDiag td = SmallTemplate();
    td.RankLine.fill(10); // every rank into the last line
    LnrBrdT brd{};
    InitBoard(brd);
    const std::vector<std::string> work = MakeTxtDia(td, brd);
    EXPECT_EQ(work[9], "  RNBQKBNR");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(work[i], td.TxtDiaTmpl[i]);

    brd[SqA1] = PcEmpty; // where rank 1 is empty, rank 2 shows through
    EXPECT_EQ(MakeTxtDia(td, brd)[9], "  PNBQKBNR");
}

// Files a, b and c all fall to column 1. On rank 8's line, b8's "n" is drawn after a8's "r" and
// covers it.
TEST(MakeTxtDia, FileColBelowOneCountsAsColumnOne) {
    TextDiag td = SmallTemplate();
    td.FileCol = {0, -7, -2147483647 - 1, 1, 1, 1, 1, 1};
    LnrBrdT brd = EmptyBoard();
    brd[SqA8] = BkRook;
    brd[SqrName2Index("b8")] = BkKnight;
    brd[SqrName2Index("c1")] = WtBishop;
    const std::vector<std::string> work = MakeTxtDia(td, brd);
    EXPECT_EQ(work[1], "n:........"); // a8 then b8 at column 1
    EXPECT_EQ(work[8], "B:........");
}

// Even an empty board fails, so every rank's entry is checked whether or not its rank holds
// pieces. The message shows the entry minus one, computed wider than int32, so INT32_MIN gives
// -2147483649. With no template lines, rank 8's entry of 2 fails first and gives "1".
TEST(MakeTxtDia, RankLineThatNamesNoTemplateLine) {
    struct Case {
        std::int32_t entry;
        std::size_t templateLines;
        std::string number;
    } cases[] = {
        {0, 10, "-1"},
        {11, 10, "10"},
        {-5, 10, "-6"},
        {5, 0, "1"}, // an empty template: rank 8 fails first
        {-2147483647 - 1, 10, "-2147483649"},
    };
    for (const Case& c : cases) {
        TextDiag td = SmallTemplate();
        td.TxtDiaTmpl.resize(c.templateLines);
        td.RankLine[5] = c.entry; // rank 3
        try {
            MakeTxtDia(td, EmptyBoard());
            ADD_FAILURE() << c.entry;
        } catch (const KivoError& e) {
            EXPECT_EQ(e.Text(), Sj("リストのインデックスが範囲を超えています (") + c.number + ")");
        }
    }
}

// Each line ends in CR LF, and empty lines are kept. With the counts line, its texts and the
// counts are joined in order as BefWhiteNum, white count, BetWtBkNum, BefBlackNum, black count.
// The FEN line is always last, even when empty, so no lines and no FEN give "\r\n".
TEST(TxtDiaText, LinesCountsAndFen) {
    TextDiag td;
    td.BefWhiteNum = Sj("白 ");
    td.BetWtBkNum = ", ";
    td.BefBlackNum = Sj("黒 ");
    const std::vector<std::string> work = {"a", "", "c"};
    EXPECT_EQ(TxtDiaText(work, false, td, "16", "15", "FEN"), "a\r\n\r\nc\r\nFEN\r\n");
    EXPECT_EQ(TxtDiaText(work, true, td, "16", "15", "FEN"),
              "a\r\n\r\nc\r\n" + Sj("白 ") + "16, " + Sj("黒 ") + "15\r\nFEN\r\n");
    EXPECT_EQ(TxtDiaText({}, false, td, "0", "0", ""), "\r\n");
}

} // namespace
} // namespace kivo
