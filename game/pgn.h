// Games as PGN text: the writer of the export form, and a lenient, linear reader
// of the games people paste and download. Texts are code page 932 bytes; tag
// values keep whatever bytes they hold (a file in UTF-8 or Latin-1 is turned
// into code page 932 before it is read, and back after it is written, by the
// caller).
#pragma once

#include "game/game.h"

#include <string>
#include <string_view>

namespace kivo {

// The FEN of the standard start, as the FEN tag would give it.
inline constexpr std::string_view InitialFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The start of a game as a FEN tag gives it: the side to move as the moves see it
// (White when neither button is on), the castling rights whose king and rook
// stand at home, the en-passant square only where it names a square of the
// right rank, the half-move clock when it is a number ("0" otherwise), the move
// number when it is one above 0 ("1" otherwise).
std::string StartFen(const Game& g);

// The game as PGN: the seven-tag roster in its order (a missing value as "?",
// the date as "????.??.??", the result as "*"), SetUp "1" and FEN when the start
// is not the standard start, then the game's other tags in their order; a blank
// line; the moves numbered as the standard says ("1. e4 e5", a game that starts
// with Black to move "23... Rxe4"), in lines of at most 80 characters, ending
// with the result: the Result tag's when it is "1-0", "0-1" or "1/2-1/2", "*"
// otherwise. Lines end with eol.
std::string WritePgn(const Game& g, std::string_view eol = "\n");

struct PgnReadResult {
    // A game was found: tag pairs, or a move number 1 with a move.
    bool found = false;
    Game game; // its index is at the last move read
    // The games the text holds, the first one included. Counting stops at
    // PgnCountCap games or after PgnCountScanBytes more bytes; then
    // gamesFoundOrMore is true and the text holds at least that many.
    int gamesFound = 0;
    bool gamesFoundOrMore = false;
    // The reading stopped at a move that cannot be played (or the game is too
    // long, or its FEN tag is broken): the moves before it are kept.
    bool stopped = false;
    int stopPly = 0;     // the index of the move that stopped the reading
    std::string message; // why, a Japanese sentence; empty when all was read
    // Where the reading of the first game ended: after its result, at the next
    // game's tags, at the move that stopped it, or at the end of the text. The
    // text from there holds the games after it.
    std::size_t end = 0;
};

inline constexpr int PgnCountCap = 100;
inline constexpr std::size_t PgnCountScanBytes = 1 << 20;

// Reads the first game of a text: tag pairs ("[White \"Taro\"]", several on a
// line or one a line), then the moves up to the result or the next game's tags.
// Skipped: comments in braces and after ";", NAGs ("$14"), nested variations,
// lines starting with "%", move numbers with or without a blank after the dot
// ("1.e4", "1. e4", "1...e5"), annotation signs ("!?", "+-"). The moves are read
// by the lenient move reader. A FEN tag sets the start position. The text before
// the game is skipped; without tags a game starts at a move number "1.".
// Linear in the text, and only the first game is read in detail.
PgnReadResult ReadPgnGame(std::string_view cp932Text);

// "棋譜が3局見つかりました。最初の棋譜を読みました" (with "以上" after the count when
// counting stopped), or empty when the text holds one game or none.
std::string GamesFoundText(const PgnReadResult& r);

} // namespace kivo
