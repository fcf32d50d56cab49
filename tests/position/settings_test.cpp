/*
 * Tests the settings record behind the side buttons, castling boxes, en-passant text and counters.
 * It covers the reset functions, the writes that mark a field when they change its value, and the
 * typing filters and zero trimming for the texts. Every test builds a record from a one-line text
 * with State and checks it through Describe's text, so one string covers all values and marks
 * together.
 */
#include "position/settings.h"
#include "tests/position/posfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Describe;
using test::State;

// Every value on or set, every mark set: a reset must change all of it.
constexpr const char* AllMarked = "W0 B1* K0* Q1* k0* q1* ep:e6* 0050 0012";

// InitSettings must give the same game start from a record with every mark set and from one with
// every value off and an empty en-passant text, so it keeps nothing of the old record.
TEST(Settings, InitClearsMarksAndSetsStart) {
    FenPnlState s = State(AllMarked);
    InitSettings(s);
    EXPECT_EQ(Describe(s), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
    s = State("W0 B0 K0 Q0 k0 q0 ep: 5 9");
    InitSettings(s);
    EXPECT_EQ(Describe(s), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
}

// Clear turns every box off and drops every mark, but it still writes the counters as 0 and 1 and
// the en-passant text as a dash.
TEST(Settings, ClearTurnsEverythingOff) {
    FenPnlState s = State("W1* B0 K1* Q1 k1 q0* ep:e3* 12 40");
    ClearSettings(s);
    EXPECT_EQ(Describe(s), "W0 B0 K0 Q0 k0 q0 ep:- 0 1");
    s = State(AllMarked);
    ClearSettings(s);
    EXPECT_EQ(Describe(s), "W0 B0 K0 Q0 k0 q0 ep:- 0 1");
}

// Only the marks go; the texts keep their leading zeros, so 0050 stays 0050.
TEST(Settings, ColorNormClearsOnlyMarks) {
    FenPnlState s = State(AllMarked);
    SetFenPnlColorNorm(s);
    EXPECT_EQ(Describe(s), "W0 B1 K0 Q1 k0 q1 ep:e6 0050 0012");
}

// A default-constructed record equals what InitSettings writes.
TEST(Settings, DefaultRecordIsGameStart) {
    EXPECT_EQ(Describe(FenPnlState{}), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
}

// One write: the record as text before it, the right and value written, and the record expected
// after.
struct CstlWriteCase {
    const char* before;
    CstlRight right;
    bool value;
    const char* after;
};

// A mark records that a write changed a value. Writing the current value leaves the mark as it
// was, whether set or clear.
TEST(Settings, MarkedWriteCastling) {
    const std::vector<CstlWriteCase> cases = {
        // A change marks; the other boxes are not touched.
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", CstlRight::WtK, false, "W1 B0 K0* Q1 k1 q1 ep:- 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", CstlRight::WtQ, false, "W1 B0 K1 Q0* k1 q1 ep:- 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", CstlRight::BkK, false, "W1 B0 K1 Q1 k0* q1 ep:- 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", CstlRight::BkQ, false, "W1 B0 K1 Q1 k1 q0* ep:- 0 1"},
        {"W1 B0 K0 Q0 k0 q0 ep:- 0 1", CstlRight::BkQ, true, "W1 B0 K0 Q0 k0 q1* ep:- 0 1"},
        // An equal value changes nothing: no new mark, an old mark stays.
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", CstlRight::WtK, true, "W1 B0 K1 Q1 k1 q1 ep:- 0 1"},
        {"W1 B0 K1* Q1 k1 q1 ep:- 0 1", CstlRight::WtK, true, "W1 B0 K1* Q1 k1 q1 ep:- 0 1"},
        {"W1 B0 K0 Q0* k1 q1 ep:- 0 1", CstlRight::WtQ, false, "W1 B0 K0 Q0* k1 q1 ep:- 0 1"},
        // A marked box that changes again stays marked.
        {"W1 B0 K0* Q1 k1 q1 ep:- 0 1", CstlRight::WtK, true, "W1 B0 K1* Q1 k1 q1 ep:- 0 1"},
    };
    for (const auto& c : cases) {
        FenPnlState s = State(c.before);
        MarkedWriteCstl(s, c.right, c.value);
        EXPECT_EQ(Describe(s), c.after) << c.before;
    }
}

// Values compare as text. An empty field and a dash differ, so writing a dash over an empty field
// marks it, while a dash over a dash does not.
TEST(Settings, MarkedWriteEnPassant) {
    const struct {
        const char* before;
        const char* text;
        const char* after;
    } cases[] = {
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", "e3", "W1 B0 K1 Q1 k1 q1 ep:e3* 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:e3 0 1", "-", "W1 B0 K1 Q1 k1 q1 ep:-* 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep: 0 1", "-", "W1 B0 K1 Q1 k1 q1 ep:-* 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:- 0 1", "-", "W1 B0 K1 Q1 k1 q1 ep:- 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:-* 0 1", "-", "W1 B0 K1 Q1 k1 q1 ep:-* 0 1"},
        {"W1 B0 K1 Q1 k1 q1 ep:e6* 0 1", "c3", "W1 B0 K1 Q1 k1 q1 ep:c3* 0 1"},
    };
    for (const auto& c : cases) {
        FenPnlState s = State(c.before);
        MarkedWriteEnPssn(s, c.text);
        EXPECT_EQ(Describe(s), c.after) << c.before << " <- " << c.text;
    }
}

// The two buttons act as one choice: turning one on turns the other off and moves the mark to it.
// Asking for the side already on changes nothing.
TEST(Settings, MarkedWriteSide) {
    const struct {
        const char* before;
        Side side;
        const char* after;
    } cases[] = {
        {"W1 B0 K0 Q0 k0 q0 ep:- 0 1", Side::Black, "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"W0 B1 K0 Q0 k0 q0 ep:- 0 1", Side::White, "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        // From no side at all.
        {"W0 B0 K0 Q0 k0 q0 ep:- 0 1", Side::Black, "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"W0 B0 K0 Q0 k0 q0 ep:- 0 1", Side::White, "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        // The other button's mark goes: at most one is marked.
        {"W1* B0 K0 Q0 k0 q0 ep:- 0 1", Side::Black, "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"W0 B1* K0 Q0 k0 q0 ep:- 0 1", Side::White, "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        // Already on: nothing changes, its mark included.
        {"W1 B0 K0 Q0 k0 q0 ep:- 0 1", Side::White, "W1 B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"W0 B1* K0 Q0 k0 q0 ep:- 0 1", Side::Black, "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
    };
    for (const auto& c : cases) {
        FenPnlState s = State(c.before);
        MarkedWriteSide(s, c.side);
        EXPECT_EQ(Describe(s), c.after) << c.before;
    }
}

// The unmarked setter keeps the same exclusion between the buttons but sets no mark.
TEST(Settings, SetSideToMoveExcludesTheOther) {
    FenPnlState s = State("W0 B0 K0 Q0 k0 q0 ep:- 0 1");
    SetSideToMove(s, Side::Black);
    EXPECT_EQ(Describe(s), "W0 B1 K0 Q0 k0 q0 ep:- 0 1");
    SetSideToMove(s, Side::White);
    EXPECT_EQ(Describe(s), "W1 B0 K0 Q0 k0 q0 ep:- 0 1");
}

// Collects, in code-point order, every character below U+3000 that each filter accepts, so any
// character added or dropped changes the strings. Backspace passes both filters.
TEST(Settings, TypingFilters) {
    std::u32string counter, enPssn;
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (CounterCharOk(c)) counter += c;
        if (EnPssnCharOk(c)) enPssn += c;
    }
    EXPECT_TRUE(counter == U"\b0123456789");
    EXPECT_TRUE(enPssn == U"\b-36abcdefgh");
    // Full-width digits and upper-case letters stay out.
    EXPECT_FALSE(CounterCharOk(U'\uFF11'));
    EXPECT_FALSE(EnPssnCharOk(U'E'));
}

// Only leading zeros go, and a text of nothing but zeros keeps one. An empty text stays empty, and
// inner or trailing zeros stay, so 010 gives 10.
TEST(Settings, DelLeadingZeros) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"007", "7"}, {"000", "0"},  {"100", "100"},      {"0", "0"},
        {"", ""},     {"0005", "5"}, {"00", "0"},         {"5", "5"},
        {"01", "1"},  {"010", "10"}, {"0000000000", "0"}, {"0123456789", "123456789"},
    };
    for (const auto& c : cases) EXPECT_EQ(DelLeadingZeros(c.in), c.out) << c.in;
}

} // namespace
} // namespace kivo
