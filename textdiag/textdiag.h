// TextDiag.txt: the text-diagram template, its piece strings and the texts that
// wrap the FEN and the piece counts. Plain C++ on code page 932 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// A loaded text-diagram template (TxtDia is short for text diagram).
struct TextDiag {
    std::vector<std::string> TxtDiaTmpl; // the template lines, in file order
    // The template line of each rank: entry 0 rank 8 ... entry 7 rank 1; lines from 1.
    std::array<std::int32_t, 8> RankLine{};
    // The byte column of each file: entry 0 file a ... entry 7 file h; bytes from 1.
    std::array<std::int32_t, 8> FileCol{};
    std::array<std::string, 13> Men; // the chessmen: the piece string of each piece code
    std::string BefFEN;              // the text before the FEN, on its line
    std::string AftFEN;              // the text after the FEN, on its line
    // The counts line: BefWhiteNum, White's count, BetWtBkNum (between White and
    // Black), BefBlackNum, Black's count.
    std::string BefWhiteNum, BetWtBkNum, BefBlackNum;
};

// Get the n-th field (from 1) of a text split at a separator; the last field repeats.
std::string GetNthFld(int n, std::string_view text, std::string_view separator);
// Delete quotes: drops one leading and one trailing quote character (' or ").
std::string DelQuotes(std::string_view text);
// Eight integers from a comma-separated text; throws KivoError for a non-integer field.
std::array<std::int32_t, 8> Str2Ints8(std::string_view text);
// The thirteen piece strings (Men) from a comma-separated text.
std::array<std::string, 13> Str2Men(std::string_view text);

// The number of template lines that the key Lines gives, read as ParseTextDiag
// reads it, from the file's lines or its name=value lines alone; nothing when the
// key is missing or its value is no integer.
std::optional<std::int32_t> TemplateLineCount(const std::vector<std::string>& lines);

// Parses the lines of a template file; `name` (TextDiag.txt or TextDiagBk.txt)
// starts every message. Throws FatalConfigError for a missing or non-integer
// Lines, Rank or File, and for a Lines beyond the file's end. The application
// finds and reads the file (app/textdiagfile.h).
TextDiag ParseTextDiag(const std::vector<std::string>& lines,
                       std::string_view name = "TextDiag.txt");

} // namespace kivo
