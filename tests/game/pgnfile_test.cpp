// The bytes of game files: which encoding a file is in, its text for the readers,
// and what is lost on the way.
#include "bytetext/cp932.h"
#include "game/pgn.h"
#include "game/pgnfile.h"

#include <gtest/gtest.h>

#include <string>

namespace kivo {
namespace {

TEST(GameFileText, EncodingOfCommonFiles) {
    const struct {
        const char* what;
        std::string bytes;
        FileEncoding encoding;
    } cases[] = {
        {"plain ASCII", "[White \"Kasparov\"]\n1. e4 *", FileEncoding::Utf8},
        {"UTF-8 accents", "[White \"R\xC3\xA9ti\"]", FileEncoding::Utf8},
        {"UTF-8 kanji", "[White \"\xE5\xB1\xB1\xE7\x94\xB0\"]", FileEncoding::Utf8},
        // 山田 たろう in code page 932: kanji of the first level and hiragana.
        {"code page 932", "[White \"\x8E\x52\x93\x63 \x82\xBD\x82\xEB\x82\xA4\"]",
         FileEncoding::Cp932},
        // Réti, Müller, Gödel in Latin-1: each accent a lone byte that code page 932
        // would take for a lead byte.
        {"Latin-1", "[White \"R\xE9ti\"]\n[Black \"M\xFCller\"]", FileEncoding::Latin1},
        {"Latin-1 capitals", "[Site \"\xC5rhus\"]", FileEncoding::Latin1},
        {"Latin-1 at the end", "[Event \"Caf\xE9", FileEncoding::Latin1},
        {"1252 quotes", "{\x93good\x94 move}", FileEncoding::Latin1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GuessFileEncoding(c.bytes), c.encoding);
    }
}

TEST(GameFileText, TextConvertedAndLossTold) {
    const struct {
        const char* what;
        std::string bytes;
        std::string cp932;
        bool lossy;
    } cases[] = {
        {"ASCII unchanged", "1. e4 e5 *", "1. e4 e5 *", false},
        {"UTF-8 mark dropped", "\xEF\xBB\xBF[White \"A\"]", "[White \"A\"]", false},
        {"UTF-8 kanji", "\xE5\xB1\xB1\xE7\x94\xB0", "\x8E\x52\x93\x63", false},
        {"code page 932 kept", "\x8E\x52\x93\x63 \x82\xBD", "\x8E\x52\x93\x63 \x82\xBD", false},
        // é is no character of code page 932: "？", and the loss is told.
        {"Latin-1 accent", "R\xE9ti", "R\x81\x48ti", true},
        {"UTF-8 accent", "R\xC3\xA9ti", "R\x81\x48ti", true},
        // The 1252 apostrophe exists in code page 932 as a double-byte character.
        {"1252 quote", "O\x92Kelly \xE9", "O\x81\x66Kelly \x81\x48", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileText t = FileTextToCp932(c.bytes);
        EXPECT_EQ(t.cp932, c.cp932);
        EXPECT_EQ(t.lossy, c.lossy);
        EXPECT_FALSE(t.binary);
    }
}

TEST(GameFileText, NulMeansNoTextFile) {
    // UTF-16 as Windows writes it: every other byte NUL.
    const std::string utf16("\xFF\xFE[\0W\0", 6);
    const FileText t = FileTextToCp932(utf16);
    EXPECT_TRUE(t.binary);
}

TEST(GameFileText, WrittenAsUtf8AndReadBack) {
    Game g = ReadPgnGame("1. e4 e5 2. Nf3 *").game;
    ASSERT_EQ(g.Plies(), 3);
    g.SetTag("White", Sj("山田 太郎"));
    g.SetTag("Black", Sj("Ｒｅｔｉ"));
    g.SetTag("Event", Sj("第5回 通信チェス選手権"));
    const std::string file = Cp932ToFileText(WritePgn(g, "\r\n"));
    EXPECT_NE(file.find("[White \"\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E\"]"),
              std::string::npos)
        << file;
    const FileText t = FileTextToCp932(file);
    EXPECT_EQ(t.encoding, FileEncoding::Utf8);
    EXPECT_FALSE(t.lossy);
    const PgnReadResult r = ReadPgnGame(t.cp932);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.game.Tag("White"), g.Tag("White"));
    EXPECT_EQ(r.game.Tag("Black"), g.Tag("Black"));
    EXPECT_EQ(r.game.Tag("Event"), g.Tag("Event"));
    EXPECT_EQ(r.game.Moves(), g.Moves());
}

} // namespace
} // namespace kivo
