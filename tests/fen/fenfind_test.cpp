#include "fen/fenfind.h"
#include "fen/fenwriter.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <random>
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
    EXPECT_EQ(FindFENAnywhere("a/" + kIni + " b"), kIni + " b");        // the last eight ranks
    EXPECT_EQ(FindFENAnywhere("08/8/8/8/8/8/8/8"), "08/8/8/8/8/8/8/8"); // leading zero
    EXPECT_EQ(FindFENAnywhere("18/8/8/8/8/8/8/8"), "8/8/8/8/8/8/8/8");  // inside a digit run
    EXPECT_EQ(FindFENAnywhere("/8/8/8/8/8/8/8"), "");                   // first rank empty
    EXPECT_EQ(FindFENAnywhere("8/8/8/8/8/8/8/8x"), "8/8/8/8/8/8/8/8");  // 'x' ends it
    EXPECT_EQ(FindFENAnywhere("8/8/8/8/8/8/8/8a"), "");                 // 'a' would join it
}

// The naive search the one-pass search stands for: try every start in turn.
std::string NaiveFind(const std::string& s) {
    auto placement = [](char c) { return FenPlacementChars.find(c) != std::string_view::npos; };
    auto fenText = [](char c) { return FenTextChars.find(c) != std::string_view::npos; };
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (!placement(s[p])) continue;
        std::size_t e = p;
        int slashes = 0;
        while (e < s.size() && (placement(s[e]) || s[e] == '/')) slashes += s[e++] == '/';
        if (e < s.size() && s[e] != ' ' && fenText(s[e])) continue;
        if (slashes != 7) continue;
        long total = 0, run = 0;
        for (std::size_t i = p; i < e; ++i) {
            if (s[i] >= '0' && s[i] <= '9') {
                run = std::min(10 * run + (s[i] - '0'), 100000L);
            } else {
                total += run + (s[i] != '/');
                run = 0;
            }
        }
        if (total + run != 64) continue;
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
    const std::vector<std::string> pieces = {
        "8", "/", "1",  "7",          "k",        "K", "p",  " ",        "w",   "_",
        "x", "0", "44", "/analysis/", "/editor/", "a", "\n", "rnbqkbnr", "4P3", "-"};
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), len(0, 60);
    int found = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string t;
        for (std::size_t n = len(rng); n > 0; --n) t += pieces[pick(rng)];
        // Often a placement somewhere in it.
        if (i % 3 == 0) t.insert(t.size() / 2, kE4);
        const std::string want = NaiveFind(t);
        found += !want.empty();
        ASSERT_EQ(FindFENAnywhere(t), want) << t;
    }
    EXPECT_GT(found, 2000); // the comparison covered many finds
}

// Wherever the plain reading applies a position, the widened one gives the same.
TEST(ReadFENWide, PlainResultsUnchanged) {
    const std::vector<std::string> pieces = {"/", " ", "-",  "w",    "b", "8", "k", "K",    "p",
                                             "a", "X", "\"", "\r\n", "1", "2", "_", "KQkq", "e3"};
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), len(0, 20);
    std::vector<std::string> texts = {kE4 + " b KQkq e3 0 1",
                                      "[FEN \"" + kIni + " w KQkq - 0 1\"]",
                                      "64/",
                                      "8/8/8/8/8/8/8/8",
                                      kIni + " b Qk -",
                                      "rnbqkbnrp/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"};
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        for (std::size_t n = len(rng); n > 0; --n) t += pieces[pick(rng)];
        // A placement of 64 squares at the start or after some text, so that the
        // plain reading often applies a position.
        t.insert(i % 2 ? 0 : t.size() / 2, i % 3 ? kE4 : "64/");
        texts.push_back(t);
    }
    int applied = 0;
    for (const std::string& t : texts) {
        const FenReadResult plain = ReadFEN(t);
        const FenReadResult wide = ReadFENWide(t);
        if (plain.outcome != Outcome::Applied) {
            // The search adds positions only where a placement of eight ranks stands.
            if (wide.outcome != Outcome::Applied) {
                ASSERT_EQ(wide.outcome, plain.outcome) << t;
            }
            continue;
        }
        ++applied;
        ASSERT_EQ(wide.outcome, Outcome::Applied) << t;
        ASSERT_EQ(wide.brd, plain.brd) << t;
        ASSERT_EQ(wide.pnl, plain.pnl) << t;
        ASSERT_EQ(wide.fieldsApplied, plain.fieldsApplied) << t;
    }
    EXPECT_GT(applied, 5000);
}

} // namespace
} // namespace kivo
