#include "bytetext/cp932.h"
#include "fen/fenfind.h"
#include "fen/fenwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kivo {
namespace {

using Outcome = FenReadResult::Outcome;

const std::string kIni = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
const std::string kE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR";

struct MailCase {
    const char* name;
    std::string text;
    Outcome outcome;
    std::string fen; // the position as the writer writes it, for Applied
};

std::vector<MailCase> MailCases() {
    const std::string e4 = kE4 + " b KQkq e3 0 1";
    return {
        {"date before the FEN", "2026/05/01 " + e4, Outcome::Applied, e4},
        {"date and Japanese", Sj("2026/05/01 の局面：") + e4 + Sj("です。"), Outcome::Applied, e4},
        {"result before the FEN", "1/2-1/2\r\n[FEN \"" + e4 + "\"]", Outcome::Applied, e4},
        {"web address before the FEN", "https://example.org/games/12 " + e4, Outcome::Applied, e4},
        {"figure number glued to the placement", Sj("図") + "2" + Sj("：") + e4, Outcome::Applied,
         e4},
        {"the first of two", "26/05 " + e4 + "\r\n" + kIni + " w KQkq - 0 1", Outcome::Applied, e4},
        {"editor link", "https://lichess.org/editor/" + kE4 + "_b_KQkq_e3_0_1", Outcome::Applied,
         e4},
        {"analysis link with a variant path and a query",
         "<https://lichess.org/analysis/standard/" + kE4 + "_b_KQkq_e3_0_1?color=white>",
         Outcome::Applied, e4},
        {"analysis link, EPD only", "x https://lichess.org/analysis/" + kE4 + "_b_KQkq_-#3",
         Outcome::Applied, kE4 + " b KQkq - 0 1"},
        // Elsewhere "_" is no blank: the placement alone is read.
        {"other link", "https://example.org/game/" + kE4 + "_b_KQkq_e3_0_1", Outcome::Applied,
         kE4 + " w - - 0 1"},
        {"editor path in an earlier word", "/editor/ 1/2 " + kE4 + "_b_KQkq_e3_0_1",
         Outcome::Applied, kE4 + " w - - 0 1"},
        // Nothing of eight ranks and 64 squares: the usual result stays.
        {"only a date", "2026/05/01 no position", Outcome::Not64Squares, ""},
        {"eight ranks, not 64 squares", "1/2 " + std::string("8/8/8/8/8/8/8/7"),
         Outcome::Not64Squares, ""},
        {"seven ranks", "1/2 8/8/8/8/8/8/16", Outcome::Not64Squares, ""},
        {"a FEN letter right after the placement", "1/2 " + kIni + "w KQkq", Outcome::Not64Squares,
         ""},
        {"no slash at all", "rnbqkbnr pppppppp", Outcome::Nothing, ""},
    };
}

TEST(ReadFENWide, MailTexts) {
    for (const MailCase& c : MailCases()) {
        SCOPED_TRACE(c.name);
        const FenReadResult r = ReadFENWide(c.text);
        ASSERT_EQ(r.outcome, c.outcome);
        if (c.outcome == Outcome::Applied) {
            EXPECT_EQ(FEN2Buff(r.brd, r.pnl, "", ""), c.fen);
            EXPECT_EQ(r.pnl.marks, FenPnlMarks{});
        }
    }
}

// The search reads what the plain reading reads once the text in front is gone.
TEST(FindFENAnywhere, RecordFromThePlacementOn) {
    EXPECT_EQ(FindFENAnywhere("1/2-1/2 " + kIni + " w KQkq - 0 1\r\nnext"), kIni + " w KQkq - 0 1");
    EXPECT_EQ(FindFENAnywhere("a/" + kIni + " b"), kIni + " b");        // after a path name
    EXPECT_EQ(FindFENAnywhere("08/8/8/8/8/8/8/8"), "08/8/8/8/8/8/8/8"); // leading zero
    EXPECT_EQ(FindFENAnywhere("/8/8/8/8/8/8/8"), "");                   // first rank empty
    EXPECT_EQ(FindFENAnywhere("8/8/8/8/8/8/8/8x"), "8/8/8/8/8/8/8/8");  // 'x' ends it
    EXPECT_EQ(FindFENAnywhere("8/8/8/8/8/8/8/8a"), "");                 // 'a' would join it
}

// A record starts only where no FEN could go on to the left.
TEST(FindFENAnywhere, StartsAfterACharacterNoFenHolds) {
    const std::string e4 = kE4 + " b KQkq e3 0 1";
    struct Case {
        std::string text, record;
    };
    const std::vector<Case> cases = {
        {"\"" + e4 + "\"", e4},
        {"'" + e4, e4},
        {"(" + e4 + ")", e4},
        {"[" + e4 + "]", e4},
        {"{" + e4, e4},
        {"<" + e4 + ">", e4},
        {"FEN=" + e4, e4},
        {"FEN:" + e4, e4},
        {"\t" + e4, e4},
        {Sj("局面") + e4, e4},
        {Sj("ｱ") + e4, e4}, // a half-width katakana, dropped like a double-byte character
        {"https://example.org/position/" + e4, e4},
        {Sj("日本") + "/" + e4, e4}, // a path name of double-byte characters
        // Glued to a byte a FEN may hold, or to one that is no path name, nothing.
        {"x" + e4, ""},
        {"." + e4, ""},
        {"1" + e4, ""},
        {"k" + e4, ""},
        {"12/" + e4, ""},
        {"https://" + e4, ""},
        {"18/8/8/8/8/8/8/8", ""}, // from inside a digit run
        // Dropped bytes inside a placement join it, as in the plain reading; after
        // them a record may start.
        {"x/r" + Sj("図") + kE4.substr(1), kE4},
        {"k" + Sj("図") + e4, e4},
        {"1" + Sj("図") + "8/8/8/8/8/8/8/8", "8/8/8/8/8/8/8/8"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindFENAnywhere(c.text), c.record) << c.text;
}

// The mistypings of a FEN that the plain reading answers with its message, after a
// date that takes the plain reading's anchor: the search must not read a part of
// them as another position.
TEST(ReadFENWide, MistypedPlacementsGiveTheMessage) {
    const std::vector<std::string> typos = {
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // a "9"
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // a ninth piece
        "Brnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // a letter in front
        "8/rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", // a ninth rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1", // a ninth rank at the end
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",  // a ninth piece at the end
        "rnbqkbnr/pppppppp/7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // a square missing
        "rnbqkbnr/pppppppp/8/18/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // a digit too many
    };
    for (const std::string& t : typos) {
        for (const std::string& before :
             {std::string(), std::string("2026/05/01 "), std::string("1/2-1/2\r\n[FEN \"")}) {
            EXPECT_EQ(ReadFENWide(before + t).outcome, Outcome::Not64Squares) << before + t;
        }
    }
}

std::vector<std::string> CorpusFens() {
    std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/tests/data/real_games.fen", std::ios::binary);
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) fens.push_back(line);
    }
    return fens;
}

// Every placement of eight ranks of eight squares.
bool EightRanksOfEight(std::string_view placement) {
    int ranks = 0, squares = 0, run = 0;
    for (char c : placement) {
        if (c >= '0' && c <= '9') {
            run = std::min(10 * run + (c - '0'), 100);
            continue;
        }
        squares += run;
        run = 0;
        if (c == '/') {
            if (squares != 8) return false;
            ++ranks;
            squares = 0;
        } else {
            ++squares;
        }
    }
    return squares + run == 8 && ranks == 7;
}

// Every deletion, insertion and doubling of one byte inside the placement of real
// FENs: where the plain reading gives its message, the widened one gives it too, or
// reads the whole mistyped record from where it starts in the text (a mistyping
// that leaves eight ranks of eight squares, as a "0" in front of a digit does).
TEST(ReadFENWide, SingleByteMistypingsOfRealFens) {
    const std::vector<std::string> fens = CorpusFens();
    ASSERT_GE(fens.size(), 200u);
    // A byte of each kind: digits, piece letters, the other bytes of a record, and
    // bytes no record holds, among them those a record may start after.
    const std::string inserted = "0189kKpP/ -wae\"=x_.";
    long checked = 0;
    for (const std::string& fen : fens) {
        const std::size_t placementEnd = fen.find(' ');
        std::vector<std::string> typos;
        for (std::size_t i = 1; i < placementEnd; ++i) {
            typos.push_back(fen.substr(0, i) + fen.substr(i + 1));      // deleted
            typos.push_back(fen.substr(0, i) + fen[i] + fen.substr(i)); // doubled
            for (char c : inserted) typos.push_back(fen.substr(0, i) + c + fen.substr(i));
        }
        for (const std::string& typo : typos) {
            for (const std::string& before : {std::string(), std::string("26/05 ")}) {
                const std::string text = before + typo;
                if (ReadFEN(text).outcome != Outcome::Not64Squares) continue;
                ++checked;
                const FenReadResult wide = ReadFENWide(text);
                if (wide.outcome == Outcome::Not64Squares) continue;
                ASSERT_EQ(wide.outcome, Outcome::Applied) << text;
                const std::string record = FindFENAnywhere(text);
                ASSERT_EQ(record, typo) << text;
                ASSERT_TRUE(EightRanksOfEight(typo.substr(0, typo.find(' ')))) << text;
            }
        }
    }
    EXPECT_GT(checked, 100000);
}

// The naive search the one-pass search stands for: try every start in turn.
std::string NaiveFind(const std::string& source) {
    auto placement = [](char c) { return FenPlacementChars.find(c) != std::string_view::npos; };
    auto fenText = [](char c) { return FenTextChars.find(c) != std::string_view::npos; };
    auto boundary = [](char c) {
        return static_cast<unsigned char>(c) <= 32 ||
               std::string_view("\"'()[]{}<>=:").find(c) != std::string_view::npos;
    };
    // The text without dropped characters, and where they stood.
    std::string s;
    std::vector<bool> afterDropped;
    bool dropped = false;
    for (std::size_t i = 0; i < source.size();) {
        const auto b = static_cast<unsigned char>(source[i]);
        if (b < 127) {
            s += source[i++];
            afterDropped.push_back(dropped);
            dropped = false;
        } else {
            i += ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) && b <= 0xFC && i + 1 < source.size() ? 2
                                                                                               : 1;
            dropped = true;
        }
    }
    afterDropped.push_back(dropped);
    // A "/" that ends a path name: the part before it, back to a "/" or a boundary,
    // holds a byte no placement holds or a dropped character.
    auto pathEnd = [&](std::size_t j) {
        std::size_t from = j;
        while (from > 0 && s[from - 1] != '/' && !boundary(s[from - 1])) --from;
        for (std::size_t q = from; q < j; ++q)
            if (!placement(s[q])) return true;
        for (std::size_t q = from; q <= j; ++q)
            if (afterDropped[q]) return true;
        return false;
    };
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (!placement(s[p])) continue;
        if (!(p == 0 || boundary(s[p - 1]) || afterDropped[p] ||
              (s[p - 1] == '/' && pathEnd(p - 1))))
            continue;
        std::size_t e = p;
        while (e < s.size() && (placement(s[e]) || s[e] == '/')) ++e;
        if (e < s.size() && s[e] != ' ' && fenText(s[e])) continue;
        if (!EightRanksOfEight(std::string_view(s).substr(p, e - p))) continue;
        // A link: "_" for blanks when an editor or analysis path stands before it in
        // the same word and "_" follows the placement.
        std::size_t w = p;
        while (w > 0 && static_cast<unsigned char>(s[w - 1]) > 32) --w;
        const std::string word = s.substr(w, p - w);
        const bool link = e < s.size() && s[e] == '_' &&
                          (word.find("/editor/") != std::string::npos ||
                           word.find("/analysis/") != std::string::npos);
        std::string record;
        for (std::size_t q = p; q < s.size(); ++q) {
            if (fenText(s[q]))
                record += s[q];
            else if (link && s[q] == '_')
                record += ' ';
            else
                break;
        }
        return record;
    }
    return {};
}

TEST(FindFENAnywhere, EqualsTheNaiveSearch) {
    const std::vector<std::string> pieces = {"8",
                                             "/",
                                             "1",
                                             "7",
                                             "k",
                                             "K",
                                             "p",
                                             " ",
                                             "w",
                                             "_",
                                             "x",
                                             "0",
                                             "44",
                                             "/analysis/",
                                             "/editor/",
                                             "a",
                                             "\n",
                                             "rnbqkbnr",
                                             "4P3",
                                             "-",
                                             "\"",
                                             ":",
                                             "\x90\x7d" /* a double-byte character */,
                                             "\xb1",
                                             "8/8/8/8",
                                             "2"};
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), len(0, 60);
    int found = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string t;
        for (std::size_t n = len(rng); n > 0; --n) t += pieces[pick(rng)];
        // Often a placement somewhere in it.
        if (i % 3 == 0) t.insert(t.size() / 2, i % 2 ? kE4 : " " + kE4);
        const std::string want = NaiveFind(t);
        found += !want.empty();
        ASSERT_EQ(FindFENAnywhere(t), want) << t;
    }
    EXPECT_GT(found, 1000); // the comparison covered many finds
}

// Where the plain reading applies no position, the widened one gives its result or
// applies a position of its own; where the plain reading applies one, the widened
// reading returns it as it is.
TEST(ReadFENWide, AddsPositionsOnlyWherePlainReadingFails) {
    const std::vector<std::string> pieces = {"/", " ", "-",  "w",    "b", "8", "k", "K",    "p",
                                             "a", "X", "\"", "\r\n", "1", "2", "_", "KQkq", "e3"};
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), len(0, 20);
    int added = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        for (std::size_t n = len(rng); n > 0; --n) t += pieces[pick(rng)];
        t.insert(i % 2 ? 0 : t.size() / 2, (i % 4 < 2 ? " " : "") + (i % 3 ? kE4 : "64/"));
        const FenReadResult plain = ReadFEN(t);
        if (plain.outcome == Outcome::Applied) continue;
        const FenReadResult wide = ReadFENWide(t);
        if (wide.outcome != Outcome::Applied) {
            ASSERT_EQ(wide.outcome, plain.outcome) << t;
            continue;
        }
        // A record of the text with eight ranks of eight squares.
        ++added;
        const std::string record = FindFENAnywhere(t);
        ASSERT_NE(t.find(record), std::string::npos) << t;
        ASSERT_TRUE(EightRanksOfEight(record.substr(0, record.find(' ')))) << t;
    }
    EXPECT_GT(added, 100);
}

// Links as chess sites write them and FEN lines as mail programs wrap them: the
// paste reads all the fields. Elsewhere the encodings are no blanks, and a line
// that does not go on with the wanted field is not read.
TEST(ReadFENWide, LinksAndWrappedLinesFromTheWild) {
    const std::string e4 = kE4 + " b KQkq e3 0 1";
    const std::string pct = "%20b%20KQkq%20e3%200%201";
    const std::string slashes = "rnbqkbnr%2Fpppppppp%2F8%2F8%2F4P3%2F8%2FPPPP1PPP%2FRNBQKBNR";
    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
        std::string fen; // as the writer writes it, for Applied
        int fieldsApplied;
    };
    const std::vector<Case> cases = {
        // Links.
        {"blanks as %20", "https://lichess.org/analysis?fen=" + kE4 + pct, Outcome::Applied, e4, 6},
        {"blanks as +", "https://www.chess.com/analysis?fen=" + kE4 + "+b+KQkq+e3+0+1",
         Outcome::Applied, e4, 6},
        {"blanks as _ in a query", "https://example.org/board?fen=" + kE4 + "_b_KQkq_e3_0_1",
         Outcome::Applied, e4, 6},
        {"slashes as %2F",
         "https://www.chess.com/analysis?fen=" + slashes + "+b+KQkq+e3+0+1&flip=1",
         Outcome::Applied, e4, 6},
        {"slashes as %2f, no other slash in the text",
         "?FEN=rnbqkbnr%2fpppppppp%2f8%2f8%2f4P3%2f8%2fPPPP1PPP%2fRNBQKBNR%20b%20KQkq%20e3%200%201",
         Outcome::Applied, e4, 6},
        {"a later parameter", "https://lichess.org/setup/ai?variant=1&fen=" + kE4 + pct + "#ai",
         Outcome::Applied, e4, 6},
        {"the query alone", "?fen=" + kE4 + pct, Outcome::Applied, e4, 6},
        {"in Japanese text and brackets",
         Sj("局面：<") + "https://lichess.org/analysis?fen=" + kE4 + pct + Sj(">です"),
         Outcome::Applied, e4, 6},
        {"%20 in an analysis path", "https://lichess.org/analysis/" + kE4 + pct, Outcome::Applied,
         e4, 6},
        {"EPD link", "https://lichess.org/analysis?fen=" + kE4 + "%20b%20KQkq%20-",
         Outcome::Applied, kE4 + " b KQkq - 0 1", 4},
        // Outside a link the encodings stay what they are.
        {"+ without a link", kE4 + "+b+KQkq", Outcome::Applied, kE4 + " w - - 0 1", 1},
        {"%20 after a date", "26/05 " + kE4 + pct, Outcome::Applied, kE4 + " w - - 0 1", 1},
        {"fen= without ? or &", "https://example.org/fen=" + slashes + "+b", Outcome::Not64Squares,
         "", 0},
        {"encoded placement of nine squares on a rank",
         "https://x.org/?fen=rnbqkbnr%2Fpppppppp%2F9%2F8%2F8%2F8%2FPPPPPPPP%2FRNBQKBNR+w",
         Outcome::Not64Squares, "", 0},
        // Wrapped lines.
        {"wrapped after castling", kE4 + " b KQkq\r\ne3 0 1", Outcome::Applied, e4, 6},
        {"quoted", "> " + kE4 + " b KQkq\r\n> e3 0 1", Outcome::Applied, e4, 6},
        {"line feeds, a double quote", ">> " + kE4 + " b KQkq\n>> e3 0 1\n>> next",
         Outcome::Applied, e4, 6},
        {"a blank before the line end", kE4 + " b KQkq \r\n e3 0 1", Outcome::Applied, e4, 6},
        {"wrapped twice", kE4 + "\r\nb KQkq\r\ne3 0 1", Outcome::Applied, e4, 6},
        {"the move number alone", kE4 + " b KQkq e3 0\r\n> 12", Outcome::Applied,
         kE4 + " b KQkq e3 0 12", 6},
        {"a full-width quote", kE4 + " b KQkq\r\n" + Sj("＞") + " e3 0 1", Outcome::Applied, e4, 6},
        {"Japanese before the line end", Sj("局面は") + kE4 + " b KQkq" + Sj("、") + "\r\n> e3 0 1",
         Outcome::Applied, e4, 6},
        {"after a date", "26/05 " + kE4 + " b KQkq\r\n> e3 0 1", Outcome::Applied, e4, 6},
        // Lines that do not go on with the wanted field.
        {"an empty line between", kE4 + " b KQkq\r\n\r\ne3 0 1", Outcome::Applied,
         kE4 + " b KQkq - 0 1", 3},
        {"prose on the next line", kE4 + " b KQkq\r\nWhite moved", Outcome::Applied,
         kE4 + " b KQkq - 0 1", 3},
        {"another FEN on the next line", kIni + " w\r\n" + e4, Outcome::Applied,
         kIni + " w - - 0 1", 2},
        {"a field that ends the reading before the line end", kE4 + " b KQkq e9\r\n0 1",
         Outcome::Applied, kE4 + " b KQkq - 0 1", 3},
        {"a move number of the next line", kE4 + " b KQkq e3\r\n1. e4", Outcome::Applied,
         kE4 + " b KQkq e3 0 1", 4},
        {"a tag's quote ends the record", "[FEN \"" + kE4 + " b KQkq\"]\r\ne3 0 1",
         Outcome::Applied, kE4 + " b KQkq - 0 1", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FenReadResult r = ReadFENWide(c.text);
        ASSERT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Applied) continue;
        EXPECT_EQ(FEN2Buff(r.brd, r.pnl, "", ""), c.fen);
        EXPECT_EQ(r.fieldsApplied, c.fieldsApplied);
        EXPECT_EQ(r.pnl.marks, FenPnlMarks{});
    }
}

// The fields of a FEN as the writer writes them.
std::vector<std::string> WrittenFields(const FenReadResult& r) {
    std::vector<std::string> fields;
    std::istringstream in(FEN2Buff(r.brd, r.pnl, "", ""));
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

// Where the plain reading applies a position, the paste applies the same board
// and keeps every field the plain reading read; it reads more only where the
// plain reading used up its record before the move number (a wrapped line, a
// link). Random texts of FEN pieces, line ends, quotes and link encodings.
TEST(ReadFENWide, KeepsWhatThePlainReadingReads) {
    const std::vector<std::string> pieces = {
        " ",  "w",    "b",  "-",      "8",      "k", "1",  "0",     "\r\n", "\n",
        "> ", "KQkq", "e3", "%20",    "+",      "_", "/",  "?fen=", "%2F",  Sj("＞"),
        "x",  kE4,    kIni, "26/05 ", Sj("図"), "=", "12", "&fen="};
    std::mt19937 rng(23);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), len(0, 14);
    int added = 0;
    for (int i = 0; i < 100000; ++i) {
        // Mostly a placement early in the text, the rest after it.
        std::string t;
        for (std::size_t n = len(rng) % 3; n > 0; --n) t += pieces[pick(rng)];
        if (i % 4 != 0) t += i % 2 ? kE4 : kIni;
        for (std::size_t n = len(rng); n > 0; --n) t += pieces[pick(rng)];
        const FenReadResult plain = ReadFEN(t);
        if (plain.outcome != Outcome::Applied) continue;
        const FenReadResult wide = ReadFENWide(t);
        ASSERT_EQ(wide.outcome, Outcome::Applied) << t;
        ASSERT_EQ(wide.brd, plain.brd) << t;
        ASSERT_GE(wide.fieldsApplied, plain.fieldsApplied) << t;
        // The fields of the plain reading's record that it read.
        const std::string record = ExtractFENRecord(t);
        FenFieldReader reader(record);
        int inRecord = 0;
        while (!reader.NextFENFld().empty()) ++inRecord;
        const int read = std::min(inRecord, plain.fieldsApplied);
        const std::vector<std::string> got = WrittenFields(wide), want = WrittenFields(plain);
        for (int k = 0; k < read; ++k) ASSERT_EQ(got[k], want[k]) << t << " field " << k + 1;
        if (read >= 2) {
            ASSERT_EQ(wide.pnl.RBtnWtToMove, plain.pnl.RBtnWtToMove) << t;
            ASSERT_EQ(wide.pnl.RBtnBkToMove, plain.pnl.RBtnBkToMove) << t;
        }
        const bool usedUp = inRecord < 6 && plain.fieldsApplied >= inRecord;
        if (got != want || wide.fieldsApplied != plain.fieldsApplied) {
            ASSERT_TRUE(usedUp) << t;
            ++added;
        }
    }
    EXPECT_GT(added, 100);
}

// The paste reads a text once, on the text itself or on one filtered copy of it
// shared by the plain reading and the search; it gives what the two give one
// after the other: the plain reading where it applies a position, else the
// search's record where there is one, else the plain reading's result. Texts
// with double-byte characters, ideographic spaces and bytes of 127 and above in
// and around the record.
TEST(ReadFENWide, OneCopyGivesWhatThePlainReadingAndTheSearchGive) {
    const std::vector<std::string> pieces = {"/",      " ",          "w",     "b",
                                             "8",      "k",          "K",     "p",
                                             "1",      "2",          "-",     "x",
                                             "\"",     "KQkq",       "e3",    "/analysis/",
                                             "_",      kE4,          "26/05", Sj("図"),
                                             Sj("　"), Sj("局面は"), "\xb1",  "\x7f",
                                             "\x81" /* a lead byte, the next byte its partner */};
    std::mt19937 rng(17);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), len(0, 16);
    int plainApplied = 0, searchApplied = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        for (std::size_t n = len(rng); n > 0; --n) t += pieces[pick(rng)];
        FenReadResult want = ReadFEN(t);
        if (want.outcome == Outcome::Applied) {
            ++plainApplied;
        } else if (const std::string record = FindFENAnywhere(TrimLeftBlanks(t)); !record.empty()) {
            want = ReadFENRecord(record);
            ++searchApplied;
        }
        const FenReadResult got = ReadFENWide(t);
        ASSERT_EQ(got.outcome, want.outcome) << t;
        ASSERT_EQ(got.brd, want.brd) << t;
        ASSERT_EQ(FEN2Buff(got.brd, got.pnl, "", ""), FEN2Buff(want.brd, want.pnl, "", "")) << t;
        ASSERT_EQ(got.fieldsApplied, want.fieldsApplied) << t;
    }
    EXPECT_GT(plainApplied, 500);
    EXPECT_GT(searchApplied, 200);
}

} // namespace
} // namespace kivo
