/*
 * Tests the move notation layer on positions that the fixture parses literally, comparing moves by
 * their UCI text throughout. A corpus test checks the SAN written for every legal move, and checks
 * that SAN, UCI and ICCF forms each read back to the same move. Table tests then feed ReadMove
 * typed inputs it must accept, and inputs it must refuse with an exact jtext message. ICCF digits
 * are checked in both directions, and MailForm output is pinned to exact strings.
 */
#include "moves/jtext.h"
#include "moves/notation.h"
#include "tests/moves/movefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kivo {
namespace {

using test::Find;
using test::Parse;
using test::Uci;

// The standard initial position, shared by most of the tables below.
const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Splits on every separator and keeps empty fields: "a\t\tb" gives {"a", "", "b"}.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> v;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field is pushed after the loop, so a trailing separator adds an empty field, and
    // text with no separator (even "") gives exactly one field.
    v.push_back(cur);
    return v;
}

// Every legal move of every position of the corpus (real games, random games and
// a few made positions): the moves are the ones chess.js lists, SAN is what
// chess.js writes, and SAN, UCI and ICCF all read back to the same move.
TEST(Notation, SanOfTheCorpusIsWhatChessJsWrites) {
    // Each line holds the FEN-like position in its first tab field, then one field per move of the
    // form "uci san"; a space separates the two parts.
    const auto lines = test::Lines(KIVO_SOURCE_DIR "/tests/moves/data/san_corpus.txt");
    // Lines only EXPECTs that the file opens, so this ASSERT stops the test when the file is
    // missing or cut short.
    ASSERT_GT(lines.size(), 2000u);
    std::vector<std::string> faults;
    std::size_t moves = 0;
    for (const std::string& line : lines) {
        const auto fields = Split(line, '\t');
        const ChessPos p = Parse(fields[0]).Chess();
        MoveList legal;
        GenLegalMoves(p, legal);
        // Both move lists are compared as sets, so the order in which either side lists moves does
        // not matter.
        std::set<std::string> ours, theirs;
        for (const ChessMove& m : legal) ours.insert(Uci(m));
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const auto pair = Split(fields[i], ' ');
            const std::string& uci = pair[0];
            const std::string& san = pair[1];
            theirs.insert(uci);
            ++moves;
            // A corpus move the generator lacks is skipped here so Find does not add a failure per
            // move; the set comparison below reports that position once.
            if (!ours.count(uci)) continue;
            const ChessMove m = Find(p, uci);
            const std::string written = MoveToSan(p, m);
            if (written != san)
                faults.push_back(fields[0] + " " + uci + ": " + written + " != " + san);
            // The SAN read back is ours, not the corpus text, so a wrong SAN that still reads back
            // to m is caught only by the comparison above.
            for (const std::string& form : {written, uci, MoveToIccf(m)}) {
                const MoveReadResult r = ReadMove(p, form);
                if (!r.ok || r.move != m) faults.push_back(fields[0] + " reading " + form);
            }
        }
        // Faults are gathered rather than asserted one by one, so a bad run reports a count and
        // the first fault instead of thousands of lines.
        if (ours != theirs) faults.push_back(fields[0] + ": the legal moves differ");
    }
    // Counts every corpus move, including those skipped because the generator lacked them.
    EXPECT_GT(moves, 50000u);
    // faults.front() is streamed only when the expectation fails, that is when faults is not
    // empty, because gtest evaluates the message only on failure.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

// Positions for the reading table.
const char* const Capture = "rnbqkbnr/ppp1pppp/8/3p4/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 2";
// Every square between king and rook is empty and all four rights are set, so both castlings are
// legal for either side.
const char* const Castle = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
const char* const CastleBk = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1";
// A white pawn on e7 with a black knight on f8, so both the push to e8 and the capture on f8
// promote.
const char* const Promote = "5n1k/4P3/8/8/8/8/8/K7 w - - 0 1";
// Knights on b1 and f3 can both reach d2, which makes Nd2 need a file or rank.
const char* const Knights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
// A black knight on c3 can be taken by a pawn on b2, a bishop on d2, or both, to test how a
// lower-case b is read.
const char* const OnlyPawn = "4k3/8/8/8/8/2n5/1P6/4K3 w - - 0 1";
const char* const OnlyBishop = "4k3/8/8/8/8/2n5/3B4/4K3 w - - 0 1";
const char* const PawnAndBishop = "4k3/8/8/8/8/2n5/1P1B4/4K3 w - - 0 1";
// The position after 1.e4, used for the Black-side forms.
const char* const BlackToMove = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// Each case maps a typed text to the one legal move it must be read as.
TEST(Notation, ReadsWhatPeopleType) {
    struct Case {
        const char* fen;
        std::string text;
        const char* uci;
    };
    const Case cases[] = {
        {Start, "e4", "e2e4"},
        {Start, "e2-e4", "e2e4"},
        {Start, "e2e4", "e2e4"},
        {Start, "Ng1-f3", "g1f3"},
        {Start, "Ng1f3", "g1f3"},
        {Start, "g1f3", "g1f3"},
        {Start, "nf3", "g1f3"},
        {Start, "Nf3!", "g1f3"},
        {Start, "Nf3?!", "g1f3"},
        {Start, "Nf3+", "g1f3"},
        {Start, "  Nf3 ", "g1f3"},
        {Start, "1.e4", "e2e4"},
        {Start, "1. e4", "e2e4"},
        {Start, "1.5254", "e2e4"},
        {Start, "5254", "e2e4"},
        {Start, "Pe4", "e2e4"},
        {Start, "\x82\x6D\x82\x86\x82\x52", "g1f3"},                 // Ｎｆ３
        {Start, "\x82\x85\x82\x53", "e2e4"},                         // ｅ４
        {Start, "\x82\x54\x82\x51\x82\x54\x82\x53", "e2e4"},         // ５２５４
        {Start, "\x82\x85\x82\x51\x81\x7C\x82\x85\x82\x53", "e2e4"}, // ｅ２－ｅ４
        {Start, "\x81\x40Nf3", "g1f3"},                              // ideographic space
        {BlackToMove, "1...e5", "e7e5"},
        {BlackToMove, "1... e5", "e7e5"},
        {BlackToMove,
         "1\x81\x63"
         "e5",
         "e7e5"}, // 1…e5
        {BlackToMove, "...Nf6", "g8f6"},
        {BlackToMove, "1... Nf6 (7866)", "g8f6"}, // the mail form
        {Start, "1. e4 (5254)", "e2e4"},
        {Start, "e4\x81\x69\x82\x54\x82\x51\x82\x54\x82\x53\x81\x6A", "e2e4"}, // e4（５２５４）
        {Capture, "exd5", "e4d5"},
        {Capture, "ed5", "e4d5"},
        {Capture, "e4xd5", "e4d5"},
        {Capture, "e4:d5", "e4d5"},
        {Capture,
         "e\x81\x7E"
         "d5",
         "e4d5"},                  // e×d5
        {Capture, "Exd5", "e4d5"}, // capitalised at the start
        {Start, "E4", "e2e4"},
        {Capture, "Nxe5", "f3e5"},
        {Capture, "Ng5", "f3g5"},
        {Castle, "O-O", "e1g1"},
        {Castle, "0-0", "e1g1"},
        {Castle, "o-o", "e1g1"},
        {Castle, "O-O-O", "e1c1"},
        {Castle, "0-0-0", "e1c1"},
        {Castle, "O-O+", "e1g1"},
        {Castle, "\x82\x6E\x81\x7C\x82\x6E", "e1g1"}, // Ｏ－Ｏ
        {Castle, "e1g1", "e1g1"},
        {Castle, "Ke1g1", "e1g1"},
        {Castle, "5171", "e1g1"},
        {Castle, "5131", "e1c1"},
        {CastleBk, "O-O-O", "e8c8"},
        {CastleBk, "5838", "e8c8"},
        {Promote, "e8Q", "e7e8q"},
        {Promote, "e8=Q", "e7e8q"},
        {Promote, "e8(Q)", "e7e8q"},
        {Promote, "e8/Q", "e7e8q"},
        {Promote, "e8=N", "e7e8n"},
        {Promote, "e8=q", "e7e8q"},
        {Promote, "e7e8q", "e7e8q"},
        {Promote, "e7-e8=R", "e7e8r"},
        {Promote, "exf8=Q+", "e7f8q"},
        {Promote, "ef8N", "e7f8n"},
        {Promote, "57581", "e7e8q"},
        {Promote, "57582", "e7e8r"},
        {Promote, "57583", "e7e8b"},
        {Promote, "57584", "e7e8n"},
        {Promote, "\x82\x85\x82\x57\x81\x81\x82\x70", "e7e8q"}, // ｅ８＝Ｑ
        {Knights, "Nbd2", "b1d2"},
        {Knights, "Nfd2", "f3d2"},
        {Knights, "N1d2", "b1d2"},
        {Knights, "Nb1d2", "b1d2"},
        {Knights, "Nc3", "b1c3"},
        // A lower-case b: the pawn or the bishop, whichever can make the move.
        {OnlyPawn, "bxc3", "b2c3"},
        {OnlyPawn, "bc3", "b2c3"},
        {OnlyBishop, "bxc3", "d2c3"},
        {OnlyBishop, "Bxc3", "d2c3"},
        {OnlyBishop, "bdxc3", "d2c3"},
        {PawnAndBishop, "bxc3", "b2c3"}, // SAN: the b-file
        {PawnAndBishop, "Bxc3", "d2c3"},
    };
    // Each case parses its position anew, so no case depends on another.
    for (const Case& c : cases) {
        const ChessPos p = Parse(c.fen).Chess();
        const MoveReadResult r = ReadMove(p, c.text);
        EXPECT_TRUE(r.ok) << c.text << " in " << c.fen;
        // r.move is compared only when reading succeeded, so a refusal yields one failure instead
        // of two.
        if (r.ok) {
            EXPECT_EQ(Uci(r.move), c.uci) << c.text << " in " << c.fen;
        }
    }
}

// Each case must be refused with exactly this message; an ambiguity lists every candidate in SAN
// after ": ".
TEST(Notation, RefusesWithAReason) {
    struct Case {
        const char* fen;
        std::string text;
        std::string message;
    };
    // With Knights and "Nd2", for example, the expected text is this prefix followed by "Nbd2,
    // Nfd2".
    const std::string amb = std::string(jtext::Ambiguous) + ": ";
    const std::string ill = jtext::Illegal;
    const Case cases[] = {
        {Knights, "Nd2", amb + "Nbd2, Nfd2"},
        {Promote, "e8", amb + "e8=Q, e8=R, e8=B, e8=N"},
        {Promote, "5758", amb + "e8=Q, e8=R, e8=B, e8=N"},
        {Start, "Ke2", ill},
        {Start, "Nf6", ill},
        {Start, "Qe3", ill + ": e3"},
        {Start, "O-O", ill},
        {Start, "e2e5", ill},
        {Start, "5255", ill},
        {Start, "", jtext::Empty},
        {Start, "  !? ", jtext::Empty},
        {Start, "zz", jtext::Unreadable},
        {Start, "e4 e5", jtext::Unreadable},
        {Start, "1. e4 (5253)", amb + "e4, e3"}, // the halves of a mail form disagree
        {Start, "1. e5 (5254)", ill},
        {Start, "5299", jtext::Unreadable},
        {Start, "525", jtext::Unreadable},
        {Start, "525412", jtext::Unreadable},
        {Promote, "e8=K", jtext::Unreadable},
        {Start, "\x82\xA0", jtext::Unreadable}, // あ
        {Start, "\xFF", jtext::Unreadable},
        {Start, std::string(MoveTextMaxLen + 1, 'e'), jtext::TooLong},
        {Start, std::string(1 << 20, ' ') + "e4", jtext::TooLong},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "e4",
         std::string(jtext::NoLegalMoves) + ": " + jtext::Checkmate},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", "Kh7",
         std::string(jtext::NoLegalMoves) + ": " + jtext::Stalemate},
        {"8/8/8/8/8/8/8/4K3 w - -", "Ke2", jtext::NoBlackKing},
    };
    for (const Case& c : cases) {
        const MoveReadResult r = ReadMove(Parse(c.fen).Chess(), c.text);
        // Only the first 20 characters are printed, so the 1 << 20-character input does not flood
        // the failure output.
        EXPECT_FALSE(r.ok) << c.text.substr(0, 20);
        EXPECT_EQ(r.message, c.message) << c.text.substr(0, 20);
    }
}

// An ICCF move is the from file and rank and the to file and rank as digits 1 to 8 (e2e4 is 5 2 5
// 4), plus 1 to 4 for a promotion to Q, R, B or N; castling is written as the king's move.
TEST(Notation, IccfBothWays) {
    struct Case {
        const char* fen;
        const char* uci;
        const char* iccf;
    };
    const Case cases[] = {
        {Start, "e2e4", "5254"},     {Start, "g1f3", "7163"},     {Castle, "e1g1", "5171"},
        {Castle, "e1c1", "5131"},    {CastleBk, "e8g8", "5878"},  {CastleBk, "e8c8", "5838"},
        {Promote, "e7e8q", "57581"}, {Promote, "e7e8r", "57582"}, {Promote, "e7e8b", "57583"},
        {Promote, "e7e8n", "57584"}, {Promote, "e7f8q", "57681"}, {BlackToMove, "b8c6", "2836"},
    };
    for (const Case& c : cases) {
        const ChessPos p = Parse(c.fen).Chess();
        // Find fails the test when the UCI is not legal, so each case also checks that its move
        // exists.
        const ChessMove m = Find(p, c.uci);
        EXPECT_EQ(MoveToIccf(m), c.iccf);
        const MoveReadResult r = ReadMove(p, c.iccf);
        // Reading the ICCF text back must give the same move as the one written from.
        EXPECT_TRUE(r.ok && r.move == m) << c.iccf;
    }
}

// The number is followed by "." for White and by "..." for Black, and is dropped when empty; SAN
// keeps its check or mate sign, and the ICCF digits follow in parentheses.
TEST(Notation, MailForm) {
    const ChessPos black = Parse("4r1k1/8/8/8/4P3/8/8/6K1 b - - 0 23").Chess();
    EXPECT_EQ(MailForm(black, "23", Find(black, "e8e4")), "23... Rxe4 (5854)");
    const ChessPos white = Parse("6k1/8/8/8/4p3/8/8/4R1K1 w - - 0 23").Chess();
    EXPECT_EQ(MailForm(white, "23", Find(white, "e1e4")), "23. Rxe4 (5154)");
    EXPECT_EQ(MailForm(white, "", Find(white, "e1e4")), "Rxe4 (5154)");
    const ChessPos mate = Parse("6k1/5ppp/8/8/8/8/8/4R1K1 w - - 0 30").Chess();
    EXPECT_EQ(MailForm(mate, "30", Find(mate, "e1e8")), "30. Re8# (5158)");
}

} // namespace
} // namespace kivo
