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

// The record the search finds starts at `from`, its placement ends at
// `placementEnd`, and `link` tells whether it stands in a chess-site link (after an
// "/editor/" or "/analysis/" path in the same word, or after "?fen=").
// `placementEnd` is 0 when there is none.
struct Found {
    std::size_t from = 0, placementEnd = 0;
    bool link = false;
};

// Whether a FEN that starts at `p` is the value of a link's "fen=" parameter
// ("?fen=" or "&fen=", in any case).
bool QueryLinkAt(std::string_view s, std::size_t p) {
    if (p < 5 || (s[p - 5] != '?' && s[p - 5] != '&') || s[p - 1] != '=') return false;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return lower(s[p - 4]) == 'f' && lower(s[p - 3]) == 'e' && lower(s[p - 2]) == 'n';
}

// Whether a blank written as a link writes it starts at `p`: "_", "+" or "%20".
bool LinkBlankAt(std::string_view s, std::size_t p) {
    if (p >= s.size()) return false;
    if (s[p] == '_' || s[p] == '+') return true;
    return s[p] == '%' && s.size() - p >= 3 && s[p + 1] == '2' && s[p + 2] == '0';
}

// The FEN of a link from `from` on, read in place: "_", "+" and "%20" become a
// blank, "%2F" (or "%2f") a "/", up to the first byte that is neither one of these
// nor one that may stand in a FEN record. Gives the end of the record, which only
// shrinks: the bytes after it up to where the reading stopped are left as they were.
std::size_t DecodeLinkFEN(char* s, std::size_t n, std::size_t from) {
    std::size_t w = from;
    for (std::size_t r = from; r < n;) {
        const char c = s[r];
        if (c == '_' || c == '+') {
            s[w++] = ' ';
            ++r;
        } else if (c == '%' && n - r >= 3 && s[r + 1] == '2' &&
                   (s[r + 2] == '0' || s[r + 2] == 'F' || s[r + 2] == 'f')) {
            s[w++] = s[r + 2] == '0' ? ' ' : '/';
            r += 3;
        } else if (IsFenTextChar(c)) {
            s[w++] = c;
            ++r;
        } else {
            break;
        }
    }
    return w;
}

// The end of the record that starts at `from`: the first byte that may not stand
// in a FEN record.
std::size_t RecordEnd(std::string_view s, std::size_t from) {
    while (from < s.size() && IsFenTextChar(s[from])) ++from;
    return from;
}

// Whether a placement (up to the first blank) has eight ranks of eight squares.
bool EightRanksOfEight(std::string_view record) {
    const std::string_view placement = record.substr(0, record.find(' '));
    std::size_t rankFrom = 0;
    int ranks = 0;
    for (std::size_t i = 0; i <= placement.size(); ++i) {
        if (i < placement.size() && placement[i] != '/') continue;
        if (++ranks > 8 || Squares(placement, rankFrom, i) != 8) return false;
        rankFrom = i + 1;
    }
    return ranks == 8;
}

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
        found.placementEnd = b;
        found.link = (linkPathEnd != std::string_view::npos && linkPathEnd > tokenStart &&
                      linkPathEnd <= p) ||
                     QueryLinkAt(s, p);
        return found;
    }
    return {};
}

} // namespace

std::string FindFENAnywhere(std::string_view source) {
    Filtered f = DropMultiByteChars(source);
    const Found found = Find(f);
    if (found.placementEnd == 0) return {};
    char* const s = f.bytes.get();
    const std::size_t end = found.link && LinkBlankAt(f.text(), found.placementEnd)
                                ? DecodeLinkFEN(s, f.size, found.from)
                                : RecordEnd(f.text(), found.from);
    return std::string(s + found.from, end - found.from);
}

namespace {

// The fields of a FEN line that a mail program wrapped at a blank. Where the
// reading of a record runs out of fields right at a line end, it goes on with the
// next line, after the reply quote ("> ", ">> ", "> > ") and the blanks in front
// of it, when that line starts with what the wanted field accepts: "w" or "b",
// castling letters or "-", an en-passant square or "-", a number. The next line is
// read as the record is: an ideographic space is a blank, and double-byte
// characters are passed over (so "＞" quotes as ">" does). A line of fields is
// read up to its first 256 bytes (a FEN's fields take far fewer).
class NextLines final : public FenMoreFields {
public:
    // `source`: the text the record stands in; `after`: where the record ends.
    NextLines(std::string_view source, std::size_t after) : s_(source), at_(after) {}

    std::string_view MoreFields(int field) override {
        if (ended_) return {};
        ended_ = true; // until this line is taken
        std::size_t p = at_;
        const std::size_t n = s_.size();
        // Exactly at a line end, and only one.
        if (p < n && s_[p] == '\r') {
            ++p;
            if (p < n && s_[p] == '\n') ++p;
        } else if (p < n && s_[p] == '\n') {
            ++p;
        } else {
            return {};
        }
        // The quote.
        while (p < n) {
            const auto b = static_cast<unsigned char>(s_[p]);
            if (b == ' ' || b == '\t' || b == '>')
                ++p;
            else if (b >= 127)
                p += CharBytesAt(s_, p);
            else
                break;
        }
        // The line's fields, as the record's are read.
        line_.clear();
        bool cut = false;
        while (p < n) {
            const auto b = static_cast<unsigned char>(s_[p]);
            if (b < 127) {
                if (!IsFenTextChar(s_[p])) break;
                if (line_.size() == kMaxLine) {
                    cut = true;
                    break;
                }
                line_ += s_[p++];
            } else if (IsIdeoSpaceAt(s_, p)) {
                if (line_.size() == kMaxLine) {
                    cut = true;
                    break;
                }
                line_ += ' ';
                p += 2;
            } else {
                p += CharBytesAt(s_, p);
            }
        }
        if (cut) line_.resize(line_.rfind(' ') == std::string::npos ? 0 : line_.rfind(' '));
        // The first field is what the wanted one accepts, and a word of its own.
        FenFieldReader fields(line_);
        const std::string_view first = fields.NextFENFld();
        const bool alone = fields.NextFENFld().empty();
        const bool wordEnds = cut || p >= n || static_cast<unsigned char>(s_[p]) <= ' ';
        if (!Accepts(field, first) || (alone && !wordEnds)) return {};
        at_ = p;
        ended_ = cut;
        return line_;
    }

private:
    static constexpr std::size_t kMaxLine = 256;

    static bool Accepts(int field, std::string_view f) {
        switch (field) {
        case 2:
            return f == "w" || f == "b";
        case 3:
            return f == "-" || (!f.empty() && f.size() <= 4 &&
                                f.find_first_not_of("KQkq") == std::string_view::npos);
        case 4:
            return f == "-" ||
                   (f.size() == 2 && f[0] >= 'a' && f[0] <= 'h' && (f[1] == '3' || f[1] == '6'));
        default:
            return Str2NonNegInt(f) >= 0;
        }
    }

    std::string_view s_;
    std::size_t at_;
    bool ended_ = false;
    std::string line_;
};

// Reads the record s[from, end of record) of the paste's text: with the fields of
// the lines after it where it runs out of them at a line end.
FenReadResult ReadWrapped(std::string_view s, std::size_t from) {
    const std::size_t end = RecordEnd(s, from);
    NextLines more(s, end);
    return ReadFENRecord(s.substr(from, end - from), &more);
}

// Reads the FEN of a link that starts at `from` in the filtered text, decoded in
// place.
FenReadResult ReadLink(Filtered& f, std::size_t from) {
    const std::size_t end = DecodeLinkFEN(f.bytes.get(), f.size, from);
    return ReadFENRecord(f.text().substr(from, end - from));
}

} // namespace

FenReadResult ReadFENWide(std::string_view cp932Text) {
    using Outcome = FenReadResult::Outcome;
    const std::string_view source = TrimLeftBlanks(cp932Text);
    // The plain reading, on the text itself where its record allows.
    const FenRecordSpot spot = FindFENRecordInPlace(source);
    FenReadResult r;
    if (spot.inPlace && !spot.record.empty()) {
        const auto from = static_cast<std::size_t>(spot.record.data() - source.data());
        r = ReadWrapped(source, from);
        // A record that a blank of a link ends is looked at again below.
        if (r.outcome == Outcome::Applied && !LinkBlankAt(source, from + spot.record.size()))
            return r;
    }
    // One filtered copy of the text, for the plain reading's record where dropped
    // characters stand in it or a link goes on after it, and for the search.
    Filtered f = DropMultiByteChars(source);
    const std::string_view s = f.text();
    if (!spot.inPlace || r.outcome == Outcome::Applied) {
        const std::string_view record = FindFENRecordInPlace(s).record;
        const auto from = static_cast<std::size_t>(record.data() - s.data());
        if (!spot.inPlace) r = ReadWrapped(s, from);
        if (r.outcome == Outcome::Applied) {
            // The placement of a "?fen=" link, which the reading stopped at its first
            // encoded blank: the link's fields too.
            if (QueryLinkAt(s, from) && LinkBlankAt(s, from + record.size())) {
                FenReadResult link = ReadLink(f, from);
                if (link.outcome == Outcome::Applied && link.fieldsApplied >= r.fieldsApplied)
                    return link;
            }
            return r;
        }
    }
    // The widened search.
    const Found found = Find(f);
    if (found.placementEnd != 0) {
        if (found.link && LinkBlankAt(s, found.placementEnd)) return ReadLink(f, found.from);
        return ReadWrapped(s, found.from);
    }
    // A "?fen=" link whose "/" are encoded too ("%2F"), with a placement of eight
    // ranks of eight squares.
    for (std::size_t eq = s.find('='); eq != std::string_view::npos; eq = s.find('=', eq + 1)) {
        if (!QueryLinkAt(s, eq + 1)) continue;
        const std::size_t end = DecodeLinkFEN(f.bytes.get(), f.size, eq + 1);
        const std::string_view record = s.substr(eq + 1, end - eq - 1);
        if (!EightRanksOfEight(record)) continue;
        FenReadResult link = ReadFENRecord(record);
        if (link.outcome == Outcome::Applied) return link;
    }
    return r;
}

} // namespace kivo
