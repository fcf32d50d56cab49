// The record search of the FEN reader written plainly, in two passes: first the
// text is filtered (blanks trimmed, ideographic spaces made blanks, double-byte
// characters dropped), then the record is sought around the first "/" of the
// filtered copy. It is the oracle that the one-pass ExtractFENRecord is checked
// against, by the property test and by the FEN reader's fuzz target. Plain C++,
// header only, so that the fuzz build can use it without the test libraries.
#pragma once

#include "bytetext/bytetext.h"
#include "fen/fenreader.h"

#include <string>
#include <string_view>

namespace kivo::test {

// The record in a filtered text `source`: from the byte where the placement
// around the first "/" starts, forwards while the bytes may stand in a FEN
// record. Empty when `source` holds no "/"; otherwise a part of `source`.
inline std::string_view FindFENRecord(std::string_view source) {
    auto in = [](std::string_view set, char c) { return set.find(c) != std::string_view::npos; };
    const std::size_t slash = source.find('/');
    if (slash == std::string_view::npos) return {};
    std::size_t start = slash;
    while (start > 0 && in(FenPlacementChars, source[start - 1])) --start;
    std::size_t end = slash;
    while (end < source.size() && in(FenTextChars, source[end])) ++end;
    return source.substr(start, end - start);
}

// What ExtractFENRecord must give for `text`.
inline std::string TwoPassFENRecord(std::string_view text) {
    return std::string(FindFENRecord(DelMultiByteChars(IdeoSpaces2Blanks(TrimLeftBlanks(text)))));
}

} // namespace kivo::test
