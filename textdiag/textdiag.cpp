/*
 * Reads the name=value lines of a text-diagram template into a TextDiag and splits comma-separated
 * values into integers and piece strings. ParseTextDiag reads Lines first and takes that many file
 * lines after the first one as the template. It then reads the required Rank and File lists
 * through RequiredInts8 and the other keys through ValueOf. A missing or non-integer required
 * value throws FatalConfigError with a message that starts with the file name; Str2Ints8 throws
 * KivoError instead.
 */
#include "textdiag/textdiag.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "bytetext/rtl.h"

#include <optional>

namespace kivo {

namespace {

// The eight integers of a comma-separated text, or the first field that is no
// integer (after its leading blanks are removed) in `badField`.
std::optional<std::array<std::int32_t, 8>> TryStr2Ints8(std::string_view text,
                                                        std::string& badField) {
    std::array<std::int32_t, 8> values{};
    // Fields come from GetNthFld, so a text of fewer than eight fields repeats its last one: "1,2"
    // gives 1, 2, 2, 2, 2, 2, 2, 2. Fields after the eighth are ignored.
    for (int n = 1; n <= 8; ++n) {
        const std::string field = GetNthFld(n, text, ",");
        const std::optional<std::int32_t> v = TryStrToInt(TrimLeftBlanks(field));
        if (!v) {
            // The field is kept as the text had it, with its leading blanks, for the message.
            badField = field;
            return std::nullopt;
        }
        values[static_cast<std::size_t>(n - 1)] = *v;
    }
    return values;
}

[[noreturn]] void ThrowMissingKey(std::string_view name, std::string_view key) {
    throw FatalConfigError(std::string(name) + Sj(" に ") + std::string(key) + Sj(" がありません"));
}

[[noreturn]] void ThrowNotAnInteger(std::string_view name, std::string_view key,
                                    std::string_view value) {
    throw FatalConfigError(std::string(name) + Sj(" の ") + std::string(key) + " '" +
                           std::string(value) + Sj("' は整数ではありません"));
}

std::string RequiredValue(const std::vector<std::string>& lines, std::string_view name,
                          std::string_view key) {
    std::optional<std::string> value = FindValue(lines, key);
    if (!value) ThrowMissingKey(name, key);
    return std::move(*value);
}

std::array<std::int32_t, 8> RequiredInts8(const std::vector<std::string>& lines,
                                          std::string_view name, std::string_view key) {
    const std::string value = RequiredValue(lines, name, key);
    std::string badField;
    const auto ints = TryStr2Ints8(value, badField);
    if (!ints) ThrowNotAnInteger(name, key, badField);
    return *ints;
}

} // namespace

// Each search finds the separator that ends the current field; when none is left, the rest of the
// text is returned whatever n is. For GetNthFld(3, "a,b", ","), the first search finds the comma
// and start moves to 2; the second finds nothing and returns "b". An n of 1 or less returns the
// first field.
std::string GetNthFld(int n, std::string_view text, std::string_view separator) {
    std::size_t start = 0;
    int searches = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        ++searches;
        if (found == std::string_view::npos) return std::string(text.substr(start));
        if (searches >= n) return std::string(text.substr(start, found - start));
        start = found + separator.size();
    }
}

std::string DelQuotes(std::string_view text) {
    auto isQuote = [](char c) { return c == '\'' || c == '"'; };
    // A lone quote is dropped only once, because the second check then sees an empty text. The two
    // quotes need not match.
    if (!text.empty() && isQuote(text.front())) text.remove_prefix(1);
    if (!text.empty() && isQuote(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::array<std::int32_t, 8> Str2Ints8(std::string_view text) {
    std::string badField;
    const auto ints = TryStr2Ints8(text, badField);
    if (!ints) throw KivoError(NotAnIntegerMessage(badField));
    return *ints;
}

std::array<std::string, 13> Str2Men(std::string_view text) {
    std::array<std::string, 13> men;
    // Entry n - 1 takes field n; a text of fewer than thirteen fields repeats its last field in
    // the remaining entries.
    for (int n = 1; n <= 13; ++n)
        men[static_cast<std::size_t>(n - 1)] = DelQuotes(GetNthFld(n, text, ","));
    return men;
}

std::optional<std::int32_t> TemplateLineCount(const std::vector<std::string>& lines) {
    const std::optional<std::string> value = FindValue(lines, "Lines");
    if (!value) return std::nullopt;
    return TryStrToInt(*value);
}

TextDiag ParseTextDiag(const std::vector<std::string>& lines, std::string_view name) {
    TextDiag td;

    // Lines: only blanks of value 32 may stand before the number.
    const std::string linesValue = RequiredValue(lines, name, "Lines");
    const std::optional<std::int32_t> count = TryStrToInt(linesValue);
    if (!count) ThrowNotAnInteger(name, "Lines", linesValue);
    // A count of zero or below leaves TxtDiaTmpl empty.
    if (*count > 0) {
        // Template line n is file line n + 1; line 1 is never a template line.
        const std::size_t n = static_cast<std::size_t>(*count);
        if (lines.size() < 1 || n > lines.size() - 1)
            throw FatalConfigError(std::string(name) + Sj(" の Lines '") + linesValue +
                                   Sj("' はファイルの行数を超えています"));
        td.TxtDiaTmpl.assign(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(n));
    }

    // Rank and File throw for a missing key or a non-integer field; the keys read below with
    // ValueOf get no such check here.
    td.RankLine = RequiredInts8(lines, name, "Rank");
    td.FileCol = RequiredInts8(lines, name, "File");
    td.Men = Str2Men(ValueOf(lines, "Men"));
    td.BefFEN = DelQuotes(ValueOf(lines, "BefFEN"));
    td.AftFEN = DelQuotes(ValueOf(lines, "AftFEN"));
    td.BefWhiteNum = DelQuotes(ValueOf(lines, "BefWhiteNum"));
    td.BetWtBkNum = DelQuotes(ValueOf(lines, "BetWtBkNum"));
    td.BefBlackNum = DelQuotes(ValueOf(lines, "BefBlackNum"));
    return td;
}

} // namespace kivo
