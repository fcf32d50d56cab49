// Text diagrams pasted back: diagrams of both shipped templates (and of a template
// whose lines end in blanks) read back to their boards after what mail does to
// them; diagrams as mail delivers them (seen from Black's side, indented, trimmed,
// with blank lines between the lines, only the rank lines) read loosely; damaged
// diagrams are not read, and those that look like diagrams say which line failed.
#include "bytetext/cp932.h"
#include "fen/fenwriter.h"
#include "platform/fileio.h"
#include "tests/textdiag/shippedtemplates.h"
#include "textdiag/textdiag.h"
#include "textdiag/txtdiacopy.h"
#include "textdiag/txtdiaread.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kivo {
namespace {

// Empty squares drawn as blanks, so that a rank ending in empty squares ends in
// blanks, which mail takes off; two-letter piece strings.
TextDiag BlankSquaresTemplate() {
    std::vector<std::string> file = {"blank squares"};
    file.push_back("  ----------------");
    for (int rank = 8; rank >= 1; --rank)
        file.push_back(std::to_string(rank) + std::string(17, ' '));
    file.push_back("  ----------------");
    file.push_back("  a b c d e f g h ");
    for (const char* line : {"Lines=11", "Rank=2,3,4,5,6,7,8,9", "File=3,5,7,9,11,13,15,17",
                             "Men=bK,bQ,bR,bB,bN,bP,  ,wP,wN,wB,wR,wQ,wK", "BefWhiteNum=W",
                             "BetWtBkNum=", "BefBlackNum= B"})
        file.push_back(line);
    return ParseTextDiag(file);
}

struct Template {
    const char* name;
    TextDiag td;
};

std::vector<Template> Templates() {
    return {{"TextDiag.txt", LoadFile(kResources + "TextDiag.txt")},
            {"TextDiag-ascii.txt", LoadFile(kResources + "examples/TextDiag-ascii.txt")},
            {"blank squares", BlankSquaresTemplate()}};
}

// Boards of every density, from empty to full, with any pieces anywhere.
std::vector<LnrBrdT> Boards(int count) {
    std::mt19937 rng(3);
    std::vector<LnrBrdT> boards;
    LnrBrdT ini;
    InitBoard(ini);
    boards.push_back(ini);
    for (int i = 0; i < count; ++i) {
        LnrBrdT b = ini;
        ClearBoard(b);
        const int pieces = static_cast<int>(rng() % 65);
        for (int k = 0; k < pieces; ++k) {
            const int file = static_cast<int>(rng() % 8);
            const int sq = SqrOf(file, static_cast<int>(rng() % 8));
            int code = static_cast<int>(rng() % 12);
            b[sq] = static_cast<PieceCode>(code >= PcEmpty ? code + 1 : code);
        }
        boards.push_back(b);
    }
    return boards;
}

// The text the copy command puts on the clipboard.
std::string Copied(const TextDiag& td, const LnrBrdT& brd, bool withNum) {
    FenPnlState pnl;
    const PcCounts n = CountPcs(brd);
    return TxtDiaText(MakeTxtDia(td, brd), withNum, td, std::to_string(n.white),
                      std::to_string(n.black), FEN2Buff(brd, pnl, td.BefFEN, td.AftFEN));
}

// Line by line: f turns each line (without its end) into the new one; lines end
// with `eol`.
std::string EachLine(const std::string& text, const std::function<std::string(std::string)>& f,
                     const std::string& eol) {
    std::string out, line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') {
            out += f(line) + eol;
            line.clear();
        } else {
            line += text[i];
        }
    }
    return out;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// What mail programs do to a text, each on its own and all together.
struct MailChange {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

std::vector<MailChange> MailChanges() {
    auto quote = [](const char* q) {
        return [q](const std::string& t) {
            return EachLine(
                t, [q](std::string l) { return TrimRight(q + l); }, "\r\n");
        };
    };
    return {
        {"as copied", [](const std::string& t) { return t; }},
        {"LF line ends",
         [](const std::string& t) {
             return EachLine(
                 t, [](std::string l) { return l; }, "\n");
         }},
        {"trailing blanks removed",
         [](const std::string& t) { return EachLine(t, TrimRight, "\r\n"); }},
        {"quoted with \"> \"", quote("> ")},
        {"quoted with \">\"", quote(">")},
        {"quoted twice", quote("> > ")},
        {"inside a longer mail, quoted, LF",
         [](const std::string& t) {
             const std::string mail = Sj("山田様\r\n\r\n次の局面です。\r\n\r\n") + t +
                                      Sj("\r\nよろしくお願いします。\r\n");
             return EachLine(
                 mail, [](std::string l) { return TrimRight(">> " + l); }, "\n");
         }},
    };
}

TEST(ReadTxtDia, RoundTripsManyBoardsThroughMail) {
    const std::vector<LnrBrdT> boards = Boards(150);
    for (const Template& t : Templates()) {
        SCOPED_TRACE(t.name);
        for (const MailChange& change : MailChanges()) {
            SCOPED_TRACE(change.name);
            for (std::size_t i = 0; i < boards.size(); ++i) {
                const std::string text = change.apply(Copied(t.td, boards[i], i % 2 == 1));
                const std::optional<LnrBrdT> back = ReadTxtDia(t.td, text);
                ASSERT_TRUE(back.has_value()) << "board " << i << "\n" << Cp932ToUtf8(text);
                ASSERT_EQ(*back, boards[i]) << "board " << i << "\n" << Cp932ToUtf8(text);
            }
        }
    }
}

// The diagram alone, without the FEN line or the counts: only the template's lines.
TEST(ReadTxtDia, DiagramWithoutFenLine) {
    const TextDiag td = LoadFile(kResources + "TextDiag.txt");
    LnrBrdT brd;
    InitBoard(brd);
    brd[SqrName2Index("e2")] = PcEmpty;
    brd[SqrName2Index("e4")] = WtPawn;
    std::string text;
    for (const std::string& line : MakeTxtDia(td, brd)) text += line + "\n";
    const std::optional<LnrBrdT> back = ReadTxtDia(td, text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, brd);
}

// Each text is a copied diagram with one thing broken; none of them is read.
TEST(ReadTxtDia, DamagedDiagramsAreNotRead) {
    const TextDiag td = LoadFile(kResources + "examples/TextDiag-ascii.txt");
    LnrBrdT brd;
    InitBoard(brd);
    const std::string good = Copied(td, brd, true);
    ASSERT_TRUE(ReadTxtDia(td, good).has_value());
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"a square with no piece string", replaced("7 | p p p", "7 | p x p")},
        {"a square shifted", replaced("7 | p p p", "7 |  p p p")},
        {"a frame line changed", replaced("    a b c", "    A B C")},
        {"a rank line missing", replaced("6 | . : . : . : . : |\r\n", "")},
        {"counts that disagree", replaced("White 16", "White 15")},
        {"quote on some lines only", EachLine(
                                         good,
                                         [](std::string l) {
                                             if (!l.empty() && l[0] == '2') l.insert(0, "> ");
                                             return l;
                                         },
                                         "\r\n")},
    };
    for (const auto& [name, text] : damaged) {
        EXPECT_FALSE(ReadTxtDia(td, text).has_value()) << name << "\n" << text;
    }
    // A template that cannot draw a diagram reads none.
    TextDiag empty = td;
    empty.TxtDiaTmpl.clear();
    EXPECT_FALSE(ReadTxtDia(empty, good).has_value());
    TextDiag badRank = td;
    badRank.RankLine[3] = 12;
    EXPECT_FALSE(ReadTxtDia(badRank, good).has_value());
}

// The first diagram of several wins; a damaged one before it is passed over.
TEST(ReadTxtDia, FirstGoodDiagramInTheText) {
    const TextDiag td = LoadFile(kResources + "examples/TextDiag-ascii.txt");
    const std::vector<LnrBrdT> boards = Boards(2);
    std::string first = Copied(td, boards[1], false);
    first.replace(first.find("| "), 2, "|x");
    const std::string text = first + Copied(td, boards[2], false) + Copied(td, boards[0], false);
    const std::optional<LnrBrdT> back = ReadTxtDia(td, text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, boards[2]);
}

// Diagrams kivo writes with both templates of a pair (TextDiag.txt for White's
// side, TextDiagBk.txt for Black's, the texts of the counts line always from the
// first), pasted without their FEN line as mail and other programs deliver them.
struct TemplatePair {
    const char* name;
    TextDiag white, black;
};

std::vector<TemplatePair> TemplatePairs() {
    return {
        {"shipped", LoadFile(kResources + "TextDiag.txt"), LoadFile(kResources + "TextDiagBk.txt")},
        {"ascii", LoadFile(kResources + "examples/TextDiag-ascii.txt"),
         LoadFile(kResources + "examples/TextDiagBk-ascii.txt")}};
}

// The diagram the copy command makes from draw's lines and texts' counts line,
// without the FEN line.
std::string DiagramText(const TextDiag& draw, const TextDiag& texts, const LnrBrdT& brd,
                        bool withNum) {
    const PcCounts n = CountPcs(brd);
    std::string text = TxtDiaText(MakeTxtDia(draw, brd), withNum, texts, std::to_string(n.white),
                                  std::to_string(n.black), "");
    text.resize(text.size() - 2); // the empty FEN line
    return text;
}

// The rank lines of a copied diagram alone (lines 2 to 9 of both templates).
std::string RankLinesOnly(const std::string& text) {
    std::string out, line;
    int lineNo = 0;
    for (char c : text) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        ++lineNo;
        if (lineNo >= 2 && lineNo <= 9) out += line + "\r\n";
        line.clear();
    }
    return out;
}

std::string DropLeadingBlanks(std::string line) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line.compare(i, 2, "\x81\x40") == 0) {
            i += 2;
        } else {
            break;
        }
    }
    return line.substr(i);
}

TEST(ReadPaste, DiagramsAsMailDeliversThem) {
    struct Shape {
        const char* name;
        bool blackSide; // made with the template seen from Black's side
        std::function<std::string(const std::string&)> mangle;
    };
    auto each = [](std::function<std::string(std::string)> f, const char* eol) {
        return [f, eol](const std::string& t) { return EachLine(t, f, eol); };
    };
    const std::vector<Shape> shapes = {
        {"seen from Black's side", true, [](const std::string& t) { return t; }},
        {"the first line without its leading blanks", false,
         [](const std::string& t) { return DropLeadingBlanks(t); }},
        {"Black's side, the first line without its leading blanks", true,
         [](const std::string& t) { return DropLeadingBlanks(t); }},
        {"every line trimmed at the left", false, each(DropLeadingBlanks, "\r\n")},
        {"an indent of four blanks", false, each([](std::string l) { return "    " + l; }, "\r\n")},
        {"an indent of a tab, LF", true, each([](std::string l) { return "\t" + l; }, "\n")},
        {"an indent of an ideographic space", false,
         each([](std::string l) { return "\x81\x40" + l; }, "\r\n")},
        {"CR CR LF line ends", false, each([](std::string l) { return l; }, "\r\r\n")},
        {"Black's side, CR CR LF, quoted", true,
         each([](std::string l) { return TrimRight("> " + l); }, "\r\r\n")},
        {"a blank line between the lines, indented", false,
         each([](std::string l) { return "  " + l + "\n"; }, "\n")},
        {"only the eight rank lines", false, RankLinesOnly},
        {"Black's side, only the eight rank lines", true, RankLinesOnly},
        {"only the rank lines, quoted and indented", false,
         [](const std::string& t) {
             return EachLine(
                 RankLinesOnly(t), [](std::string l) { return ">>   " + l; }, "\r\n");
         }},
        {"in a mail: a greeting, a trimmed first line, a signature", false,
         [](const std::string& t) {
             return Sj("山田様\r\n\r\n次の局面です。\r\n") + DropLeadingBlanks(t) +
                    Sj("\r\nよろしくお願いします。\r\n");
         }},
    };
    const std::vector<LnrBrdT> boards = Boards(12);
    for (const TemplatePair& pair : TemplatePairs()) {
        SCOPED_TRACE(pair.name);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            for (std::size_t i = 0; i < boards.size(); ++i) {
                const TextDiag& draw = shape.blackSide ? pair.black : pair.white;
                const std::string text =
                    shape.mangle(DiagramText(draw, pair.white, boards[i], i % 2 == 1));
                const PasteResult r = ReadPaste(pair.white, text, &pair.black);
                ASSERT_EQ(r.source, PasteSource::TxtDia) << "board " << i << "\n"
                                                         << Cp932ToUtf8(text);
                ASSERT_EQ(r.read.brd, boards[i]) << "board " << i << "\n" << Cp932ToUtf8(text);
                EXPECT_EQ(r.unread, "");
            }
        }
    }
    // Without the template seen from Black's side, its diagram is not read.
    const TemplatePair shipped = TemplatePairs()[0];
    LnrBrdT ini;
    InitBoard(ini);
    EXPECT_FALSE(ReadTxtDia(shipped.white, DiagramText(shipped.black, shipped.white, ini, false))
                     .has_value());
}

// The exact reading keeps its result: a diagram it reads wins over one that only
// the loose reading reads, even when that one stands first in the text.
TEST(ReadTxtDia, AnExactDiagramWinsOverALooseOneBeforeIt) {
    const TemplatePair pair = TemplatePairs()[0];
    const std::vector<LnrBrdT> boards = Boards(2);
    const std::string loose = EachLine(
        DiagramText(pair.white, pair.white, boards[1], false),
        [](std::string l) { return "\t" + l; }, "\r\n");
    const std::string exact = DiagramText(pair.white, pair.white, boards[2], false);
    const std::optional<LnrBrdT> back = ReadTxtDia(pair.white, loose + exact, &pair.black);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, boards[2]);
    EXPECT_EQ(ReadTxtDia(pair.white, loose, &pair.black), boards[1]);
}

// A text that looks like a diagram but cannot be read names the line and what
// was expected there; other texts say nothing.
TEST(ReadPaste, UnreadDiagramNamesTheLine) {
    const TemplatePair pair = TemplatePairs()[0];
    LnrBrdT ini;
    InitBoard(ini);
    const std::string good = Sj("山田様\r\n") + DiagramText(pair.white, pair.white, ini, true);
    const std::string bk = Sj("山田様\r\n") + DiagramText(pair.black, pair.white, ini, false);
    auto replaced = [](std::string t, const std::string& from, const std::string& to) {
        const std::size_t at = t.find(Sj(from));
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, Sj(from).size(), Sj(to));
    };
    auto cut = [](const std::string& t, int lines) {
        std::size_t at = 0;
        for (int i = 0; i < lines; ++i) at = t.find('\n', at) + 1;
        return t.substr(0, at);
    };
    const struct {
        const char* name;
        std::string text;
        const char* message; // UTF-8
    } cases[] = {
        {"a square mistyped", replaced(good, "６│・：・：", "６│・：ｘ："),
         "テキスト図面を読めません: 5 行目の c6 のマスに、駒の文字も空きマスの文字もありません"},
        {"seen from Black's side, a square mistyped", replaced(bk, "３│・：・：", "３│・：ｘ："),
         "テキスト図面を読めません: 5 行目の f3 のマスに、駒の文字も空きマスの文字もありません"},
        {"a rank line missing", replaced(good, "５│：・：・：・：・│\r\n", ""),
         "テキスト図面を読めません: 6 行目は第5ランクの行のはずです"},
        {"the file letters changed", replaced(good, "ａｂｃ", "ＡＢＣ"),
         "テキスト図面を読めません: 12 行目は「　　ａｂｃｄｅｆｇｈ」の行のはずです"},
        {"cut short", cut(good, 9),
         "テキスト図面を読めません: 9 行目の後に第1ランクの行がありません"},
        {"counts that disagree", replaced(good, "白 16", "白 15"),
         "テキスト図面を読めません: 13 行目のコマ数が図面の駒の数（コマ数　白 16　黒 "
         "16）と合いません"},
        {"one line quoted", replaced(good, "４│", "> ４│"),
         "テキスト図面を読めません: 7 行目の引用符「>」の数が、上の行と違います"},
        {"only rank lines, one of them broken",
         replaced(RankLinesOnly(DiagramText(pair.white, pair.white, ini, false)), "２│Ｐ", "２│Ｘ"),
         "テキスト図面を読めません: 7 行目の a2 のマスに、駒の文字も空きマスの文字もありません"},
        {"no diagram", Sj("山田様\r\nよろしくお願いします。\r\n"), ""},
    };
    for (const auto& c : cases) {
        const PasteResult r = ReadPaste(pair.white, c.text, &pair.black);
        EXPECT_EQ(r.read.outcome, FenReadResult::Outcome::Nothing) << c.name;
        EXPECT_EQ(Cp932ToUtf8(r.unread), c.message) << c.name << "\n" << Cp932ToUtf8(c.text);
    }
}

std::string Settings(const FenReadResult& r) {
    return FEN2Buff(r.brd, r.pnl, "", "");
}

TEST(ReadPaste, DiagramGivesTheSettingsOfAGamesStartAndHomeCastling) {
    const TextDiag td = LoadFile(kResources + "TextDiag.txt");
    // Without the FEN line: the diagram is all there is.
    auto diagramOnly = [&td](const char* fen) {
        const FenReadResult pos = ReadFEN(fen);
        EXPECT_EQ(pos.outcome, FenReadResult::Outcome::Applied);
        std::string text = Sj("図面だけ送ります。\r\n");
        for (const std::string& line : MakeTxtDia(td, pos.brd)) text += "> " + line + "\r\n";
        return text;
    };
    const PasteResult ini =
        ReadPaste(td, diagramOnly("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
    EXPECT_EQ(ini.source, PasteSource::TxtDia);
    ASSERT_EQ(ini.read.outcome, FenReadResult::Outcome::Applied);
    EXPECT_EQ(Settings(ini.read), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(ini.read.pnl.marks, FenPnlMarks{});

    const PasteResult some = ReadPaste(td, diagramOnly("4k2r/8/8/3pP3/8/8/8/R3K1R1"));
    ASSERT_EQ(some.read.outcome, FenReadResult::Outcome::Applied);
    EXPECT_EQ(Settings(some.read), "4k2r/8/8/3pP3/8/8/8/R3K1R1 w Qk - 0 1");
}

TEST(ReadPaste, FenWinsOverDiagramAndWithoutEitherTheFenReadingsResult) {
    const TextDiag td = LoadFile(kResources + "examples/TextDiag-ascii.txt");
    LnrBrdT ini;
    InitBoard(ini);
    // A text with a diagram and a FEN of another position: the FEN is read.
    const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    std::string text;
    for (const std::string& line : MakeTxtDia(td, ini)) text += line + "\r\n";
    const PasteResult both = ReadPaste(td, text + fen);
    EXPECT_EQ(both.source, PasteSource::Fen);
    EXPECT_EQ(Settings(both.read), fen);

    EXPECT_EQ(ReadPaste(td, "no position here").read.outcome, FenReadResult::Outcome::Nothing);
    EXPECT_EQ(ReadPaste(td, "2026/05/01 no position").read.outcome,
              FenReadResult::Outcome::Not64Squares);
}

// Pasted text of hostile shapes, 1 MB each, is read in time linear in its size.
// The bound is CPU time at a hundred times what the linear reading takes, far below
// what a reading that goes back over the text for each of its bytes takes (seconds
// at this size), so a busy machine cannot make it fail.
TEST(ReadPaste, HostileShapesOfAMegabyteAreReadInLinearTime) {
    const TextDiag td = LoadFile(kResources + "TextDiag.txt");
    LnrBrdT ini;
    InitBoard(ini);
    const std::vector<std::string> diagram = MakeTxtDia(td, ini);
    constexpr std::size_t MB = 1 << 20;
    auto quotedDiagram = [&](const std::string& quote) {
        std::string text;
        for (const std::string& line : diagram) text += quote + line + "\r\n";
        return text;
    };
    std::string frameAfterRun = std::string(MB, '>') + diagram[0] + "\r\n";
    for (std::size_t j = 1; j < diagram.size(); ++j) frameAfterRun += diagram[j] + "\r\n";
    struct Case {
        const char* shape;
        std::string text;
        bool diagramRead;
    } cases[] = {
        {"a run of > before the frame line", frameAfterRun, false},
        {"every line quoted by 100 kB of >", quotedDiagram(std::string(100000, '>') + " "), true},
        {"slashes", std::string(MB, '/'), false},
        {"ranks",
         [] {
             std::string t;
             while (t.size() < MB) t += "8/";
             return t;
         }(),
         false},
        {"blanks", std::string(MB, ' ') + "x", false},
        {"line ends", std::string(MB, '\n') + quotedDiagram(""), true},
        {"digits", std::string(MB, '1') + "/", false},
    };
    for (const Case& c : cases) {
        const std::clock_t start = std::clock();
        const PasteResult r = ReadPaste(td, c.text);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_LT(seconds, 1.0) << c.shape;
        EXPECT_EQ(r.source == PasteSource::TxtDia, c.diagramRead) << c.shape;
        if (c.diagramRead) {
            EXPECT_EQ(r.read.brd, ini) << c.shape;
        }
    }
}

} // namespace
} // namespace kivo
