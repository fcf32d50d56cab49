#include "fen/fenreader.h"

#include "platform/cp932.h"

#include <limits>

namespace kivo {

namespace {

constexpr std::int32_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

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

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The piece code of a FEN piece letter, or PcEmpty for any other byte.
PieceCode PieceOfLetter(char c) {
    if (c == ' ' || c == '?') return PcEmpty;
    const std::size_t i = PcLetters.find(c);
    return i == std::string_view::npos ? PcEmpty : static_cast<PieceCode>(i);
}

std::int32_t NegPosition(std::size_t pos) {
    return pos > static_cast<std::size_t>(kMaxInt32) ? -kMaxInt32 : -static_cast<std::int32_t>(pos);
}

// The square of the k-th square (from 0) in reading order a8, b8 ... h8, a7 ... h1.
constexpr int ReadingOrderSquare(int k) {
    return 21 + (k % 8) + 10 * (7 - k / 8);
}

constexpr int kSquares = 64;

// Counts the squares a placement describes: a digit run stands for that many
// empty squares, a piece letter for one square, every other byte for none. Runs
// count at their full value; since the total only grows, the count stops as soon
// as it, or the run being read, passes 64.
bool Describes64Squares(std::string_view placement) {
    int run = 0;
    int total = 0;
    for (char c : placement) {
        if (IsDigit(c)) {
            run = 10 * run + (c - '0');
            if (run > kSquares || total + run > kSquares) return false;
            continue;
        }
        total += run;
        run = 0;
        if (PieceOfLetter(c) != PcEmpty) {
            if (++total > kSquares) return false;
        }
    }
    return total + run == kSquares;
}

// Fills a cleared board from a placement that describes exactly 64 squares.
void FillBoard(LnrBrdT& brd, std::string_view placement) {
    int run = 0;
    int k = 0;
    for (char c : placement) {
        if (IsDigit(c)) {
            run = 10 * run + (c - '0');
            continue;
        }
        k += run;
        run = 0;
        const PieceCode pc = PieceOfLetter(c);
        if (pc != PcEmpty && k < kSquares) brd[ReadingOrderSquare(k++)] = pc;
    }
}

bool Contains(std::string_view field, char c) {
    return field.find(c) != std::string_view::npos;
}

} // namespace

std::string_view TrimLeftBlanks(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b <= 32) {
            ++i;
        } else if (b == 0x81 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) == 0x40) {
            i += 2;
        } else {
            break;
        }
    }
    return text.substr(i);
}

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
            p += (end - p >= 2) ? 2 : 1; // the lead byte and the byte after it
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
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(b) && i + 1 < n) {
            if (b == 0x81 && text[i + 1] == '\x40') {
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

std::int32_t Str2NonNegInt(std::string_view text) {
    if (text.empty()) return -1;
    std::int64_t value = 0;
    std::size_t overflowAt = 0; // position (from 1) of the digit that passed the limit
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsDigit(c)) return NegPosition(i + 1);
        if (overflowAt == 0) {
            value = 10 * value + (c - '0');
            if (value > kMaxInt32) overflowAt = i + 1;
        }
    }
    if (overflowAt != 0) return NegPosition(overflowAt);
    return static_cast<std::int32_t>(value);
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

std::string_view FindFENRecord(std::string_view source) {
    const std::size_t slash = source.find('/');
    if (slash == std::string_view::npos) return {};
    std::size_t start = slash;
    while (start > 0 && IsPlacementChar(source[start - 1])) --start;
    std::size_t end = slash;
    while (end < source.size() && IsFenTextChar(source[end])) ++end;
    return source.substr(start, end - start);
}

std::string ExtractFENRecord(std::string_view text) {
    text = TrimLeftBlanks(text);
    const char* p = text.data();
    const char* const end = p + text.size();
    // The byte after a double-byte character's lead byte, or after any other byte
    // that DelMultiByteChars drops.
    auto skipDropped = [end](const char* q) {
        const auto b = static_cast<unsigned char>(*q);
        return q + ((IsLeadByte(b) && end - q >= 2) ? 2 : 1);
    };
    // An ideographic space, which stands for a blank.
    auto isIdeoSpace = [end](const char* q) {
        return static_cast<unsigned char>(q[0]) == 0x81 && end - q >= 2 && q[1] == '\x40';
    };

    // Up to the first surviving "/": where the run of surviving placement
    // characters in front of it starts (nullptr when there is none).
    const char* runStart = nullptr;
    const char* slash = nullptr;
    while (p < end) {
        const char c = *p;
        if (isIdeoSpace(p)) {
            runStart = nullptr; // a blank is no placement character
            p += 2;
        } else if (static_cast<unsigned char>(c) >= 127) {
            p = skipDropped(p);
        } else if (c == '/') {
            slash = p;
            break;
        } else {
            if (!IsPlacementChar(c)) {
                runStart = nullptr;
            } else if (runStart == nullptr) {
                runStart = p;
            }
            ++p;
        }
    }
    if (slash == nullptr) return {};

    std::string record;
    // The run holds only placement characters and dropped bytes.
    for (const char* q = runStart ? runStart : slash; q < slash;) {
        if (static_cast<unsigned char>(*q) >= 127) {
            q = skipDropped(q);
        } else {
            record += *q++;
        }
    }
    // From the "/" on, while the surviving bytes may stand in a record.
    for (p = slash; p < end;) {
        const char c = *p;
        if (isIdeoSpace(p)) {
            record += ' ';
            p += 2;
        } else if (static_cast<unsigned char>(c) >= 127) {
            p = skipDropped(p);
        } else if (IsFenTextChar(c)) {
            record += c;
            ++p;
        } else {
            break;
        }
    }
    return record;
}

FenReadResult ReadFEN(std::string_view cp932Text) {
    const std::string record = ExtractFENRecord(cp932Text);
    if (record.empty()) return {}; // no "/" (a record always holds its "/")
    return ReadFENRecord(record);
}

FenReadResult ReadFENRecord(std::string_view record) {
    FenReadResult r;
    FenFieldReader fields(record);

    // Field 1: placement.
    const std::string_view placement = fields.NextFENFld();
    if (!Describes64Squares(placement)) {
        r.outcome = FenReadResult::Outcome::Not64Squares;
        return r;
    }
    r.outcome = FenReadResult::Outcome::Applied;
    InitBoard(r.brd); // the border cells
    ClearBoard(r.brd);
    ClearSettings(r.pnl);
    FillBoard(r.brd, placement);
    r.fieldsApplied = 1;

    // Field 2: side to move.
    const std::string_view side = fields.NextFENFld();
    if (side.size() != 1) return r;
    if (side[0] == 'w') SetSideToMove(r.pnl, Side::White);
    if (side[0] == 'b') SetSideToMove(r.pnl, Side::Black);
    r.fieldsApplied = 2;

    // Field 3: castling rights, granted only with king and rook at home.
    const std::string_view cstl = fields.NextFENFld();
    if (cstl.empty() || cstl.size() > 4) return r;
    r.pnl.ChBoxCstlBkQ = Contains(cstl, 'q') && CstlHomeOk(r.brd, CstlRight::BkQ);
    r.pnl.ChBoxCstlBkK = Contains(cstl, 'k') && CstlHomeOk(r.brd, CstlRight::BkK);
    r.pnl.ChBoxCstlWtQ = Contains(cstl, 'Q') && CstlHomeOk(r.brd, CstlRight::WtQ);
    r.pnl.ChBoxCstlWtK = Contains(cstl, 'K') && CstlHomeOk(r.brd, CstlRight::WtK);
    r.fieldsApplied = 3;

    // Field 4: en-passant target, taken only with the double-stepped pawn in front.
    const std::string_view ep = fields.NextFENFld();
    if (ep.empty() || ep.size() > 2) return r;
    if (ep != "-") {
        if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6'))
            return r;
        const int sq = SqrName2Index(ep);
        const bool pawnInFront = ep[1] == '3' ? r.brd[sq + 10] == WtPawn : r.brd[sq - 10] == BkPawn;
        if (pawnInFront) r.pnl.EdEnPssnTgt = std::string(ep);
    }
    r.fieldsApplied = 4;

    // Field 5: half-move clock.
    const std::int32_t halfMove = Str2NonNegInt(fields.NextFENFld());
    if (halfMove < 0) return r;
    r.pnl.EdHalfMove = std::to_string(halfMove);
    r.fieldsApplied = 5;

    // Field 6: move number; 0 and anything that is no number leave "1".
    const std::int32_t moveNum = Str2NonNegInt(fields.NextFENFld());
    if (moveNum > 0) r.pnl.Ed1stMoveNum = std::to_string(moveNum);
    r.fieldsApplied = 6;
    return r;
}

std::string Not64SqrsMessage() {
    return "kivo: \"FEN\"\r\n\r\n" + Sj("不正なFEN(NOT 64 Sqrs)");
}

} // namespace kivo
