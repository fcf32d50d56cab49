// The Japanese texts of the games library, as code page 932 bytes.
#pragma once

namespace kivo::gametext {

// Ply and PlyNth are appended after the count and the shown index in GameStatusText. As char
// arrays they end at a null, and the std::string concatenation there stops at it.
inline constexpr char Ply[] = "\x8E\xE8";                              // 手
inline constexpr char PlyNth[] = "\x8E\xE8\x96\xDA";                   // 手目
// This text stands in place of a numbered move when the board shows index 0.
inline constexpr char StartPos[] = "\x8A\x4A\x8E\x6E\x8B\xC7\x96\xCA"; // 開始局面
inline constexpr char CannotPlay[] =
    "\x82\xCD\x8E\x77\x82\xB9\x82\xDC\x82\xB9\x82\xF1"; // は指せません
inline constexpr char OpenParen[] = "\x81\x69";         // （
inline constexpr char CloseParen[] = "\x81\x6A";        // ）
inline constexpr char Period[] = "\x81\x42";            // 。
inline constexpr char Before[] = "\x82\xBB\x82\xEA\x82\xE6\x82\xE8\x91\x4F\x82\xCC"; // それより前の
inline constexpr char PliesRead[] =
    "\x8E\xE8\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB5\x82\xBD"; // 手を読みました
inline constexpr char Games[] = "\x8B\xC7";                     // 局
inline constexpr char OrMore[] = "\x88\xC8\x8F\xE3";            // 以上
// The literal is split before "64" because a hex escape takes every hex digit after it. Joined,
// the four characters would be read as one escape instead of a byte followed by two digits.
inline constexpr char BadFenTag[] =
    "FEN\x83\x5E\x83\x4F\x82\xCC\x94\x7A\x92\x75\x82\xAA"
    "64\x83\x7D\x83\x58\x82\xC9\x82\xC8\x82"
    "\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"; // FENタグの配置が64マスになっていません
inline constexpr char TooLong[] =
    "\x8A\xFB\x95\x88\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7"; // 棋譜が長すぎます
inline constexpr char GamesFoundHead[] = "\x8A\xFB\x95\x88\x82\xAA";    // 棋譜が
// Adjacent literals join into one array, so these splits only break the line.
inline constexpr char GamesFoundTail[] = "\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB5\x82\xBD"
                                         "\x81\x42\x8D\xC5\x8F\x89\x82\xCC"
                                         "\x8A\xFB\x95\x88\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB5"
                                         "\x82\xBD"; // 見つかりました。最初の棋譜を読みました

} // namespace kivo::gametext
