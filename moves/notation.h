// Moves as text: standard algebraic notation (SAN) with the English piece letters,
// the ICCF numeric form, the form of a correspondence mail, and a lenient reader
// for what people type and mail programs pass on. Texts are code page 932 bytes.
#pragma once

#include "moves/chessrules.h"

#include <string>
#include <string_view>

namespace kivo {

// SAN of a legal move: K Q R B N, disambiguated among the legal moves by file,
// then by rank, then by both; "x" for a capture; "=Q" for a promotion; "O-O" and
// "O-O-O"; "+" for check and "#" for mate.
std::string MoveToSan(const ChessPos& p, ChessMove m);

// The ICCF numeric form: the from-square then the to-square, each as file digit
// 1-8 then rank digit 1-8 ("5254" for e2-e4); castling as the king's move
// ("5171"); a promotion adds 1 queen, 2 rook, 3 bishop, 4 knight.
std::string MoveToIccf(ChessMove m);

// The move as a mail gives it: the move number of the position, "." before a
// move of White and "..." before one of Black, a blank, SAN, and the ICCF form in
// brackets: "23... Rxe4 (5854)". A move number text that is no number is left
// out ("Rxe4 (5854)").
std::string MailForm(const ChessPos& p, std::string_view moveNumText, ChessMove m);

// The typed move's reading. ok: move is a legal move of p. Otherwise message is
// the Japanese sentence that says why (code page 932), with the candidate moves in
// SAN where there are some.
struct MoveReadResult {
    bool ok = false;
    ChessMove move;
    std::string message;
};

// Inputs longer than this are refused before they are looked at.
inline constexpr std::size_t MoveTextMaxLen = 256;

// Reads one move, leniently: SAN with or without "x", "+", "#", "!", "?"; castling
// as "O-O", "0-0" or "o-o"; a promotion as "e8Q", "e8=Q", "e8(Q)" or "e8/Q"; a
// move number before the move ("23.Rxe4", "23...Rxe4", "23…Rxe4", "23. Rxe4");
// full-width letters, digits and signs, and "×" for "x"; long algebraic
// ("Ng1-f3", "e2e4", "Ng1xf3") and UCI ("e7e8q"); ICCF numeric (four or five
// digits); the mail form ("23... Rxe4 (5854)"), whose SAN and ICCF halves must
// name the same move. A lower-case "b" that could be a pawn's file or a bishop is settled by
// which of the two is legal; where both are, it is the file, as in SAN. A capital
// file letter at the start ("Exd5", as a mail program capitalises) is the file,
// except B. Only a move that fits none or more than one legal move is refused.
MoveReadResult ReadMove(const ChessPos& p, std::string_view cp932Text);

} // namespace kivo
