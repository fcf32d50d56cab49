/*
 * Tests CheckPosition, which takes a board and a settings record and returns a list of warnings
 * about positions that cannot arise in a game. Each test position is a FEN-like text read
 * literally by ParseLiteralPos, so even a malformed field reaches the checker unchanged. A
 * parameterised table compares the checker's list with an expected list for each text. Both lists
 * are turned into text by Show, so kind, details, count and order all have to match. Further tests
 * run the checker on the initial arrangement and on a corpus of game positions, expecting nothing,
 * and one test probes SqrAttacked directly.
 */
#include "position/poscheck.h"
#include "tests/support/literalpos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kivo {
namespace {

using Pos = test::LiteralPos;

// Both the table rows and the corpus loop go through this one reader, so they parse positions the
// same way.
Pos Parse(const std::string& fen) {
    return test::ParseLiteralPos(fen);
}

using K = PosWarningKind;
// Short names for the two sides, used as defaults and throughout the table.
constexpr Side W = Side::White, B = Side::Black;

// Builds a warning that carries only kind, side and count. Kinds without a side or a number, such
// as NoSideToMove or HalfMoveOver150, are expected to hold White and 0.
PosWarning Warn(K kind, Side side = W, int count = 0) {
    return PosWarning(kind, side, count);
}
// All back-rank pawns go into one warning's square list. Where there are several, the table lists
// them in the order the checker must give, e.g. a1 before h8.
PosWarning BackRank(std::vector<int> squares) {
    PosWarning w(K::PawnOnBackRank);
    w.squares = std::move(squares);
    return w;
}
// In the table, count equals pawns plus the pieces beyond the starting set. Eight pawns with a
// second queen expect count 9 and pawns 8; nine pawns expect 9 and 9.
PosWarning Promoted(Side side, int count, int pawns) {
    PosWarning w(K::TooManyPromoted, side, count);
    w.pawns = pawns;
    return w;
}
// The side is the side to move, not the owner of the pawn: EpWrongRankForBlack has Black to move
// and expects Black.
PosWarning Ep(Side toMove, EpFault fault) {
    PosWarning w(K::BadEnPassant, toMove);
    w.ep = fault;
    return w;
}
// The side follows from the right: the two white rights give White and the other two give Black,
// so a row only names the right.
PosWarning Castling(CstlRight right) {
    const Side side = right == CstlRight::WtK || right == CstlRight::WtQ ? W : B;
    PosWarning w(K::CastlingNotHome, side);
    w.right = right;
    return w;
}

// Prints every field of every warning, with squares as names, so comparing the two texts checks
// the kind, all its details and the list order. A failure then shows both lists readably, and a
// field a kind does not use must still match its default.
std::string Show(const std::vector<PosWarning>& ws) {
    std::ostringstream out;
    for (const PosWarning& w : ws) {
        out << "[kind " << static_cast<int>(w.kind) << " side " << static_cast<int>(w.side)
            << " count " << w.count << " pawns " << w.pawns << " right "
            << static_cast<int>(w.right) << " ep " << static_cast<int>(w.ep) << " squares";
        for (int sq : w.squares) out << ' ' << Index2SqrName(sq);
        out << "] ";
    }
    return out.str();
}

// One row: name becomes the test's name, fen is read by ParseLiteralPos, and want is the full
// expected list in the checker's order.
struct Case {
    const char* name;
    const char* fen;
    std::vector<PosWarning> want;
};

// Each warning alone, then several together. A king and nothing else is enough
// for a position without warnings: the kings are the only pieces a position needs.
std::vector<Case> Cases() {
    // A tilde makes a field an empty text. The last row puts eleven warnings into one position,
    // which pins the order they come in.
    return {
        {"InitialPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {}},
        {"BareKings", "4k3/8/8/8/8/8/8/4K3 b - - 99 60", {}},
        {"NoWhiteKing", "4k3/8/8/8/8/8/8/8 w", {Warn(K::NoKing, W)}},
        {"NoBlackKing", "8/8/8/8/8/8/8/4K3 w", {Warn(K::NoKing, B)}},
        {"EmptyBoardNoKings", "8/8/8/8/8/8/8/8 w", {Warn(K::NoKing, W), Warn(K::NoKing, B)}},
        {"TwoWhiteKings", "4k3/8/8/8/8/8/8/K3K3 w", {Warn(K::ManyKings, W, 2)}},
        {"ThreeBlackKings", "k1k1k3/8/8/8/8/8/8/4K3 w", {Warn(K::ManyKings, B, 3)}},
        {"WhitePawnOnRank8", "P3k3/8/8/8/8/8/8/4K3 w", {BackRank({SqA8})}},
        {"BlackPawnOnRank1", "4k3/8/8/8/8/8/8/4K2p w", {BackRank({SqH1})}},
        {"PawnsOnBothBackRanks", "4k2P/8/8/8/8/8/8/p3K3 w", {BackRank({SqA1, SqH8})}},
        {"PawnsOnRanks2And7AreFine", "4k3/P6p/8/8/8/8/p6P/4K3 w", {}},
        {"NoSideToMove", "4k3/8/8/8/8/8/8/4K3 -", {Warn(K::NoSideToMove)}},
        {"BlackInCheckWhiteToMoveByRook", "4k3/8/8/8/8/8/8/4RK2 w", {Warn(K::OppositeCheck, B)}},
        {"WhiteInCheckBlackToMoveByKnight", "4k3/8/8/8/8/5n2/8/4K3 b", {Warn(K::OppositeCheck, W)}},
        {"SideToMoveInCheckIsFine", "4k3/8/8/8/8/8/8/4RK2 b", {}},
        {"BlockedRookGivesNoCheck", "4k3/4p3/8/8/8/8/8/4RK2 w", {}},
        {"BishopCheck", "4k3/8/8/8/B7/8/8/5K2 w", {Warn(K::OppositeCheck, B)}},
        {"QueenDiagonalCheck", "4k3/8/8/7Q/8/8/8/5K2 w", {Warn(K::OppositeCheck, B)}},
        {"QueenOffTheKingsLines", "4k3/8/8/8/8/8/8/Q4K2 w", {}},
        {"QueenFileCheck", "4k3/8/8/8/8/8/8/4QK2 w", {Warn(K::OppositeCheck, B)}},
        {"WhitePawnChecksForward", "4k3/3P4/8/8/8/8/8/4K3 w", {Warn(K::OppositeCheck, B)}},
        {"WhitePawnBehindGivesNoCheck", "8/8/8/8/8/8/3P4/4k1K1 w", {}},
        {"BlackPawnChecksDownward", "4k3/8/8/8/8/8/5p2/4K3 b", {Warn(K::OppositeCheck, W)}},
        {"KingsSideBySide", "8/8/8/8/8/8/8/3kK3 w", {Warn(K::OppositeCheck, B)}},
        {"NoSideMeansWhiteForCheck",
         "4k3/8/8/8/8/8/8/4RK2 -",
         {Warn(K::NoSideToMove), Warn(K::OppositeCheck, B)}},
        // A 17th piece needs a promotion or a second king, so this warning never
        // comes alone.
        {"SeventeenWithSecondKing",
         "4k3/8/8/PPPPPPPP/NN6/BB6/RR6/QK4K1 w",
         {Warn(K::ManyKings, W, 2), Warn(K::TooManyPieces, W, 17)}},
        {"SeventeenWithNinthPawn",
         "4k3/8/P7/PPPPPPPP/NN6/BB6/RR6/QK6 w",
         {Warn(K::TooManyPieces, W, 17), Promoted(W, 9, 9)}},
        {"SixteenWhitePiecesFine", "4k3/8/8/PPPPPPPP/NN6/BB6/RR6/Q2K4 w", {}},
        {"NinePawns", "4k3/8/8/8/8/8/PPPPPPPP/P3K3 w", {BackRank({SqA1}), Promoted(W, 9, 9)}},
        {"EightPawnsAndSecondQueen", "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w", {Promoted(W, 9, 8)}},
        {"SevenPawnsAndSecondQueen", "4k3/8/8/8/8/8/PPPPPPP1/QQ2K3 w", {}},
        {"BlackThirdKnight", "nnn1k3/pppppppp/8/8/8/8/8/4K3 w", {Promoted(B, 9, 8)}},
        // Two bishops on light squares need a promotion; one on each colour does not.
        {"TwoLightBishopsAndEightPawns", "4k3/8/8/8/8/8/PPPPPPPP/1B1BK3 w", {Promoted(W, 9, 8)}},
        {"BishopsOnBothColoursAndEightPawns", "4k3/8/8/8/8/8/PPPPPPPP/2BBK3 w", {}},
        {"EpSquareFine", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6", {}},
        {"EpSquareFineBlackToMove", "4k3/8/8/8/4Pp2/8/8/4K3 b - e3", {}},
        {"EpWrongRankForWhite", "4k3/8/8/8/4P3/8/8/4K3 w - e3", {Ep(W, EpFault::WrongRank)}},
        {"EpWrongRankForBlack", "4k3/8/8/4p3/8/8/8/4K3 b - e6", {Ep(B, EpFault::WrongRank)}},
        {"EpNoPawn", "4k3/8/8/8/8/8/8/4K3 w - e6", {Ep(W, EpFault::NoPawn)}},
        {"EpPawnOfWrongColour", "4k3/8/8/4P3/8/8/8/4K3 w - e6", {Ep(W, EpFault::NoPawn)}},
        {"EpSquareTaken", "4k3/8/4n3/4p3/8/8/8/4K3 w - e6", {Ep(W, EpFault::NoPawn)}},
        {"EpStartSquareTaken", "4k3/4n3/8/4p3/8/8/8/4K3 w - e6", {Ep(W, EpFault::NoPawn)}},
        {"EpIncomplete", "4k3/8/8/8/8/8/8/4K3 w - e", {Ep(W, EpFault::NotASquare)}},
        {"EpEmptyText", "4k3/8/8/8/8/8/8/4K3 w - ~", {Ep(W, EpFault::NotASquare)}},
        {"EpRankNine", "4k3/8/8/8/8/8/8/4K3 w - 3h", {Ep(W, EpFault::NotASquare)}},
        {"CastlingAllAtHome", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", {}},
        {"CastlingWhiteKingMoved",
         "r3k2r/8/8/8/8/8/8/R4K1R w KQkq",
         {Castling(CstlRight::WtK), Castling(CstlRight::WtQ)}},
        {"CastlingRookMissing", "r3k3/8/8/8/8/8/8/R3K2R w KQkq", {Castling(CstlRight::BkK)}},
        {"CastlingRookOfOtherColour", "R3k2r/8/8/8/8/8/8/R3K2R b KQkq", {Castling(CstlRight::BkQ)}},
        {"HalfMove150Fine", "4k3/8/8/8/8/8/8/4K3 w - - 150 90", {}},
        {"HalfMove151", "4k3/8/8/8/8/8/8/4K3 w - - 151 90", {Warn(K::HalfMoveOver150)}},
        {"HalfMoveHuge", "4k3/8/8/8/8/8/8/4K3 w - - 9999999999 90", {Warn(K::HalfMoveOver150)}},
        {"HalfMoveEmpty", "4k3/8/8/8/8/8/8/4K3 w - - ~ 1", {Warn(K::HalfMoveOver150)}},
        {"MoveNumberZero", "4k3/8/8/8/8/8/8/4K3 w - - 0 0", {Warn(K::MoveNumberBelow1)}},
        {"MoveNumberEmpty", "4k3/8/8/8/8/8/8/4K3 w - - 0 ~", {Warn(K::MoveNumberBelow1)}},
        {"ManyTogether",
         "Pk6/8/8/8/8/8/8/KR5K - KQkq e4 200 0",
         {Warn(K::ManyKings, W, 2), BackRank({SqA8}), Warn(K::NoSideToMove),
          Warn(K::OppositeCheck, B), Ep(W, EpFault::WrongRank), Castling(CstlRight::WtK),
          Castling(CstlRight::WtQ), Castling(CstlRight::BkK), Castling(CstlRight::BkQ),
          Warn(K::HalfMoveOver150), Warn(K::MoveNumberBelow1)}},
    };
}

// Parameterised over Case, so each row is reported as its own test.
class PosCheckTable : public ::testing::TestWithParam<Case> {};

TEST_P(PosCheckTable, FindsExactlyItsWarnings) {
    const Case& c = GetParam();
    const Pos p = Parse(c.fen);
    // The FEN is appended so that a failing row shows its position.
    EXPECT_EQ(Show(CheckPosition(p.brd, p.pnl)), Show(c.want)) << c.fen;
}

// Each instance is named after Case::name. GoogleTest needs these names to be unique and made only
// of letters, digits and underscores, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Positions, PosCheckTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings of a game's start and the initial arrangement are a legal position.
TEST(PosCheck, InitialArrangementWithItsSettings) {
    // The board and the settings each start from their own init function, so this checks that the
    // two defaults agree as a position.
    LnrBrdT brd;
    InitBoard(brd);
    FenPnlState pnl;
    InitSettings(pnl);
    EXPECT_TRUE(CheckPosition(brd, pnl).empty());
}

// Every position of real and random games, as a chess library wrote them.
TEST(PosCheck, NothingOnLegalPositionsOfGames) {
    // KIVO_SOURCE_DIR is joined to the literal at compile time, so the corpus is read from the
    // source tree whatever the working folder.
    std::ifstream in(KIVO_SOURCE_DIR "/tests/data/legal_positions.fen");
    // ASSERT ends the test here; otherwise an absent file would read no lines and fail only on the
    // count below.
    ASSERT_TRUE(in) << "corpus missing";
    std::string line;
    int positions = 0;
    while (std::getline(in, line)) {
        // Blank lines, such as a trailing one, are skipped and not counted.
        if (line.empty()) continue;
        ++positions;
        const Pos p = Parse(line);
        const std::vector<PosWarning> ws = CheckPosition(p.brd, p.pnl);
        // Each failing line is printed with its warnings, so every bad position in the corpus is
        // reported, not only the first.
        EXPECT_TRUE(ws.empty()) << line << "\n" << Show(ws);
    }
    // Keeps a truncated or wrong file from passing the loop with almost no positions.
    EXPECT_GT(positions, 1000);
}

TEST(PosCheck, AttackedSquares) {
    // A rook on d4 sees along its rank and file up to the first piece, not beyond.
    const Pos p = Parse("8/3p4/8/8/1n1R4/8/8/8 w");
    // The board holds a white rook on d4, a black pawn on d7 and a black knight on b4; at() asks
    // whether White attacks a square.
    const auto at = [&](const char* sq) { return SqrAttacked(p.brd, SqrName2Index(sq), W); };
    // d7 and b4 hold black pieces. Occupied squares count as attacked, while the squares behind
    // them, d8 and a4, do not.
    EXPECT_TRUE(at("d7"));
    EXPECT_FALSE(at("d8"));
    EXPECT_TRUE(at("b4"));
    EXPECT_FALSE(at("a4"));
    // With nothing in the way, the rook reaches the edge on h4 and d1; e5 is a diagonal step and
    // stays unattacked.
    EXPECT_TRUE(at("h4"));
    EXPECT_TRUE(at("d1"));
    EXPECT_FALSE(at("e5"));
    // The rook's own square is not attacked, since White has no other piece to reach it.
    EXPECT_FALSE(SqrAttacked(p.brd, SqrName2Index("d4"), W));
    // The black knight on b4 attacks d5, d3, c2, a2, c6, a6.
    for (const char* sq : {"d5", "d3", "c2", "a2", "c6", "a6"})
        EXPECT_TRUE(SqrAttacked(p.brd, SqrName2Index(sq), B)) << sq;
    // b5 touches the knight but is no knight move away, and the pawn on d7 covers c6 and e6, not
    // b5.
    EXPECT_FALSE(SqrAttacked(p.brd, SqrName2Index("b5"), B));
}

} // namespace
} // namespace kivo
