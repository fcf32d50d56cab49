/*
 * Tests the editor's drag rules. PickUp is the press: it takes a piece from the piece box or a
 * board square, lets modifier keys change it, and may empty the square it came from. ApplyDrop is
 * the release: it writes the piece and updates the panel state, which covers side to move,
 * castling boxes and en-passant text, with a star on each value that changed. Three parameter
 * tables check press, release, and press then release on one square. A last sweep checks that no
 * drop writes into the border cells of the array.
 */
#include "position/droprules.h"
#include "tests/position/posfixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Board;
using test::Describe;
using test::Picture;
using test::State;

// A square index from its name; nullptr stands for "none" (0 for a source in the
// piece box, -1 for a release off the board).
int Sq(const char* name, int none) {
    // Callers pick the "none" value: ApplyDrop takes 0 as the piece-box source and -1 as an
    // off-board release, so a nullptr field becomes whichever of these the argument needs.
    return name ? SqrName2Index(name) : none;
}

// ---------------------------------------------------------------- the press

struct PickUpCase {
    const char* name;
    // The whole array, so the final comparison also sees any change made outside the square under
    // the pointer.
    LnrBrdT before;
    PieceCode boxPc; // what the piece box shows under the pointer
    const char* sq;  // the square under the pointer, nullptr for none
    // Three flags used as {Shift, Alt, Ctrl}, as the case names show: Shift changes the kind, Alt
    // changes the colour, Ctrl copies instead of lifting.
    DragMods mods;
    PieceCode pc; // the piece dragged; PcEmpty for no drag
    // Checked only when a piece is dragged; 0 means the piece came from the box.
    int from;
    // True only when the square was emptied, as in a plain board lift; box drags and Ctrl copies
    // leave it false.
    bool emptied;
    LnrBrdT after;
};

// The expected pieces trace the modifier steps, for example Shift turns a white king into a white
// queen, and Ctrl+Alt+Shift on the a1 rook gives a black bishop without touching a1.
std::vector<PickUpCase> PickUpCases() {
    const LnrBrdT ini = IniLnrBrd;
    LnrBrdT noE1 = ini;
    noE1[SqE1] = PcEmpty;
    // A lone black knight, so the expected after-board is simply empty once Alt lifts it as a
    // white knight.
    const LnrBrdT kn = Board({{"c6", BkKnight}});
    return {
        {"BoxPlain", ini, WtKnight, nullptr, {}, WtKnight, 0, false, ini},
        // Colour first, then kind: white pawn -> black pawn -> black king.
        {"BoxAltShift", ini, WtPawn, nullptr, {true, true, false}, BkKing, 0, false, ini},
        {"BoxAlt", ini, BkQueen, nullptr, {false, true, false}, WtQueen, 0, false, ini},
        {"BoxShift", ini, BkPawn, nullptr, {true, false, false}, BkKing, 0, false, ini},
        // The box is looked at first even when a square is given too.
        {"BoxBeforeBoard", ini, WtRook, "e1", {}, WtRook, 0, false, ini},
        {"BoardLiftsPiece", ini, PcEmpty, "e1", {}, WtKing, SqE1, true, noE1},
        {"BoardShiftKingBecomesQueen",
         ini,
         PcEmpty,
         "e1",
         {true, false, false},
         WtQueen,
         SqE1,
         true,
         noE1},
        {"BoardAltShiftWhiteKingBlackQueen",
         ini,
         PcEmpty,
         "e1",
         {true, true, false},
         BkQueen,
         SqE1,
         true,
         noE1},
        {"BoardAltKnight",
         kn,
         PcEmpty,
         "c6",
         {false, true, false},
         WtKnight,
         SqrName2Index("c6"),
         true,
         Board({})},
        {"CtrlKeepsSource", ini, PcEmpty, "a1", {false, false, true}, WtRook, SqA1, false, ini},
        {"CtrlAltShiftKeepsSource",
         ini,
         PcEmpty,
         "a1",
         {true, true, true},
         BkBishop,
         SqA1,
         false,
         ini},
        {"EmptySquareNoDrag", ini, PcEmpty, "e4", {true, true, false}, PcEmpty, 0, false, ini},
        {"OffBoardNoDrag", ini, PcEmpty, nullptr, {}, PcEmpty, 0, false, ini},
    };
}

// gtest calls this to print a parameter, so failures show the case name rather than a dump of the
// whole board array.
void PrintTo(const PickUpCase& c, std::ostream* os) {
    *os << c.name;
}

class PickUpTest : public testing::TestWithParam<PickUpCase> {};

TEST_P(PickUpTest, PicksUpThePiece) {
    // Each parameter is one PickUpCase built by PickUpCases.
    const PickUpCase& c = GetParam();
    LnrBrdT brd = c.before;
    // A nullptr square becomes -1, which is how the OffBoardNoDrag case presses with neither a box
    // piece nor a square.
    const PickUpResult r = PickUp(brd, c.boxPc, Sq(c.sq, -1), c.mods);
    // Cast to int so a failure prints piece codes as numbers.
    EXPECT_EQ(int(r.pc), int(c.pc));
    // The cases leave from unspecified when nothing is dragged, so it is compared only for a real
    // drag.
    if (r.pc != PcEmpty) {
        EXPECT_EQ(r.from, c.from);
    }
    EXPECT_EQ(r.sourceEmptied, c.emptied);
    // Picture comes from the fixture and is compared on both sides, so the test compares two
    // readable boards, not raw arrays.
    EXPECT_EQ(Picture(brd), Picture(c.after));
}

// Test names come from the case names, so each name must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Press, PickUpTest, testing::ValuesIn(PickUpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the release

struct DropCase {
    const char* name;
    // The lifted piece must already be gone from its square here, so a plain move's before-board
    // lacks it and a Ctrl copy's before-board keeps it.
    LnrBrdT before; // the board at the release (a lifted piece has left its square)
    // Panel state in the fixture's text form; a star marks a changed value, and ApplyDrop keeps
    // the stars it is given.
    const char* state;
    PieceCode pc;
    const char* from; // nullptr: the piece box
    const char* sq;   // nullptr: released off the board
    LnrBrdT after;
    // State text after the drop: only values that ApplyDrop changes gain a star, and stars already
    // present stay.
    const char* expect;
};

// Starting settings used below.
constexpr const char* Ini = "W1 B0 K1 Q1 k1 q1 ep:- 0 1";
// White to move, every castling box off, no en-passant text; cases use this so that only the rule
// under test changes the state.
constexpr const char* WNoCstl = "W1 B0 K0 Q0 k0 q0 ep:- 0 1";
// Same as the line above, with black to move.
constexpr const char* BNoCstl = "W0 B1 K0 Q0 k0 q0 ep:- 0 1";

std::vector<DropCase> DropCases() {
    using P = test::Placement;
    // Black's king and rooks on their home squares, so k1 q1 stay on while a white move is tested.
    const P bkHome[] = {{"e8", BkKing}, {"a8", BkRook}, {"h8", BkRook}};
    // Placements are written first and the black home pieces last, so the home pieces win on a
    // shared square.
    auto withBk = [&](std::initializer_list<P> more) {
        LnrBrdT b = Board(more);
        for (const P& p : bkHome) b[SqrName2Index(p.first)] = p.second;
        return b;
    };
    // Initial boards with e1 or e2 already emptied, as ApplyDrop expects for a lifted piece.
    LnrBrdT iniNoE1 = IniLnrBrd, iniNoE2 = IniLnrBrd;
    iniNoE1[SqE1] = PcEmpty;
    iniNoE2[SqrName2Index("e2")] = PcEmpty;

    // Worked example: in BackwardDiagonalSetsTarget a white pawn goes e5 to d4. The en-passant
    // victim square would be d5 (to-file d, from-rank 5), and a black pawn stands there. Yet d4 is
    // the double-step rank, so the text becomes d3 and d5 stays.
    return {
        // Castling: the box decides, the rook jumps over the king.
        {"CastleKingSideBoxOn", withBk({{"a1", WtRook}, {"h1", WtRook}}), Ini, WtKing, "e1", "g1",
         withBk({{"a1", WtRook}, {"f1", WtRook}, {"g1", WtKing}}), "W0 B1* K0* Q0* k1 q1 ep:- 0 1"},
        {"CastleKingSideBoxOff", withBk({{"a1", WtRook}, {"h1", WtRook}}),
         "W1 B0 K0 Q1 k1 q1 ep:- 0 1", WtKing, "e1", "g1",
         withBk({{"a1", WtRook}, {"h1", WtRook}, {"g1", WtKing}}), "W0 B1* K0 Q0* k1 q1 ep:- 0 1"},
        {"CastleQueenSideBoxOn", withBk({{"a1", WtRook}, {"h1", WtRook}}), Ini, WtKing, "e1", "c1",
         withBk({{"d1", WtRook}, {"c1", WtKing}, {"h1", WtRook}}), "W0 B1* K0* Q0* k1 q1 ep:- 0 1"},
        {"CastleQueenSideBoxOff", withBk({{"a1", WtRook}, {"h1", WtRook}}),
         "W1 B0 K1 Q0 k1 q1 ep:- 0 1", WtKing, "e1", "c1",
         withBk({{"a1", WtRook}, {"c1", WtKing}, {"h1", WtRook}}), "W0 B1* K0* Q0 k1 q1 ep:- 0 1"},
        {"BlackCastleKingSide", Board({{"e1", WtKing}, {"a8", BkRook}, {"h8", BkRook}}),
         "W0 B1 K0 Q0 k1 q1 ep:- 5 20", BkKing, "e8", "g8",
         Board({{"e1", WtKing}, {"a8", BkRook}, {"f8", BkRook}, {"g8", BkKing}}),
         "W1* B0 K0 Q0 k0* q0* ep:- 5 20"},
        {"BlackCastleQueenSide", Board({{"a8", BkRook}, {"h8", BkRook}}),
         "W0 B1 K0 Q0 k1 q1 ep:- 0 1", BkKing, "e8", "c8",
         Board({{"c8", BkKing}, {"d8", BkRook}, {"h8", BkRook}}), "W1* B0 K0 Q0 k0* q0* ep:- 0 1"},
        // A king from the box will do; the rook is written over whatever stands on f1.
        {"CastleFromBoxOverwritesF1", Board({{"f1", WtBishop}}), Ini, WtKing, nullptr, "g1",
         Board({{"f1", WtRook}, {"g1", WtKing}}), "W0 B1* K0* Q0* k0* q0* ep:- 0 1"},
        // The king back on e1 with the rook on h1 turns the right on again.
        {"KingHomeAgainRightOn", Board({{"h1", WtRook}}), "W0 B1 K0 Q0 k0 q0 ep:- 0 1", WtKing,
         "g1", "e1", Board({{"e1", WtKing}, {"h1", WtRook}}), "W0 B1 K1* Q0 k0 q0 ep:- 0 1"},

        // En passant: only the origin rank and a one-step diagonal count.
        {"BlackEnPassantCaptures", Board({{"d4", WtPawn}}), BNoCstl, BkPawn, "e4", "d3",
         Board({{"d3", BkPawn}}), "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"BlackEnPassantNoVictim", Board({}), BNoCstl, BkPawn, "e4", "d3", Board({{"d3", BkPawn}}),
         "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"VictimMustBeEnemyPawn", Board({{"d4", WtKnight}}), BNoCstl, BkPawn, "e4", "d3",
         Board({{"d4", WtKnight}, {"d3", BkPawn}}), "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"WhiteEnPassantClearsText", Board({{"d5", BkPawn}}), "W1 B0 K0 Q0 k0 q0 ep:d6 0 1", WtPawn,
         "e5", "d6", Board({{"d6", WtPawn}}), "W0 B1* K0 Q0 k0 q0 ep:-* 0 1"},
        {"WhiteVictimMustBeBlackPawn", Board({{"d5", WtPawn}}), WNoCstl, WtPawn, "e5", "d6",
         Board({{"d5", WtPawn}, {"d6", WtPawn}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"WhiteEnPassantTowardH", Board({{"f5", BkPawn}, {"d5", BkPawn}}), WNoCstl, WtPawn, "e5",
         "f6", Board({{"d5", BkPawn}, {"f6", WtPawn}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        // A backward diagonal lands on the double-step rank: that rule wins.
        {"BackwardDiagonalSetsTarget", Board({{"d5", BkPawn}}), WNoCstl, WtPawn, "e5", "d4",
         Board({{"d5", BkPawn}, {"d4", WtPawn}}), "W0 B1* K0 Q0 k0 q0 ep:d3* 0 1"},

        // The double-step text, wherever the pawn came from.
        {"DoubleStep", Board({}), WNoCstl, WtPawn, "e2", "e4", Board({{"e4", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:e3* 0 1"},
        {"DoubleStepFromBox", Board({}), WNoCstl, WtPawn, nullptr, "e4", Board({{"e4", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:e3* 0 1"},
        {"DoubleStepOneStep", Board({}), WNoCstl, WtPawn, "e3", "e4", Board({{"e4", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:e3* 0 1"},
        {"DoubleStepSideways", Board({}), WNoCstl, WtPawn, "d4", "e4", Board({{"e4", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:e3* 0 1"},
        {"BlackDoubleStepFromBox", Board({}), WNoCstl, BkPawn, nullptr, "c5",
         Board({{"c5", BkPawn}}), "W1 B0 K0 Q0 k0 q0 ep:c6* 0 1"},
        {"BlackDoubleStepA5", Board({}), WNoCstl, BkPawn, "a7", "a5", Board({{"a5", BkPawn}}),
         "W1 B0 K0 Q0 k0 q0 ep:a6* 0 1"},
        {"SameTextKeepsNoMark", Board({}), "W0 B1 K0 Q0 k0 q0 ep:h3 0 1", WtPawn, "h2", "h4",
         Board({{"h4", WtPawn}}), "W0 B1 K0 Q0 k0 q0 ep:h3 0 1"},

        // Promotion: only from straight or diagonally behind.
        {"PromoteDiagonalRight", Board({}), WNoCstl, WtPawn, "g7", "h8", Board({{"h8", WtQueen}}),
         "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"PromoteStraight", Board({{"g8", BkRook}}), WNoCstl, WtPawn, "g7", "g8",
         Board({{"g8", WtQueen}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"PromoteDiagonalLeft", Board({}), WNoCstl, WtPawn, "g7", "f8", Board({{"f8", WtQueen}}),
         "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"PromoteOnA8", Board({}), WNoCstl, WtPawn, "b7", "a8", Board({{"a8", WtQueen}}),
         "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"NoPromotionTwoRanksBack", Board({}), WNoCstl, WtPawn, "g6", "g8", Board({{"g8", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"NoPromotionTwoFilesAside", Board({}), WNoCstl, WtPawn, "f7", "h8",
         Board({{"h8", WtPawn}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"NoPromotionFromBox", Board({}), WNoCstl, WtPawn, nullptr, "g8", Board({{"g8", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"BlackPromoteA1", Board({}), BNoCstl, BkPawn, "b2", "a1", Board({{"a1", BkQueen}}),
         "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"BlackPromoteB1", Board({}), BNoCstl, BkPawn, "b2", "b1", Board({{"b1", BkQueen}}),
         "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"BlackPromoteC1", Board({}), BNoCstl, BkPawn, "b2", "c1", Board({{"c1", BkQueen}}),
         "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"BlackNoPromotionTwoRanksBack", Board({}), BNoCstl, BkPawn, "b3", "b1",
         Board({{"b1", BkPawn}}), "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},
        {"BlackNoPromotionFromBox", Board({}), BNoCstl, BkPawn, nullptr, "h1",
         Board({{"h1", BkPawn}}), "W1* B0 K0 Q0 k0 q0 ep:- 0 1"},

        // Throw-away: board, en-passant text and side stay; the castling boxes follow
        // the home squares all the same.
        {"ThrowAwayKing", iniNoE1, "W0 B1 K1 Q1 k1 q1 ep:e3* 0 1", WtKing, "e1", nullptr, iniNoE1,
         "W0 B1 K0* Q0* k1 q1 ep:e3* 0 1"},
        {"ThrowAwayPawnKeepsTextAndSide", iniNoE2, "W1 B0 K1 Q1 k1 q1 ep:c6 0 1", WtPawn, "e2",
         nullptr, iniNoE2, "W1 B0 K1 Q1 k1 q1 ep:c6 0 1"},
        {"ThrowAwayFromBoxTurnsRightsOn", IniLnrBrd, "W0 B0 K0 Q0 k0 q0 ep:- 0 1", WtQueen, nullptr,
         nullptr, IniLnrBrd, "W0 B0 K1* Q1* k1* q1* ep:- 0 1"},

        // A Ctrl copy keeps its source, so the right stays; a move takes it away.
        {"CtrlCopyRookKeepsRight", Board({{"e1", WtKing}, {"a1", WtRook}}),
         "W1 B0 K0 Q1 k0 q0 ep:- 0 1", WtRook, "a1", "a5",
         Board({{"e1", WtKing}, {"a1", WtRook}, {"a5", WtRook}}), "W0 B1* K0 Q1 k0 q0 ep:- 0 1"},
        {"MovedRookLosesRight", Board({{"e1", WtKing}}), "W1 B0 K0 Q1 k0 q0 ep:- 0 1", WtRook, "a1",
         "a5", Board({{"e1", WtKing}, {"a5", WtRook}}), "W0 B1* K0 Q0* k0 q0 ep:- 0 1"},
        {"CtrlCopyPawnPromotes", Board({{"g7", WtPawn}}), WNoCstl, WtPawn, "g7", "h8",
         Board({{"g7", WtPawn}, {"h8", WtQueen}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},

        // Marks: kept where nothing changes, moved between the side buttons.
        {"MarksKeptWhenValuesAgree", Board({{"e1", WtKing}}), "W0 B1* K1* Q0 k0 q0 ep:-* 7 30",
         WtRook, nullptr, "h1", Board({{"e1", WtKing}, {"h1", WtRook}}),
         "W0 B1* K1* Q0 k0 q0 ep:-* 7 30"},
        {"SideMarkMovesToOtherButton", Board({}), "W1* B0 K0 Q0 k0 q0 ep:- 0 1", WtKnight, nullptr,
         "c3", Board({{"c3", WtKnight}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"NoSideYetBlackPieceWhiteToMove", Board({}), "W0 B0 K0 Q0 k0 q0 ep: 0 1", BkKnight,
         nullptr, "f6", Board({{"f6", BkKnight}}), "W1* B0 K0 Q0 k0 q0 ep:-* 0 1"},
        {"DropReplacesPiece", Board({{"d5", BkQueen}}), WNoCstl, WtBishop, "c4", "d5",
         Board({{"d5", WtBishop}}), "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
    };
}

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropTest : public testing::TestWithParam<DropCase> {};

TEST_P(DropTest, AppliesTheRules) {
    // Each parameter is one DropCase from DropCases.
    const DropCase& c = GetParam();
    LnrBrdT brd = c.before;
    FenPnlState s = State(c.state);
    // Stops at once if the fixture cannot reproduce the given text, since the final comparison
    // would then be meaningless.
    ASSERT_EQ(Describe(s), c.state);
    // A nullptr source means the piece box (0); a nullptr target means an off-board release (-1).
    const bool written = ApplyDrop(brd, s, c.pc, Sq(c.from, 0), Sq(c.sq, -1));
    // Only a release on a square counts as written; a throw-away still updates the castling boxes
    // while reporting false.
    EXPECT_EQ(written, c.sq != nullptr);
    EXPECT_EQ(Picture(brd), Picture(c.after));
    EXPECT_EQ(Describe(s), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Release, DropTest, testing::ValuesIn(DropCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- press and release

struct ClickCase {
    const char* name;
    LnrBrdT before;
    const char* state;
    // The same square is the press and the release point, so a plain lift puts the piece back
    // where it was.
    const char* sq; // pressed and released here
    DragMods mods;
    LnrBrdT after;
    const char* expect;
};

std::vector<ClickCase> ClickCases() {
    // After Shift on e1 the king becomes a queen, and the queen is written back on e1.
    LnrBrdT iniE1Queen = IniLnrBrd;
    iniE1Queen[SqE1] = WtQueen;
    // WhitePawnOnE4 shows that a click in place still runs the drop rules: e4 is the double-step
    // rank, so the text becomes e3 and black gets the move.
    return {
        {"WhitePawnOnE4",
         Board({{"e4", WtPawn}}),
         WNoCstl,
         "e4",
         {},
         Board({{"e4", WtPawn}}),
         "W0 B1* K0 Q0 k0 q0 ep:e3* 0 1"},
        {"WhitePawnBlackAlreadyToMove",
         Board({{"e4", WtPawn}}),
         BNoCstl,
         "e4",
         {},
         Board({{"e4", WtPawn}}),
         "W0 B1 K0 Q0 k0 q0 ep:e3* 0 1"},
        {"ShiftOnWhiteKing",
         IniLnrBrd,
         Ini,
         "e1",
         {true, false, false},
         iniE1Queen,
         "W0 B1* K0* Q0* k1 q1 ep:- 0 1"},
        {"AltOnBlackKnight",
         Board({{"c6", BkKnight}}),
         WNoCstl,
         "c6",
         {false, true, false},
         Board({{"c6", WtKnight}}),
         "W0 B1* K0 Q0 k0 q0 ep:- 0 1"},
        {"CtrlClickOnBlackRook",
         Board({{"a8", BkRook}, {"e8", BkKing}}),
         "W0 B1 K0 Q0 k0 q1 ep:- 0 1",
         "a8",
         {false, false, true},
         Board({{"a8", BkRook}, {"e8", BkKing}}),
         "W1* B0 K0 Q0 k0 q1 ep:- 0 1"},
    };
}

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P(ClickTest, ChangesInPlace) {
    const ClickCase& c = GetParam();
    // Each parameter is one ClickCase from ClickCases.
    LnrBrdT brd = c.before;
    FenPnlState s = State(c.state);
    // Same square for both press and release.
    const int sq = SqrName2Index(c.sq);
    // PcEmpty as the box piece makes PickUp look at the board square.
    const PickUpResult p = PickUp(brd, PcEmpty, sq, c.mods);
    // A case without a dragged piece would have nothing to release, so the test stops.
    ASSERT_NE(p.pc, PcEmpty);
    // p.from is 0 for the box and the square for a board lift; a Ctrl copy leaves the rook on a8,
    // so black's queen-side box stays on.
    ApplyDrop(brd, s, p.pc, p.from, sq);
    EXPECT_EQ(Picture(brd), Picture(c.after));
    EXPECT_EQ(Describe(s), c.expect);
}

INSTANTIATE_TEST_SUITE_P(PressAndRelease, ClickTest, testing::ValuesIn(ClickCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A drop never writes outside the 64 squares, whatever the rules touch.
TEST(Drop, BorderCellsStay) {
    // From the piece box, and from both edge files of every rank where a rule acts.
    std::vector<int> froms{0};
    // Every rank where a rule acts: castling on 0, en passant on 3 and 4, and promotion sources on
    // 1 and 6. Edge files are where one file step to the side reaches a border cell.
    for (int rank : {0, 1, 3, 4, 6}) {
        // Together with the next line, each chosen rank adds two sources, so the list holds the
        // box plus ten squares.
        froms.push_back(RankFirstSqr(rank));
        froms.push_back(RankLastSqr(rank));
    }
    // Every source, every piece code, every real square: the same drop through the whole rule set.
    for (int from : froms)
        for (PieceCode pc = 0; pc <= 12; ++pc)
            for (int sq = SqA1; sq <= SqH8; ++sq) {
                // Skips the border cells between ranks, which the loop range from SqA1 to SqH8
                // includes, and skips the empty code, which is no piece to drop.
                if (!IsSquare(sq) || pc == PcEmpty) continue;
                // A fresh board and state on each pass, so one drop's changes cannot hide
                // another's.
                LnrBrdT brd = IniLnrBrd;
                FenPnlState s;
                // The return value is ignored: only the array contents matter here.
                ApplyDrop(brd, s, pc, from, sq);
                // Walks the whole array, so a border cell anywhere, not just near the target,
                // would be caught.
                for (int i = 0; i < 120; ++i)
                    if (!IsSquare(i)) {
                        // The message carries source, piece code and target, enough to replay the
                        // failing drop.
                        ASSERT_EQ(brd[i], PcOffBrd) << from << " " << int(pc) << " " << sq;
                    }
            }
}

} // namespace
} // namespace kivo
