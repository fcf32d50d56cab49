/*
 * Tests the path a pasted text takes to become a position. DelMultiByteChars and IdeoSpaces2Blanks
 * filter the text, FindFENRecord and ExtractFENRecord cut the record out around the first slash,
 * and FenFieldReader splits it into fields. ReadFEN joins these steps into a board, a panel state,
 * an outcome and a count of applied fields. Random tests compare the one-pass extraction with
 * test::TwoPassFENRecord, and the placement reader with a small model of its rules written in the
 * test. The table checks each applied result through FEN2Buff, so the writer's form is the
 * reference.
 */
#include "bytetext/cp932.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "tests/support/twopassfenrecord.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kivo {
namespace {

using Outcome = FenReadResult::Outcome;

// Builds a string from byte values, each cast to char, so bytes at 0x80 and above can stand next
// to letters without hex escapes that would swallow the following hex digits.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// A lead byte always takes the next byte with it, even a '/' or a 0x5C. Any other byte from 0x7F
// up goes alone. A lead byte at the very end takes nothing.
TEST(DelMultiByteChars, DropsDoubleByteCharactersAndHighBytes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"abc\r\n/ 1", "abc\r\n/ 1"},             // ASCII and control characters survive
        {Sj("局面") + "8/8" + Sj("です"), "8/8"}, // double-byte text around
        {Bytes({0x82, 'r', 'n'}), "n"},           // the byte after a lead byte goes, whatever it is
        {Bytes({0x83, 0x5C, '/'}), "/"},          // "ソ" with its 0x5C trail byte
        {Bytes({0xE0, '/', 'x'}), "x"},           // a lead byte from the upper range
        {Bytes({'a', 0xB1, 0xDF, 'b'}), "ab"},    // half-width katakana
        {Bytes({'a', 0x7F, 0x80, 0xA0, 0xFD, 'b'}), "ab"}, // 127 and above
        {Bytes({'a', 0x9F}), "a"},                         // a lead byte at the very end
        {Sj("？"), ""}, // what a character outside the code page becomes
    };
    // Every case is compared whole, so a byte that survives by mistake shows up as a longer
    // output.
    for (const Case& c : cases) EXPECT_EQ(DelMultiByteChars(c.in), c.out);
}

// The text is walked character by character, so 0x81 0x40 becomes a blank only where 0x81 starts a
// character.
TEST(IdeoSpaces2Blanks, OneBlankForEachIdeographicSpace) {
    // Called ideo below; each such pair becomes exactly one blank, so two pairs give two blanks.
    const std::string ideo = "\x81\x40";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"w" + ideo + "KQkq", "w KQkq"},
        {ideo + ideo + "x", "  x"},
        {Sj("局面") + ideo + "8/8", Sj("局面") + " 8/8"},
        {Bytes({0x81, 0x81, 0x40}), Bytes({0x81, 0x81, 0x40})}, // 0x81 0x81 is one character
        {Bytes({0x88, 0x81, 0x40, 'a'}), Bytes({0x88, 0x81, '@', 'a'})},
        {Bytes({0xB1, 0x81, 0x40}), Bytes({0xB1, ' '})}, // half-width katakana is one byte
        {Bytes({'a', 0x81}), Bytes({'a', 0x81})},        // a lone lead byte at the end
    };
    // The input is streamed on failure, since many outputs differ only in bytes that are not
    // printable.
    for (const Case& c : cases) EXPECT_EQ(IdeoSpaces2Blanks(c.in), c.out) << c.in;
}

// Blanks before a field are skipped as one run. Once the text is used up, each further call
// returns an empty string, and no empty field is made by trailing blanks.
TEST(NextFENFld, RunsOfBlanksSeparateFields) {
    FenFieldReader r("a  bc d   ");
    EXPECT_EQ(r.NextFENFld(), "a");
    EXPECT_EQ(r.NextFENFld(), "bc"); // two blanks separate as one does
    EXPECT_EQ(r.NextFENFld(), "d");
    EXPECT_EQ(r.NextFENFld(), "");
    EXPECT_EQ(r.NextFENFld(), "");

    FenFieldReader trailing("x ");
    EXPECT_EQ(trailing.NextFENFld(), "x");
    EXPECT_EQ(trailing.NextFENFld(), "");
    EXPECT_EQ(trailing.NextFENFld(), "");
}

// The search starts at the first '/' and widens both ways over FEN characters. Text with no slash
// gives an empty result.
TEST(FindFENRecord, SearchesAroundTheFirstSlash) {
    using test::FindFENRecord;
    EXPECT_EQ(FindFENRecord("no slash here"), "");
    EXPECT_EQ(FindFENRecord("[FEN \"8/8 w\"]"), "8/8 w");
    // The record starts at the '8' because 'z' is not a FEN character. The carriage return ends it
    // on the right.
    EXPECT_EQ(FindFENRecord("xyz8/8 w - - 0 1\r\nmore"), "8/8 w - - 0 1"); // 'z' stops
    EXPECT_EQ(FindFENRecord("/"), "/");
    // The blank after the slash is still a FEN character, so it stays in the result and the 'x'
    // ends it.
    EXPECT_EQ(FindFENRecord("Kk/ x"), "Kk/ "); // 'x' is no FEN character
}

// The one-pass search gives what the three steps give: trim, drop the
// double-byte characters (an ideographic space becomes a blank), then search
// around the first "/".
TEST(ExtractFENRecord, EqualsTheSearchOnTheFilteredText) {
    // Mixes FEN characters with lead bytes from both ranges, half-width katakana, 0x7F and 0xFD.
    // It also holds the trail bytes 0x40 and 0x2F, so slashes and ideographic spaces appear inside
    // double-byte characters as well as alone.
    const std::string alphabet =
        std::string("/ -w8kKpPaX\"\r\n\t12") +
        Bytes({0x81, 0x40, 0x82, 0x9F, 0xE0, 0xFC, 0xFD, 0xB1, 0x7F, 0x2F});
    // The fixed seed makes the same 20000 texts on every run, each from 0 to 40 bytes long.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), len(0, 40);
    // Hand-picked edge cases come first. "rn\x82\x40" and "bq/8" are separate literals, because
    // 'b' is a hex digit and would otherwise extend the escape.
    std::vector<std::string> texts = {"",
                                      "/",
                                      "\x82/",
                                      "\x82",
                                      "a\x82",
                                      "rn\x82\x40"
                                      "bq/8",
                                      Sj("　") + "k/",
                                      "k" + Sj("　") + "K/8" + Sj("　") + "w",
                                      "\x81\x81\x40/",
                                      "x kq" + Sj("局") + "rn/8 w" + Sj("面") + " b"};
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        for (std::size_t n = len(rng); n > 0; --n) t += alphabet[pick(rng)];
        texts.push_back(t);
    }
    // ASSERT stops at the first text where the two searches differ and prints that text.
    for (const std::string& t : texts)
        ASSERT_EQ(ExtractFENRecord(t), test::TwoPassFENRecord(t)) << t;
}

// One paste: the text, what comes out, the position as the writer writes it
// (empty wrappers), the side-to-move buttons and where the reading stopped.
struct PasteCase {
    const char* name;
    std::string text;
    // Only for Applied are the later fields compared; the other outcomes stop the check after the
    // outcome.
    Outcome outcome;
    std::string fen;   // for Applied
    // A placement alone sets neither button, yet the writer still writes "w" for it.
    char side;         // 'w', 'b' or '-' for neither button on
    // The number of fields read before reading stopped. Fields after that keep their defaults, so
    // "castling field too long" gives 2 and writes "- - 0 1".
    int fieldsApplied; // for Applied
};

// Positions used to build the paste texts and their expected writer output.
const std::string kIni = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
const std::string kE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR";
const std::string kEmpty = "8/8/8/8/8/8/8/8";

// An invalid en-passant, side or counter field ends the reading there, as "-1" at the half-move
// clock gives 4 applied fields. An en-passant square without the pawn is written as '-', and
// castling rights without king and rook at home are dropped; in both cases reading goes on. Digit
// runs are whole decimal numbers: "k62K/" is 1 + 62 + 1 = 64 squares. In the "passing 64" case the
// run of 70 brings the total past 64, so that placement is refused.
std::vector<PasteCase> PasteCases() {
    return {
        {"after 1. e4", kE4 + " b KQkq e3 0 1", Outcome::Applied, kE4 + " b KQkq e3 0 1", 'b', 6},
        {"e6 without a black pawn on e5", kE4 + " b KQkq e6 3 17", Outcome::Applied,
         kE4 + " b KQkq - 3 17", 'b', 6},
        {"black double step", "8/8/8/3pP3/8/8/8/8 w - d6 0 40", Outcome::Applied,
         "8/8/8/3pP3/8/8/8/8 w - d6 0 40", 'w', 6},
        {"PGN tag", "[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 12 34\"]\r\n", Outcome::Applied,
         "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 12 34", 'w', 6},
        {"Japanese around the record", Sj("局面は") + kIni + " w KQkq - 0 1" + Sj("です。"),
         Outcome::Applied, kIni + " w KQkq - 0 1", 'w', 6},
        {"leading blanks, lines and ideographic spaces",
         "\r\n\t  " + Sj("　") + "x\r\n" + kIni + " w KQkq - 0 1\r\nnext line 1/2",
         Outcome::Applied, kIni + " w KQkq - 0 1", 'w', 6},
        {"characters outside the code page", Sj("？？") + kIni + " w - - 0 5" + Sj("？"),
         Outcome::Applied, kIni + " w - - 0 5", 'w', 6},
        {"a half-width digit joins the placement", Sj("図") + "2" + Sj("：") + kIni + " w - - 0 1",
         Outcome::Not64Squares, "", '-', 0},
        {"a date with a slash before the record", "26/05 " + kIni + " w KQkq - 0 1",
         Outcome::Not64Squares, "", '-', 0},
        {"EPD record", kIni + " b Qk -", Outcome::Applied, kIni + " b Qk - 0 1", 'b', 4},
        {"two blanks after the side", kIni + " w  KQkq - 5 9", Outcome::Applied,
         kIni + " w KQkq - 5 9", 'w', 6},
        {"runs of blanks everywhere", kE4 + "   b  KQkq     e3  0   1", Outcome::Applied,
         kE4 + " b KQkq e3 0 1", 'b', 6},
        {"ideographic spaces between the fields",
         kE4 + Sj("　") + "b" + Sj("　　") + "KQkq" + Sj("　") + " e3" + Sj("　") + "0" + Sj("　") +
             "1" + Sj("　です"),
         Outcome::Applied, kE4 + " b KQkq e3 0 1", 'b', 6},
        {"an ideographic space ends the run in front of the placement",
         Sj("第") + "2" + Sj("図　") + kIni + " w - - 0 1", Outcome::Applied, kIni + " w - - 0 1",
         'w', 6},
        {"two blanks before the half-move clock", kIni + " w KQkq -  6", Outcome::Applied,
         kIni + " w KQkq - 6 1", 'w', 6},
        {"64 and a slash", "64/", Outcome::Applied, kEmpty + " w - - 0 1", '-', 1},
        {"eight empty ranks", kEmpty, Outcome::Applied, kEmpty + " w - - 0 1", '-', 1},
        {"run with leading zeros", "000000000000000000000064/ b", Outcome::Applied,
         kEmpty + " b - - 0 1", 'b', 2},
        {"runs of two digits between pieces", "k62K/", Outcome::Applied,
         "k7/8/8/8/8/8/8/7K w - - 0 1", '-', 1},
        {"a run of two digits ending in 0", "k30p32/", Outcome::Applied,
         "k7/8/8/7p/8/8/8/8 w - - 0 1", '-', 1},
        {"a run of two digits passing 64", "k8/8/8/8/8/8/8/70", Outcome::Not64Squares, "", '-', 0},
        {"unequal groups", "rnbqkbnrp/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
         Outcome::Applied, kIni + " w - - 0 1", 'w', 6},
        {"63 squares", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w", Outcome::Not64Squares, "",
         '-', 0},
        {"65 squares", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w", Outcome::Not64Squares, "",
         '-', 0},
        {"huge digit run", "99999999999999999999999999999999/8", Outcome::Not64Squares, "", '-', 0},
        {"huge digit run after pieces", "kK" + std::string(5000, '9') + "/", Outcome::Not64Squares,
         "", '-', 0},
        {"letters the search let through", "8/4a4/8/8/8/8/8/8 w - - 0 1", Outcome::Applied,
         kEmpty + " w - - 0 1", 'w', 6},
        {"castling needs king and rook at home", "r3k3/8/8/8/8/8/8/R4K1R w KQkq - 0 1",
         Outcome::Applied, "r3k3/8/8/8/8/8/8/R4K1R w q - 0 1", 'w', 6},
        {"castling dash", kIni + " w - - 0 1", Outcome::Applied, kIni + " w - - 0 1", 'w', 6},
        {"castling without its letters", kIni + " w Wadf - 7 8", Outcome::Applied,
         kIni + " w - - 7 8", 'w', 6},
        {"castling field too long", kIni + " w KQkqK - 7 8", Outcome::Applied, kIni + " w - - 0 1",
         'w', 2},
        {"side W", kEmpty + " W - - 3 4", Outcome::Applied, kEmpty + " w - - 3 4", '-', 6},
        {"side field too long", kIni + " wb KQkq - 3 4", Outcome::Applied, kIni + " w - - 0 1", '-',
         1},
        {"en passant one byte", kE4 + " b KQkq e 5 6", Outcome::Applied, kE4 + " b KQkq - 0 1", 'b',
         3},
        {"en passant wrong rank", kE4 + " b KQkq e4 5 6", Outcome::Applied, kE4 + " b KQkq - 0 1",
         'b', 3},
        {"en passant too long", kE4 + " b KQkq e3e 5 6", Outcome::Applied, kE4 + " b KQkq - 0 1",
         'b', 3},
        {"half-move -1", kIni + " w KQkq - -1 6", Outcome::Applied, kIni + " w KQkq - 0 1", 'w', 4},
        {"half-move with leading zeros", kIni + " w KQkq - 007 0012", Outcome::Applied,
         kIni + " w KQkq - 7 12", 'w', 6},
        {"half-move beyond 2147483647", kIni + " w KQkq - 2147483648 6", Outcome::Applied,
         kIni + " w KQkq - 0 1", 'w', 4},
        {"half-move 2147483647", kIni + " w KQkq - 2147483647 2147483647", Outcome::Applied,
         kIni + " w KQkq - 2147483647 2147483647", 'w', 6},
        {"move number 0", kIni + " w KQkq - 4 0", Outcome::Applied, kIni + " w KQkq - 4 1", 'w', 6},
        {"move number beyond 2147483647", kIni + " w KQkq - 4 99999999999", Outcome::Applied,
         kIni + " w KQkq - 4 1", 'w', 6},
        {"further fields ignored", kIni + " b - - 1 2 3 4", Outcome::Applied, kIni + " b - - 1 2",
         'b', 6},
        {"no slash", "rnbqkbnr pppppppp", Outcome::Nothing, "", '-', 0},
        {"empty text", "", Outcome::Nothing, "", '-', 0},
        {"only a slash inside a double-byte character", Bytes({0x82, '/', ' ', 'w'}),
         Outcome::Nothing, "", '-', 0},
    };
}

// Each case first needs the right outcome. ASSERT skips the rest of that case when it differs, so
// a refused paste is never compared by its board.
TEST(ReadFEN, Table) {
    for (const PasteCase& c : PasteCases()) {
        SCOPED_TRACE(c.name);
        const FenReadResult r = ReadFEN(c.text);
        ASSERT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Applied) continue;
        // The writer is called without wrappers, so the expected text is the bare record.
        EXPECT_EQ(FEN2Buff(r.brd, r.pnl, "", ""), c.fen);
        EXPECT_EQ(r.pnl.RBtnWtToMove, c.side == 'w');
        EXPECT_EQ(r.pnl.RBtnBkToMove, c.side == 'b');
        EXPECT_EQ(r.fieldsApplied, c.fieldsApplied);
        // The reader always leaves the panel marks at their default, whatever the paste holds.
        EXPECT_EQ(r.pnl.marks, FenPnlMarks{}); // the paste never marks
    }
}

// Ranks are not checked one by one: the squares are filled from a8 in reading order. Here 9 + 7 +
// 5 × 8 + 8 = 64 squares, so the placement is accepted.
TEST(ReadFEN, UnequalGroupsFillInReadingOrder) {
    // Nine squares, then seven: the ninth square of the first group lands on a7.
    const FenReadResult r = ReadFEN("7kq/7/8/8/8/8/8/K7");
    ASSERT_EQ(r.outcome, Outcome::Applied);
    EXPECT_EQ(r.brd[SqH8], BkKing);
    // The ninth square of the first group wraps to a7, and the next "7" then covers b7 to h7.
    EXPECT_EQ(r.brd[SqrName2Index("a7")], BkQueen);
    EXPECT_EQ(r.brd[SqA1], WtKing);
    EXPECT_EQ(CountPcs(r.brd).white, 1);
    EXPECT_EQ(CountPcs(r.brd).black, 2);
    // The border stays intact.
    for (int i = 0; i < static_cast<int>(r.brd.size()); ++i) {
        if (!IsSquare(i)) {
            EXPECT_EQ(r.brd[i], PcOffBrd) << i;
        }
    }
}

// The placement read by the rules as written: a digit run extends in decimal, any
// other byte first adds the run, then a piece letter adds one square; the squares
// are filled in reading order. Placements of 64 squares with runs of one to three
// digits (leading zeros among them, runs across ranks), a third of them with one
// byte changed, give the same board, or the message, as the reader.
TEST(ReadFEN, PlacementsEqualTheRulesAsWritten) {
    // Digits sit at indices 0 to 9, '/' at 10, and the six piece letters at 11 to 16, so 11 +
    // below(6) picks a letter.
    const std::string bytes = "0123456789/kKpPqQ";
    std::mt19937 rng(3);
    // Returns a uniform value from 0 to n - 1. Every caller passes a nonzero n.
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    int applied = 0, refused = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string placement;
        bool afterRun = false;
        // Pieces and runs are added until exactly 64 squares are used, with slashes placed at
        // random.
        for (int left = 64; left > 0;) {
            if (below(3) == 0) placement += '/';
            if (below(2) == 0) {
                placement += bytes[11 + below(6)];
                --left;
                afterRun = false;
                continue;
            }
            // Two runs side by side, such as "3" and "4", would read as 34, so a slash goes
            // between them.
            if (afterRun) placement += '/'; // two runs side by side would be one
            afterRun = true;
            const int run =
                1 + static_cast<int>(below(static_cast<std::size_t>(std::min(left, 20))));
            // A leading zero does not change the run's value but makes three-digit runs such as
            // "012".
            if (below(8) == 0) placement += '0';
            placement += std::to_string(run);
            left -= run;
        }
        // Every third placement loses or gains one byte. Its total usually moves away from 64,
        // which gives the refused cases.
        if (i % 3 == 0) {
            const std::size_t at = below(placement.size());
            if (below(2) == 0)
                placement.erase(at, 1);
            else
                placement.insert(at, 1, bytes[below(bytes.size())]);
        }
        // A mutation can remove every slash, so the trailing one keeps an anchor for the search.
        placement += '/'; // the anchor of the search

        // A model of the reader: total counts squares, run holds the digits read so far, and
        // squares keeps the expected cells.
        long total = 0, run = 0;
        std::string squares; // piece letters, '.' for an empty square
        auto endRun = [&] {
            total += run;
            // Cells are kept only while the total is at most 64. Past that the placement is
            // refused and squares is never read.
            if (total <= 64) squares.append(static_cast<std::size_t>(run), '.');
            run = 0;
        };
        for (char c : placement) {
            if (c >= '0' && c <= '9') {
                // The cap at 1000 keeps a long digit run from overflowing. Any run that large
                // already pushes the total past 64, so the verdict stays the same.
                run = std::min(10 * run + (c - '0'), 1000L);
                continue;
            }
            endRun();
            // Any byte that is not a digit and not a slash counts as one square. Here that is
            // always a piece letter.
            if (c != '/') {
                ++total;
                squares += c;
            }
        }
        // The placement ends in '/', so run is already zero here and this call adds nothing.
        endRun();

        const FenReadResult r = ReadFEN(placement);
        // The reader must refuse exactly when the model's total is not 64.
        if (total != 64) {
            ASSERT_EQ(r.outcome, Outcome::Not64Squares) << placement;
            ++refused;
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Applied) << placement;
        ++applied;
        for (int k = 0; k < 64; ++k) {
            const char c = squares[static_cast<std::size_t>(k)];
            // A letter's index in PcLetters is its PieceCode, and '.' means an empty square.
            const PieceCode want = c == '.' ? PcEmpty : static_cast<PieceCode>(PcLetters.find(c));
            // Square k lies on rank index 7 - k / 8 and file k % 8. For example, k = 9 is rank
            // index 6, file b: b7.
            ASSERT_EQ(r.brd[RankFirstSqr(7 - k / 8) + k % 8], want) << placement << " square " << k;
        }
    }
    // The thresholds show that the generator yields enough of both outcomes, so neither branch
    // goes untested.
    EXPECT_GT(applied, 15000);
    EXPECT_GT(refused, 5000);
}

TEST(ReadFEN, Not64SqrsMessageIsThreeLines) {
    // The expected message is the program name and the quoted "FEN", then an empty line from the
    // two CRLFs, then fixed bytes followed by "FEN(NOT 64 Sqrs)".
    const std::string expected =
        "kivo: \"FEN\"\r\n\r\n" + Bytes({0x95, 0x73, 0x90, 0xB3, 0x82, 0xC8}) + "FEN(NOT 64 Sqrs)";
    EXPECT_EQ(Not64SqrsMessage(), expected);
}

} // namespace
} // namespace kivo
