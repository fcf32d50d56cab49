#include "bytetext/bytetext.h"
#include "fen/fenreader.h"
#include "game/gametext.h"
#include "game/pgn.h"
#include "moves/notation.h"

#include <cstring>

namespace kivo {

namespace {

// More tags than any game carries: the rest are skipped.
constexpr std::size_t MaxTags = 1000;
// A move shown in a message is cut to this many bytes.
constexpr std::size_t ShownMoveMax = 40;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsTagNameChar(char c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == '_';
}
// The bytes that end a move token (besides blanks and line ends).
bool IsDelimiter(char c) {
    return c == '{' || c == '}' || c == '(' || c == ')' || c == ';' || c == '$' || c == '[' ||
           c == ']' || c == '*';
}

// Where the line holding i ends (its line-end byte, or the end of the text).
std::size_t LineEnd(std::string_view t, std::size_t i) {
    while (i < t.size() && !IsLineEnd(t[i])) ++i;
    return i;
}

// A tag pair at i ("[Name "value"]", blanks allowed between the parts), within
// one line. On success `end` is just after the "]".
bool ParseTag(std::string_view t, std::size_t i, PgnTag& tag, std::size_t& end) {
    const std::size_t n = t.size();
    if (i >= n || t[i] != '[') return false;
    ++i;
    while (i < n && IsBlank(t[i])) ++i;
    const std::size_t nameAt = i;
    while (i < n && IsTagNameChar(t[i])) ++i;
    if (i == nameAt || !IsAsciiLetter(t[nameAt])) return false;
    tag.name.assign(t.substr(nameAt, i - nameAt));
    while (i < n && IsBlank(t[i])) ++i;
    if (i >= n || t[i] != '"') return false;
    ++i;
    tag.value.clear();
    for (;;) {
        if (i >= n || IsLineEnd(t[i])) return false;
        if (t[i] == '"') break;
        const std::size_t len = CharBytesAt(t, i);
        if (len == 1 && t[i] == '\\' && i + 1 < n && (t[i + 1] == '\\' || t[i + 1] == '"')) {
            tag.value += t[i + 1];
            i += 2;
            continue;
        }
        tag.value.append(t.substr(i, len));
        i += len;
    }
    ++i;
    while (i < n && IsBlank(t[i])) ++i;
    if (i >= n || t[i] != ']') return false;
    end = i + 1;
    return true;
}

// A tag line starts at i: "[" and a letter.
bool TagLineAt(std::string_view t, std::size_t i) {
    return i + 1 < t.size() && t[i] == '[' && IsAsciiLetter(t[i + 1]);
}

// The start of the first game: the first line whose first non-blank byte begins a
// tag pair, or the first move number "1." (a byte not a digit or a letter before
// it) followed, after dots and blanks, by what can begin a move. npos when none.
// tagged tells which was found.
std::size_t FindGameStart(std::string_view t, bool& tagged) {
    const std::size_t n = t.size();
    std::size_t line = 0;
    while (line < n) {
        const std::size_t end = LineEnd(t, line);
        std::size_t i = line;
        while (i < end && IsBlank(t[i])) ++i;
        PgnTag tag;
        std::size_t after = 0;
        if (i < end && t[i] == '[' && ParseTag(t, i, tag, after)) {
            tagged = true;
            return i;
        }
        for (std::size_t k = i; k + 1 < end; ++k) {
            if (t[k] != '1' || t[k + 1] != '.') continue;
            if (k > line && (IsDigit(t[k - 1]) || IsAsciiLetter(t[k - 1]) || t[k - 1] == '.'))
                continue;
            // The move may stand on a later line ("1.\ne4").
            std::size_t j = k + 1;
            while (j < n && (t[j] == '.' || IsBlank(t[j]) || IsLineEnd(t[j]))) ++j;
            if (j < n && t[j] != '\0' && std::strchr("abcdefghKQRBNPO0", t[j]) != nullptr) {
                tagged = false;
                return k;
            }
        }
        line = end + 1;
    }
    return std::string_view::npos;
}

// Counts the games that start in t from i: a game starts with a tag line that
// does not follow another tag line. Stops at `cap` games or after `scanMax`
// bytes; `more` is then true.
int CountGameStarts(std::string_view t, std::size_t i, int cap, std::size_t scanMax, bool& more) {
    const std::size_t stop = t.size() - i > scanMax ? i + scanMax : t.size();
    int count = 0;
    bool prevTag = false;
    more = false;
    while (i < stop) {
        std::size_t k = i;
        while (k < stop && IsBlank(t[k])) ++k;
        if (TagLineAt(t, k)) {
            if (!prevTag && ++count >= cap) {
                more = true;
                return count;
            }
            prevTag = true;
        } else if (k < stop && !IsLineEnd(t[k])) {
            prevTag = false;
        }
        const void* nl = std::memchr(t.data() + k, '\n', stop - k);
        if (nl == nullptr) break;
        i = static_cast<std::size_t>(static_cast<const char*>(nl) - t.data()) + 1;
    }
    if (stop < t.size()) more = true;
    return count;
}

bool IsResultToken(std::string_view tok) {
    return tok == "1-0" || tok == "0-1" || tok == "1/2-1/2" || tok == "*" || tok == "1/2";
}

// The move itself in a token, without a move number before it ("12.", "12...",
// "12…"). Empty for a token that is only a move number, and for one that holds
// no ASCII letter or digit (an annotation sign such as "!?" or "+-", or words
// of a mail in Japanese).
std::string_view MovePart(std::string_view tok) {
    std::size_t d = 0;
    while (d < tok.size() && IsDigit(tok[d])) ++d;
    if (d > 0 && d < tok.size()) {
        std::size_t k = d;
        bool dots = false;
        for (;;) {
            if (k < tok.size() && tok[k] == '.') {
                ++k;
                dots = true;
            } else if (k + 1 < tok.size() && tok[k] == '\x81' && tok[k + 1] == '\x63') { // …
                k += 2;
                dots = true;
            } else {
                break;
            }
        }
        if (dots) tok.remove_prefix(k);
    } else if (d == tok.size() && d <= 3) {
        return {}; // a bare move number
    }
    if (tok == "--") return tok; // a null move, which no game can play: the reading stops
    bool alnum = false;
    for (std::size_t i = 0; i < tok.size(); i += CharBytesAt(tok, i))
        if (IsAsciiLetter(tok[i]) || IsDigit(tok[i])) alnum = true;
    if (!alnum || tok == "e.p." || tok == "ep") return {};
    return tok;
}

std::string ShownMove(std::string_view tok) {
    std::size_t len = 0;
    while (len < tok.size() && len < ShownMoveMax) len += CharBytesAt(tok, len);
    std::string s(tok.substr(0, len));
    if (len < tok.size()) s += "...";
    return s;
}

} // namespace

PgnReadResult ReadPgnGame(std::string_view t) {
    PgnReadResult r;
    const std::size_t n = t.size();
    bool tagged = false;
    std::size_t i = FindGameStart(t, tagged);
    if (i == std::string_view::npos) return r;
    r.found = true;
    r.gamesFound = 1;

    // The tag section: tag pairs, blanks, line ends, "%" lines and comments.
    std::vector<PgnTag> tags;
    bool lineStart = true;
    while (tagged && i < n) {
        const char c = t[i];
        if (IsLineEnd(c)) {
            lineStart = true;
            ++i;
        } else if (IsBlank(c)) {
            ++i;
        } else if (c == '%' && lineStart) {
            i = LineEnd(t, i);
        } else if (c == '[') {
            PgnTag tag;
            std::size_t after = 0;
            if (ParseTag(t, i, tag, after)) {
                if (tags.size() < MaxTags) tags.push_back(std::move(tag));
                i = after;
            } else {
                i = LineEnd(t, i); // a broken tag: its line is dropped
            }
            lineStart = false;
        } else {
            break;
        }
    }

    Game game;
    for (const PgnTag& tag : tags) {
        if (tag.name != "FEN") continue;
        const FenReadResult fen = ReadFENRecord(tag.value);
        if (fen.outcome != FenReadResult::Outcome::Applied) {
            for (const PgnTag& tg : tags) game.SetTag(tg.name, tg.value);
            r.game = std::move(game);
            r.stopped = true;
            r.message = gametext::BadFenTag;
            r.end = i;
            r.gamesFound +=
                CountGameStarts(t, i, PgnCountCap - 1, PgnCountScanBytes, r.gamesFoundOrMore);
            return r;
        }
        game = Game(fen.brd, fen.pnl);
        break;
    }
    for (const PgnTag& tag : tags) game.SetTag(tag.name, tag.value);

    // The movetext.
    ChessPos pos = MakeChessPos(game.StartBoard(), game.StartSettings());
    int depth = 0; // of the variation being skipped
    lineStart = i == 0 || IsLineEnd(t[i - 1]);
    while (i < n) {
        const char c = t[i];
        if (IsLineEnd(c)) {
            lineStart = true;
            ++i;
            continue;
        }
        if (IsBlank(c) || IsIdeoSpaceAt(t, i)) {
            i += CharBytesAt(t, i);
            continue;
        }
        if (lineStart && c == '%') {
            i = LineEnd(t, i);
            continue;
        }
        if (lineStart && depth == 0 && TagLineAt(t, i)) break; // the next game
        lineStart = false;
        if (c == '{') {
            while (i < n && t[i] != '}') {
                if (IsLineEnd(t[i])) lineStart = true;
                i += CharBytesAt(t, i);
            }
            lineStart = false;
            ++i;
            continue;
        }
        if (c == ';') {
            i = LineEnd(t, i);
            continue;
        }
        if (c == '(' || c == ')') {
            if (c == '(')
                ++depth;
            else if (depth > 0)
                --depth;
            ++i;
            continue;
        }
        if (c == '$' || c == '[' || c == ']' || c == '}') {
            ++i;
            while (c == '$' && i < n && IsDigit(t[i])) ++i;
            continue;
        }
        const std::size_t from = i;
        if (c == '*') {
            ++i; // the result of an unfinished game, also right after a move ("h6*")
        } else {
            while (i < n && !IsBlank(t[i]) && !IsLineEnd(t[i]) && !IsDelimiter(t[i]) &&
                   !IsIdeoSpaceAt(t, i))
                i += CharBytesAt(t, i);
        }
        i = std::min(i, n);
        if (depth > 0) continue;
        const std::string_view tok = t.substr(from, i - from);
        if (IsResultToken(tok)) {
            if (game.Tag("Result").empty() && tok != "1/2") game.SetTag("Result", tok);
            break;
        }
        const std::string_view mv = MovePart(tok);
        if (mv.empty()) continue;
        const int ply = game.Plies();
        if (ply >= GameMaxPlies) {
            r.stopped = true;
            r.stopPly = ply;
            r.message = gametext::TooLong;
            i = from;
            break;
        }
        const MoveReadResult read = ReadMove(pos, mv);
        if (!read.ok) {
            r.stopped = true;
            r.stopPly = ply;
            r.message = game.NumberedMove(ply) + ShownMove(mv) + ' ' + gametext::CannotPlay +
                        gametext::OpenParen + std::to_string(ply + 1) + gametext::PlyNth +
                        gametext::CloseParen + gametext::Period + gametext::Before +
                        std::to_string(ply) + gametext::PliesRead;
            i = from;
            break;
        }
        game.AppendChecked(read.move, MoveToSan(pos, read.move));
        pos = AfterMove(pos, read.move);
    }
    r.game = std::move(game);
    r.end = std::min(i, n);
    r.gamesFound +=
        CountGameStarts(t, std::min(i, n), PgnCountCap - 1, PgnCountScanBytes, r.gamesFoundOrMore);
    return r;
}

std::string GamesFoundText(const PgnReadResult& r) {
    if (r.gamesFound < 2) return {};
    std::string s = gametext::GamesFoundHead + std::to_string(r.gamesFound) + gametext::Games;
    if (r.gamesFoundOrMore) s += gametext::OrMore;
    return s + gametext::GamesFoundTail;
}

} // namespace kivo
