#include "fen/fenreader.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kivo {

namespace {

// Membership tables of the two character sets, built at compile time.
struct CharSet {
    bool in[256] = {};
    constexpr explicit CharSet(std::string_view chars) {
        for (char c : chars) in[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator()(char c) const { return in[static_cast<unsigned char>(c)]; }
};
constexpr CharSet IsPlacementChar(FenPlacementChars);
constexpr CharSet IsFenTextChar(FenTextChars);

// The piece code of every byte: that of its letter in PcLetters for the twelve
// piece letters, PcEmpty for any other byte.
struct PieceTable {
    PieceCode of[256] = {};
    constexpr PieceTable() {
        for (PieceCode& pc : of) pc = PcEmpty;
        for (std::size_t i = 0; i < PcLetters.size(); ++i) {
            const char c = PcLetters[i];
            if (c != ' ' && c != '?') of[static_cast<unsigned char>(c)] = static_cast<PieceCode>(i);
        }
    }
};
constexpr PieceTable kPieces;

constexpr PieceCode PieceOfLetter(char c) {
    return kPieces.of[static_cast<unsigned char>(c)];
}

// The board that ClrLnrBrd leaves: every square empty, the border cells round it.
constexpr LnrBrdT EmptyBoard() {
    LnrBrdT brd{};
    for (int i = 0; i < static_cast<int>(brd.size()); ++i)
        brd[i] = IsSquare(i) ? PcEmpty : PcOffBrd;
    return brd;
}
constexpr LnrBrdT kEmptyBoard = EmptyBoard();

constexpr int kSquares = 64;

// What a byte means in a placement, in one word: bits 0 to 7 hold the piece code
// of a piece letter (PcEmpty for every other byte); bits 8 to 15 the squares the
// byte stands for when it is no part of a longer run (1 for a piece letter, its
// value for a digit, 0 for every other byte); bit 16 is set for a digit.
struct PlacementTable {
    std::uint32_t of[256] = {};
    constexpr PlacementTable() {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const std::uint32_t piece = PieceOfLetter(c);
            const bool digit = IsDigit(c);
            const std::uint32_t squares =
                digit ? static_cast<std::uint32_t>(c - '0') : (piece != PcEmpty ? 1 : 0);
            of[b] = piece | squares << 8 | static_cast<std::uint32_t>(digit) << 16;
        }
    }
};
constexpr PlacementTable kPlacement;
constexpr PieceCode PieceOf(std::uint32_t e) {
    return static_cast<PieceCode>(e & 0xFF);
}
constexpr std::uint32_t SquaresOf(std::uint32_t e) {
    return e >> 8 & 0xFF;
}
constexpr std::uint32_t IsDigitBit(std::uint32_t e) {
    return e >> 16;
}

constexpr int kPast = kSquares + 1; // any count beyond 64
// Square k in reading order a8, b8 ... h8, a7 ... h1 at k, and room beyond.
using ReadingOrder = std::array<PieceCode, 128>;

// Counts the squares of a placement and puts its pieces on `squares` (filled with
// PcEmpty by the caller). Gives kPast for a count beyond 64. A digit run counts at
// its full value, however many digits it has; a piece letter counts one square;
// every other byte none.
//
// One pass, without a branch per byte on the common path: every byte stores its
// piece code at the count (a digit or another byte stores PcEmpty on a square
// still empty) and moves the count on by the squares it stands for, a digit by its
// own value. Only a digit right after a digit leaves that path: the run is then
// read to its end at its decimal value, in place of the one digit counted alone.
// Once the count passes 127 the stores wrap round and land anywhere: the count is
// then far beyond 64 and the squares are not used.
int ReadRuns(std::string_view placement, ReadingOrder& squares) {
    std::size_t count = 0;
    std::uint32_t lastWasDigit = 0;
    const char* p = placement.data();
    const char* const end = p + placement.size();
    while (p < end) {
        const std::uint32_t e = kPlacement.of[static_cast<unsigned char>(*p)];
        const std::uint32_t digit = IsDigitBit(e);
        if ((digit & lastWasDigit) != 0) [[unlikely]] {
            // A run of two or more digits: its first digit was counted alone.
            std::size_t run = static_cast<std::size_t>(p[-1] - '0');
            count -= run;
            for (; p < end && IsDigit(*p); ++p)
                run = std::min<std::size_t>(10 * run + static_cast<std::size_t>(*p - '0'), kPast);
            count += run;
            lastWasDigit = 0; // the byte at p, if any, is no digit
            continue;
        }
        lastWasDigit = digit;
        squares[count % squares.size()] = PieceOf(e);
        count += SquaresOf(e);
        ++p;
    }
    return count > kSquares ? kPast : static_cast<int>(count);
}

// The squares a placement describes, for a placement that describes exactly 64;
// false for any other.
bool ReadPlacement(std::string_view placement, LnrBrdT& brd) {
    ReadingOrder squares;
    squares.fill(PcEmpty);
    if (ReadRuns(placement, squares) != kSquares) return false;
    for (int k = 0; k < 8; ++k) // rank 8 first
        std::memcpy(brd.data() + RankFirstSqr(7 - k), squares.data() + 8 * k, 8);
    return true;
}

// The settings ClearSettings leaves, made once: copying them is cheaper than
// clearing each time.
const FenPnlState& ClearedSettings() {
    static const FenPnlState cleared = [] {
        FenPnlState s;
        ClearSettings(s);
        return s;
    }();
    return cleared;
}

// A number Str2NonNegInt accepted, written in decimal: its digits without the
// leading zeros ("007" gives "7", "000" gives "0").
std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : digits.substr(first);
}

// A plain loop: the castling field has at most four bytes, too few for memchr.
bool Contains(std::string_view field, char c) {
    for (char f : field)
        if (f == c) return true;
    return false;
}

} // namespace

std::string DelMultiByteChars(std::string_view text) {
    std::string out(text.size(), '\0');
    char* w = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 127) {
            *w++ = *p++;
        } else if (IsLeadByte(b)) {
            p += CharBytesAt(p, end); // the lead byte and the byte after it
        } else {
            ++p;
        }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

std::string IdeoSpaces2Blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (CharBytesAt(text, i) == 2) {
            if (IsIdeoSpaceAt(text, i)) {
                out += ' ';
            } else {
                out.append(text, i, 2);
            }
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string_view FenFieldReader::NextFENFld() {
    while (next_ < record_.size() && record_[next_] == ' ') ++next_;
    if (next_ >= record_.size()) {
        next_ = record_.size() + 1;
        return {};
    }
    const std::size_t blank = record_.find(' ', next_);
    std::string_view field;
    if (blank == std::string_view::npos) {
        field = record_.substr(next_);
        next_ = record_.size() + 1;
    } else {
        field = record_.substr(next_, blank - next_);
        next_ = blank + 1;
    }
    return field;
}

namespace {

// Where the record of ExtractFENRecord lies in a text after TrimLeftBlanks.
struct Located {
    const char* start = nullptr; // nullptr: no "/" survives
    const char* end = nullptr;   // with `filter`, set only when asked for
    bool filter = false;         // dropped bytes stand inside the record or right after it
};

// Finds the record in one pass over the text, without building the filtered copy:
// the record is a part of the text when no byte of 127 or above stands inside it,
// which is the common case. Otherwise it comes from the part of the text from
// `start` to `end` once filtered; `findEnd` false leaves `end` unset then.
Located Locate(std::string_view text, bool findEnd) {
    const char* p = text.data();
    const char* const end = p + text.size();

    // Up to the first surviving "/": where the run of surviving placement
    // characters in front of it starts (nullptr when there is none), and whether
    // dropped bytes stand inside that run.
    const char* runStart = nullptr;
    bool runHasDropped = false;
    const char* slash = nullptr;
    while (p < end) {
        const char c = *p;
        if (IsIdeoSpaceAt(p, end)) {
            runStart = nullptr; // a blank is no placement character
            runHasDropped = false;
            p += 2;
        } else if (static_cast<unsigned char>(c) >= 127) {
            runHasDropped |= runStart != nullptr;
            p += CharBytesAt(p, end); // dropped, with the byte after a lead byte
        } else if (c == '/') {
            slash = p;
            break;
        } else {
            if (!IsPlacementChar(c)) {
                runStart = nullptr;
                runHasDropped = false;
            } else if (runStart == nullptr) {
                runStart = p;
            }
            ++p;
        }
    }
    if (slash == nullptr) return {};
    Located l;
    l.start = runStart ? runStart : slash;

    // From the "/" on, while the bytes may stand in a record: eight bytes a step
    // while all of them may, then byte by byte.
    const char* q = slash;
    while (end - q >= 8 &&
           (IsFenTextChar(q[0]) & IsFenTextChar(q[1]) & IsFenTextChar(q[2]) & IsFenTextChar(q[3]) &
            IsFenTextChar(q[4]) & IsFenTextChar(q[5]) & IsFenTextChar(q[6]) & IsFenTextChar(q[7])))
        q += 8;
    while (q < end && IsFenTextChar(*q)) ++q;
    if (!runHasDropped && (q == end || static_cast<unsigned char>(*q) < 127)) {
        l.end = q;
        return l;
    }
    l.filter = true;
    if (!findEnd) return l;

    // A dropped byte does not end the record, and an ideographic space stands for a
    // blank: on to the first surviving byte that may not stand in a record.
    while (q < end) {
        if (static_cast<unsigned char>(*q) >= 127) {
            q += CharBytesAt(q, end);
        } else if (IsFenTextChar(*q)) {
            ++q;
        } else {
            break;
        }
    }
    l.end = q;
    return l;
}

// The record of ExtractFENRecord: a part of `text`, or built in `scratch` from the
// part of the text it comes from.
std::string_view ExtractFENRecord(std::string_view text, std::string& scratch) {
    const Located l = Locate(TrimLeftBlanks(text), true);
    if (l.start == nullptr) return {};
    const std::string_view part(l.start, static_cast<std::size_t>(l.end - l.start));
    if (!l.filter) return part;
    scratch.resize(part.size());
    scratch.resize(FilterForFEN(part, scratch.data(), [](std::size_t) {}));
    return scratch;
}

} // namespace

std::string ExtractFENRecord(std::string_view text) {
    std::string scratch;
    return std::string(ExtractFENRecord(text, scratch));
}

FenRecordSpot FindFENRecordInPlace(std::string_view text) {
    const Located l = Locate(TrimLeftBlanks(text), false);
    if (l.start == nullptr) return {};
    if (l.filter) return {{}, false};
    return {std::string_view(l.start, static_cast<std::size_t>(l.end - l.start)), true};
}

FenReadResult ReadFEN(std::string_view cp932Text) {
    std::string scratch;
    const std::string_view record = ExtractFENRecord(cp932Text, scratch);
    if (record.empty()) return {}; // no "/" (a record always holds its "/")
    return ReadFENRecord(record);
}

FenReadResult ReadFENRecord(std::string_view record, FenMoreFields* more) {
    FenReadResult r;
    FenFieldReader fields(record);
    // The next field, number `field`; once the record is used up, from `more`.
    auto next = [&fields, more](int field) {
        std::string_view f = fields.NextFENFld();
        if (f.empty() && more != nullptr) {
            const std::string_view rest = more->MoreFields(field);
            if (!rest.empty()) {
                fields = FenFieldReader(rest);
                f = fields.NextFENFld();
            }
        }
        return f;
    };

    // Field 1: placement.
    const std::string_view placement = fields.NextFENFld();
    r.brd = kEmptyBoard;
    if (!ReadPlacement(placement, r.brd)) {
        r.brd = {};
        r.outcome = FenReadResult::Outcome::Not64Squares;
        return r;
    }
    r.outcome = FenReadResult::Outcome::Applied;
    r.pnl = ClearedSettings();
    r.fieldsApplied = 1;

    // Field 2: side to move.
    const std::string_view side = next(2);
    if (side.size() != 1) return r;
    if (side[0] == 'w') SetSideToMove(r.pnl, Side::White);
    if (side[0] == 'b') SetSideToMove(r.pnl, Side::Black);
    r.fieldsApplied = 2;

    // Field 3: castling rights, granted only with king and rook at home.
    const std::string_view cstl = next(3);
    if (cstl.empty() || cstl.size() > 4) return r;
    SetCstlFromHome(r.pnl, r.brd, [cstl](char letter) { return Contains(cstl, letter); });
    r.fieldsApplied = 3;

    // Field 4: en-passant target, taken only with the double-stepped pawn in front.
    const std::string_view ep = next(4);
    if (ep.empty() || ep.size() > 2) return r;
    if (ep != "-") {
        if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6'))
            return r;
        const int sq = SqrName2Index(ep);
        const bool pawnInFront = ep[1] == '3' ? r.brd[SqrInFront(sq, Side::White)] == WtPawn
                                              : r.brd[SqrInFront(sq, Side::Black)] == BkPawn;
        if (pawnInFront) r.pnl.EdEnPssnTgt = std::string(ep);
    }
    r.fieldsApplied = 4;

    // Field 5: half-move clock.
    const std::string_view halfMoveFld = next(5);
    if (Str2NonNegInt(halfMoveFld) < 0) return r;
    r.pnl.EdHalfMove = WithoutLeadingZeros(halfMoveFld);
    r.fieldsApplied = 5;

    // Field 6: move number; 0 and anything that is no number leave "1".
    const std::string_view moveNumFld = next(6);
    if (Str2NonNegInt(moveNumFld) > 0) r.pnl.Ed1stMoveNum = WithoutLeadingZeros(moveNumFld);
    r.fieldsApplied = 6;
    return r;
}

std::string Not64SqrsMessage() {
    return "kivo: \"FEN\"\r\n\r\n" + Sj("不正なFEN(NOT 64 Sqrs)");
}

} // namespace kivo
