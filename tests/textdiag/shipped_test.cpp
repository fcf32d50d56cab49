// The text-diagram templates that come with kivo: they load, draw aligned
// diagrams, and what they copy pastes back to the same position.
#include "bytetext/cp932.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "platform/fileio.h"
#include "tests/textdiag/shippedtemplates.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiacopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

// Each shipped template: the name for SCOPED_TRACE, its path under kResources, and the diagram it
// must draw for the initial position. The diagram is kept in UTF-8 so that it reads as it looks,
// while MakeTxtDia gives CP932 lines, which the tests convert before comparing.
struct Shipped {
    const char* name;
    std::string path;
    std::vector<std::string> initialDiagram; // UTF-8
};

// Both shipped templates are here, and every test below loops over this list, so a template added
// to it is checked by all of them.
std::vector<Shipped> ShippedFiles() {
    return {
        {"TextDiag.txt",
         kResources + "TextDiag.txt",
         {
             "　┌────────┐",
             "８│ｒｎｂｑｋｂｎｒ│",
             "７│ｐｐｐｐｐｐｐｐ│",
             "６│・：・：・：・：│",
             "５│：・：・：・：・│",
             "４│・：・：・：・：│",
             "３│：・：・：・：・│",
             "２│ＰＰＰＰＰＰＰＰ│",
             "１│ＲＮＢＱＫＢＮＲ│",
             "　└────────┘",
             "　　ａｂｃｄｅｆｇｈ",
         }},
        {"TextDiag-ascii.txt",
         kResources + "examples/TextDiag-ascii.txt",
         {
             "  +-----------------+",
             "8 | r n b q k b n r |",
             "7 | p p p p p p p p |",
             "6 | . : . : . : . : |",
             "5 | : . : . : . : . |",
             "4 | . : . : . : . : |",
             "3 | : . : . : . : . |",
             "2 | P P P P P P P P |",
             "1 | R N B Q K B N R |",
             "  +-----------------+",
             "    a b c d e f g h",
         }},
    };
}

// InitBoard's position must come out exactly as the expected diagram, line by line. The size
// assertion comes first so that the loop cannot index past the shorter of the two vectors.
TEST(ShippedTemplates, DrawTheInitialPosition) {
    for (const Shipped& s : ShippedFiles()) {
        SCOPED_TRACE(s.name);
        const TextDiag td = LoadFile(s.path);
        LnrBrdT brd{};
        InitBoard(brd);
        const std::vector<std::string> work = MakeTxtDia(td, brd);
        ASSERT_EQ(work.size(), s.initialDiagram.size());
        for (std::size_t i = 0; i < work.size(); ++i)
            EXPECT_EQ(Cp932ToUtf8(work[i]), s.initialDiagram[i]) << i;
    }
}

// For each piece code from 0 to 12 except PcEmpty, every square of a cleared board gets that
// piece. Each drawn line must then keep the byte length of its template line, which holds only
// when every piece string is as wide as the template text it overwrites.
TEST(ShippedTemplates, EveryPieceKeepsTheColumns) {
    for (const Shipped& s : ShippedFiles()) {
        SCOPED_TRACE(s.name);
        const TextDiag td = LoadFile(s.path);
        for (int code = 0; code <= 12; ++code) {
            if (code == PcEmpty) continue;
            // An empty piece string would draw nothing and leave the template text in place, which
            // the length check alone would not notice.
            EXPECT_NE(td.Men[code], "") << code;
            LnrBrdT brd{};
            ClearBoard(brd);
            for (int sq = SqA1; sq <= SqH8; ++sq)
                if (brd[sq] == PcEmpty) brd[sq] = static_cast<PieceCode>(code);
            const std::vector<std::string> work = MakeTxtDia(td, brd);
            ASSERT_EQ(work.size(), td.TxtDiaTmpl.size());
            for (std::size_t i = 0; i < work.size(); ++i)
                EXPECT_EQ(work[i].size(), td.TxtDiaTmpl[i].size()) << code << " line " << i;
        }
    }
}

// The text a copy puts before the FEN is gathered here: template lines, piece strings, the counts
// texts and BefFEN. After DelMultiByteChars drops the double-byte characters, none of it may hold
// a "/", because the FEN record is sought around the first "/" of that filtered text.
TEST(ShippedTemplates, NoSlashBeforeTheFen) {
    for (const Shipped& s : ShippedFiles()) {
        SCOPED_TRACE(s.name);
        const TextDiag td = LoadFile(s.path);
        std::string before;
        for (const std::string& line : td.TxtDiaTmpl) before += line;
        for (const std::string& m : td.Men) before += m;
        before += td.BefWhiteNum + td.BetWtBkNum + td.BefBlackNum + td.BefFEN;
        EXPECT_EQ(DelMultiByteChars(before).find('/'), std::string::npos);
    }
}

// What "FENのみをコピー" puts on the clipboard with a shipped template is the six
// FEN fields and nothing else, so that other chess programs take it as it is.
TEST(ShippedTemplates, CopyABareFen) {
    // Every one of the six fields differs from a game's start: partial castling rights, a clock of
    // 37 and move 120.
    const std::string fen = "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w Kq - 37 120";
    for (const Shipped& s : ShippedFiles()) {
        SCOPED_TRACE(s.name);
        const TextDiag td = LoadFile(s.path);
        const FenReadResult pos = ReadFEN(fen);
        ASSERT_EQ(pos.outcome, FenReadResult::Outcome::Applied);
        // A result equal to the bare FEN shows that BefFEN and AftFEN are both empty in the
        // shipped templates.
        EXPECT_EQ(FEN2Buff(pos.brd, pos.pnl, td.BefFEN, td.AftFEN), fen);
    }
}

// The PGN-tag form stands in the shipped templates as two commented lines:
// taking away their "#" gives [FEN "..."] around every FEN, and what is copied
// then still pastes back.
TEST(ShippedTemplates, CommentedTagFormIsReadyToUse) {
    // Reads the raw lines and removes the "#" from the two commented wrapper keys. Exactly two
    // must be found, one for each key.
    for (const Shipped& s : ShippedFiles()) {
        SCOPED_TRACE(s.name);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTextFile(s.path, lines));
        int uncommented = 0;
        for (std::string& line : lines)
            if (line.starts_with("#BefFEN=") || line.starts_with("#AftFEN=")) {
                line.erase(0, 1);
                ++uncommented;
            }
        EXPECT_EQ(uncommented, 2);
        const TextDiag td = ParseTextDiag(lines);
        EXPECT_EQ(td.BefFEN, "[FEN \"");
        EXPECT_EQ(td.AftFEN, "\"]");
        const FenReadResult pos = ReadFEN("8/8/8/3pP3/8/8/8/4K2k w - d6 0 41");
        ASSERT_EQ(pos.outcome, FenReadResult::Outcome::Applied);
        const std::string fenLine = FEN2Buff(pos.brd, pos.pnl, td.BefFEN, td.AftFEN);
        EXPECT_EQ(fenLine, "[FEN \"8/8/8/3pP3/8/8/8/4K2k w - d6 0 41\"]");
        // Both sides have two pieces (K and P for White, k and p for Black), so "2" and "2" are
        // the true counts. ReadFEN must find the FEN between the brackets of the full copied text.
        const std::string text = TxtDiaText(MakeTxtDia(td, pos.brd), true, td, "2", "2", fenLine);
        const FenReadResult back = ReadFEN(text);
        ASSERT_EQ(back.outcome, FenReadResult::Outcome::Applied);
        EXPECT_EQ(back.brd, pos.brd);
        EXPECT_EQ(back.pnl, pos.pnl);
    }
}

// Four positions: the start, after 1.e4 with its en passant square, partial castling rights with
// high counters, and an empty board with Black to move.
TEST(ShippedTemplates, CopiedTextPastesBack) {
    struct Pos {
        std::string fen;
    } positions[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w Kq - 37 120"},
        {"8/8/8/8/8/8/8/8 b - - 0 1"},
    };
    for (const Shipped& s : ShippedFiles()) {
        SCOPED_TRACE(s.name);
        const TextDiag td = LoadFile(s.path);
        for (const Pos& p : positions) {
            SCOPED_TRACE(p.fen);
            const FenReadResult pos = ReadFEN(p.fen);
            ASSERT_EQ(pos.outcome, FenReadResult::Outcome::Applied);
            const PcCounts n = CountPcs(pos.brd);
            // Each position is copied both without and with the counts line.
            for (bool withNum : {false, true}) {
                const std::string fenLine = FEN2Buff(pos.brd, pos.pnl, td.BefFEN, td.AftFEN);
                const std::string text =
                    TxtDiaText(MakeTxtDia(td, pos.brd), withNum, td, std::to_string(n.white),
                               std::to_string(n.black), fenLine);
                // Alone, after other text, and twice (collected with Shift).
                for (const std::string& clip : {text, "note: " + text, text + text}) {
                    const FenReadResult back = ReadFEN(clip);
                    ASSERT_EQ(back.outcome, FenReadResult::Outcome::Applied);
                    EXPECT_EQ(back.brd, pos.brd);
                    EXPECT_EQ(back.pnl, pos.pnl);
                    // Six fields applied means the whole FEN was read, not only its placement.
                    EXPECT_EQ(back.fieldsApplied, 6);
                }
            }
        }
    }
}

} // namespace
} // namespace kivo
