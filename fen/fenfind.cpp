#include "fen/fenfind.h"

#include "bytetext/bytetext.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kivo {

namespace {

// What each byte is to the search, from a table built at compile time.
enum : unsigned char {
    Other = 0,
    Digit = 1,    // a placement digit
    Letter = 2,   // a piece letter
    Slash = 4,    // "/"
    FenText = 8,  // may stand in a FEN record
    Blank = 16,   // value 32 or less: ends a word
    Boundary = 32 // no FEN holds it: a record may start right after it
};

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int b = 0; b <= 32; ++b) of[b] |= Blank | Boundary;
        for (char c : std::string_view("\"'()[]{}<>=:"))
            of[static_cast<unsigned char>(c)] |= Boundary;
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

// The text the search works on: the source with its ideographic spaces made
// blanks and without the bytes that DelMultiByteChars drops (FilterForFEN), and
// where dropped characters (double-byte characters and bytes of 127 and above)
// stood. The bytes are not cleared before they are written, so that only the
// pages the filtered text fills are touched.
struct Filtered {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    // Bit p set: a dropped character stood right before position p of the text.
    // One bit a byte of the source at most, however many characters are dropped.
    std::vector<std::uint64_t> afterDropped;

    std::string_view text() const { return {bytes.get(), size}; }

    void MarkDroppedBefore(std::size_t p) { afterDropped[p / 64] |= std::uint64_t{1} << (p % 64); }

    // Whether a dropped character stood right before one of the positions from
    // `from` to `to`.
    bool DroppedBefore(std::size_t from, std::size_t to) const {
        for (std::size_t w = from / 64; w <= to / 64; ++w) {
            std::uint64_t bits = afterDropped[w];
            if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
            if (w == to / 64 && to % 64 != 63) bits &= (std::uint64_t{2} << (to % 64)) - 1;
            if (bits != 0) return true;
        }
        return false;
    }
};

Filtered DropMultiByteChars(std::string_view source) {
    Filtered f;
    f.bytes = std::make_unique_for_overwrite<char[]>(source.size() + 1);
    f.afterDropped.assign(source.size() / 64 + 1, 0);
    f.size = FilterForFEN(source, f.bytes.get(), [&f](std::size_t w) { f.MarkDroppedBefore(w); });
    return f;
}

// Square counts above this are all "too many"; holding them there keeps the
// arithmetic of long digit runs from overflowing.
constexpr int kCap = 1000;

constexpr int Capped(long v) {
    return v > kCap ? kCap : static_cast<int>(v);
}

// The squares that s[from, to) describes, by the reader's rule: a digit run counts
// as its decimal value, a piece letter as one square.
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

// The first p in [from, to) (a rank without "/") at which a record may start
// (`mayStart`) and from which s[p, to) describes `need` squares, or `to` when there
// is none. A start inside a digit run takes the digits from there on. One pass
// from the end.
template <class MayStart>
std::size_t FirstStartWith(std::string_view s, std::size_t from, std::size_t to, int need,
                           MayStart mayStart) {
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
        if (total == need && mayStart(p)) found = p;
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

} // namespace

namespace {

// The record the search finds: s[from, to), and whether it stands in a chess-site
// link whose "_" stand for the blanks. `to` is 0 when there is none.
struct Found {
    std::size_t from = 0, to = 0;
    bool link = false;
};

Found Find(const Filtered& f) {
    const std::string_view s = f.text();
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
        // The record holds the last eight ranks of the segment, each of eight squares.
        bool ranksOk = true;
        for (std::size_t j = k - 7; j < k && ranksOk; ++j)
            ranksOk = Squares(s, slashes[j] + 1, j + 1 < k ? slashes[j + 1] : b) == 8;
        if (!ranksOk) continue;
        // Its first rank starts after a character no FEN holds: the start of the
        // text, a blank, a quote, a bracket, "=", ":", a double-byte character, or a
        // "/" that ends a path name of a link ("/game/", "/editor/"): a part that
        // holds a byte no placement holds.
        const std::size_t firstRankEnd = slashes[k - 7];
        const std::size_t firstRankFrom = k >= 8 ? slashes[k - 8] + 1 : a;
        if (firstRankFrom >= firstRankEnd) continue;
        bool rankStartOk;
        if (k >= 8) {
            // The part before that "/" lies in the segment: placement characters,
            // after the segment's start or the "/" before it.
            const std::size_t partFrom = k >= 9 ? slashes[k - 9] + 1 : a;
            const bool pathBeforeSegment = k == 8 && a > 0 && !(Class(s[a - 1]) & Boundary);
            rankStartOk = pathBeforeSegment || f.DroppedBefore(partFrom, slashes[k - 8]);
        } else {
            rankStartOk = a == 0 || (Class(s[a - 1]) & Boundary);
        }
        const std::size_t p = FirstStartWith(s, firstRankFrom, firstRankEnd, 8, [&](std::size_t q) {
            return (q == firstRankFrom && rankStartOk) || f.DroppedBefore(q, q);
        });
        if (p == firstRankEnd) continue;

        Found found;
        found.from = p;
        found.link = b < n && s[b] == '_' && linkPathEnd != std::string_view::npos &&
                     linkPathEnd > tokenStart && linkPathEnd <= p;
        std::size_t q = p;
        while (q < n && (IsFenTextChar(s[q]) || (found.link && s[q] == '_'))) ++q;
        found.to = q;
        return found;
    }
    return {};
}

} // namespace

std::string FindFENAnywhere(std::string_view source) {
    const Filtered f = DropMultiByteChars(source);
    const Found found = Find(f);
    std::string record(f.text().substr(found.from, found.to - found.from));
    if (found.link) std::replace(record.begin(), record.end(), '_', ' ');
    return record;
}

FenReadResult ReadFENWide(std::string_view cp932Text) {
    const std::string_view source = TrimLeftBlanks(cp932Text);
    // The plain reading, on the text itself where its record allows.
    const FenRecordSpot spot = FindFENRecordInPlace(source);
    FenReadResult r;
    if (spot.inPlace && !spot.record.empty()) {
        r = ReadFENRecord(spot.record);
        if (r.outcome == FenReadResult::Outcome::Applied) return r;
    }
    // One filtered copy of the text, for the plain reading's record where dropped
    // characters stand in it, and for the search.
    Filtered f = DropMultiByteChars(source);
    if (!spot.inPlace) {
        r = ReadFENRecord(FindFENRecordInPlace(f.text()).record);
        if (r.outcome == FenReadResult::Outcome::Applied) return r;
    }
    const Found found = Find(f);
    if (found.to == 0) return r;
    char* const record = f.bytes.get() + found.from;
    const std::size_t size = found.to - found.from;
    if (found.link) std::replace(record, record + size, '_', ' ');
    return ReadFENRecord({record, size});
}

} // namespace kivo
