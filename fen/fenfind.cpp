#include "fen/fenfind.h"

#include "bytetext/bytetext.h"

#include <algorithm>
#include <cstddef>

namespace kivo {

namespace {

// What each byte is to the search, from a table built at compile time.
enum : unsigned char {
    Other = 0,
    Digit = 1,   // a placement digit
    Letter = 2,  // a piece letter
    Slash = 4,   // "/"
    FenText = 8, // may stand in a FEN record
    Blank = 16,  // value 32 or less: ends a word
};

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int b = 0; b <= 32; ++b) of[b] |= Blank;
        for (char c : FenTextChars) of[static_cast<unsigned char>(c)] |= FenText;
        for (char c : FenPlacementChars)
            of[static_cast<unsigned char>(c)] |= (c >= '0' && c <= '9') ? Digit : Letter;
        of[static_cast<unsigned char>('/')] |= Slash;
    }
    constexpr unsigned char operator()(char c) const { return of[static_cast<unsigned char>(c)]; }
};
constexpr ByteClasses Class;

bool IsPieceLetter(char c) {
    return Class(c) & Letter;
}
bool IsFenTextChar(char c) {
    return Class(c) & FenText;
}

// Square counts above this are all "too many"; holding them there keeps the
// arithmetic of long digit runs from overflowing.
constexpr int kCap = 1000;

constexpr int Capped(long v) {
    return v > kCap ? kCap : static_cast<int>(v);
}

// The squares that s[from, to) describes, by the reader's rule: a digit run counts
// as its decimal value, a piece letter as one square. `to` ends a run.
int Squares(std::string_view s, std::size_t from, std::size_t to) {
    int total = 0, run = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (IsDigit(s[i])) {
            run = Capped(10L * run + (s[i] - '0'));
        } else {
            total = Capped(long{total} + run + (IsPieceLetter(s[i]) ? 1 : 0));
            run = 0;
        }
    }
    return Capped(long{total} + run);
}

// The first start p in [from, to) (a rank without "/") for which s[p, to) describes
// `need` squares, or `to` when there is none. A start inside a digit run takes the
// digits from there on. One pass from the end.
std::size_t FirstStartWith(std::string_view s, std::size_t from, std::size_t to, int need) {
    std::size_t found = to;
    int after = 0; // squares from the end of the current digit run to `to`
    int run = 0;   // value of the digits from p to the end of the run
    int place = 1; // 10 to the power of the digits already taken in the run
    bool inRun = false;
    int total = 0; // squares of s[p, to)
    for (std::size_t p = to; p-- > from;) {
        if (IsDigit(s[p])) {
            if (!inRun) {
                inRun = true;
                after = total;
                run = 0;
                place = 1;
            }
            run = Capped(run + long{s[p] - '0'} * place);
            place = Capped(10L * place);
            total = Capped(long{run} + after);
        } else {
            inRun = false;
            total = Capped(long{total} + 1);
        }
        if (total == need) found = p;
    }
    return found;
}

bool StartsWith(std::string_view s, std::size_t at, std::string_view what) {
    return s.size() - at >= what.size() && s.compare(at, what.size(), what) == 0;
}

// The positions of the last eight "/" of a segment; the search needs no more, so a
// segment of millions of them costs nothing to keep.
class LastSlashes {
public:
    void clear() { count_ = 0; }
    void push_back(std::size_t at) { at_[count_++ % 8] = at; }
    std::size_t size() const { return count_; }
    // Slash number k (from 0), one of the last eight.
    std::size_t operator[](std::size_t k) const { return at_[k % 8]; }

private:
    std::size_t at_[8] = {};
    std::size_t count_ = 0;
};

// DelMultiByteChars(IdeoSpaces2Blanks(text)) in one pass and one string: an
// ideographic space becomes a blank, every other double-byte character and every
// byte of 127 and above goes.
std::string WideSource(std::string_view text) {
    std::string out(text.size(), '\0');
    char* w = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (CharBytesAt(p, end) == 2) {
            if (IsIdeoSpaceAt(p, end)) *w++ = ' ';
            p += 2;
        } else {
            if (static_cast<unsigned char>(*p) < 127) *w++ = *p;
            ++p;
        }
    }
    // Not shrunk: that would copy it once more, and it lives only for the search.
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

} // namespace

std::string FindFENAnywhere(std::string_view s) {
    const std::size_t n = s.size();
    LastSlashes slashes;                              // of the current segment
    std::size_t linkPathEnd = std::string_view::npos; // after the last "/editor/" or "/analysis/"
    std::size_t tokenStart = 0;                       // after the last blank or control byte

    std::size_t i = 0;
    while (i < n) {
        const unsigned char cls = Class(s[i]);
        if (cls & Blank) tokenStart = i + 1;
        if (!(cls & (Digit | Letter | Slash))) {
            ++i;
            continue;
        }
        // A segment of placement characters and "/".
        const std::size_t a = i;
        slashes.clear();
        while (i < n && (Class(s[i]) & (Digit | Letter | Slash))) {
            if (s[i] == '/') {
                slashes.push_back(i);
                // The letter after the "/" first: a run of "/" costs no compare.
                const char next = i + 1 < n ? s[i + 1] : '\0';
                if (next == 'e' && StartsWith(s, i, "/editor/")) linkPathEnd = i + 8;
                if (next == 'a' && StartsWith(s, i, "/analysis/")) linkPathEnd = i + 10;
            }
            ++i;
        }
        const std::size_t b = i;
        // The placement field runs to the blank; other FEN characters right after
        // the segment would join it.
        if (b < n && s[b] != ' ' && IsFenTextChar(s[b])) continue;
        const std::size_t k = slashes.size();
        if (k < 7) continue;
        // The last eight ranks: the seven after slashes[k-7] are whole; the first
        // starts anywhere after the slash before it.
        const std::size_t firstRankEnd = slashes[k - 7];
        const std::size_t firstRankFrom = k >= 8 ? slashes[k - 8] + 1 : a;
        if (firstRankFrom >= firstRankEnd) continue;
        const int rest = Squares(s, firstRankEnd, b);
        if (rest >= 64) continue;
        const std::size_t p = FirstStartWith(s, firstRankFrom, firstRankEnd, 64 - rest);
        if (p == firstRankEnd) continue;

        const bool link = b < n && s[b] == '_' && linkPathEnd != std::string_view::npos &&
                          linkPathEnd > tokenStart && linkPathEnd <= p;
        std::size_t q = p;
        while (q < n && (IsFenTextChar(s[q]) || (link && s[q] == '_'))) ++q;
        std::string record(s.substr(p, q - p)); // made once, at its size
        if (link) std::replace(record.begin(), record.end(), '_', ' ');
        return record;
    }
    return {};
}

FenReadResult ReadFENWide(std::string_view cp932Text) {
    FenReadResult r = ReadFEN(cp932Text);
    if (r.outcome == FenReadResult::Outcome::Applied) return r;
    std::string record;
    {
        // The searched copy goes before the record is read.
        const std::string source = WideSource(TrimLeftBlanks(cp932Text));
        record = FindFENAnywhere(source);
    }
    if (record.empty()) return r;
    return ReadFENRecord(record);
}

} // namespace kivo
