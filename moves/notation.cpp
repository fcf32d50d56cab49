#include "moves/notation.h"

#include "bytetext/bytetext.h"
#include "moves/jtext.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace kivo {
namespace {

constexpr char SanLetters[] = "PNBRQK";

std::string SqName(int sq) {
    return {static_cast<char>('a' + (sq & 7)), static_cast<char>('1' + (sq >> 3))};
}

std::string SanBody(const MoveList& legal, ChessMove m) {
    if (m.flags & MvCastle) return (m.to & 7) == 6 ? "O-O" : "O-O-O";
    std::string s;
    const bool capture = (m.flags & MvCapture) != 0;
    if (m.kind == PcKind::Pawn) {
        if (capture) {
            s += static_cast<char>('a' + (m.from & 7));
            s += 'x';
        }
        s += SqName(m.to);
        if (m.promo != PcKind::None) {
            s += '=';
            s += SanLetters[static_cast<int>(m.promo)];
        }
        return s;
    }
    s += SanLetters[static_cast<int>(m.kind)];
    // The other pieces of the kind that may go to the same square.
    bool others = false, sameFile = false, sameRank = false;
    for (const ChessMove& o : legal) {
        if (o.kind != m.kind || o.to != m.to || o.from == m.from) continue;
        others = true;
        sameFile |= (o.from & 7) == (m.from & 7);
        sameRank |= (o.from >> 3) == (m.from >> 3);
    }
    if (others) {
        if (!sameFile)
            s += static_cast<char>('a' + (m.from & 7));
        else if (!sameRank)
            s += static_cast<char>('1' + (m.from >> 3));
        else
            s += SqName(m.from);
    }
    if (capture) s += 'x';
    s += SqName(m.to);
    return s;
}

std::string CheckSuffix(const ChessPos& p, ChessMove m) {
    const ChessPos q = AfterMove(p, m);
    if (!InCheck(q)) return {};
    return CountLegalMoves(q) == 0 ? "#" : "+";
}

std::string San(const ChessPos& p, const MoveList& legal, ChessMove m) {
    return SanBody(legal, m) + CheckSuffix(p, m);
}

// ---- The reader ----

// The text in plain ASCII: full-width letters, digits and signs, "×" and "…"
// become their ASCII forms. Nothing for any other double-byte character or a
// byte above 0x7E.
std::optional<std::string> ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const std::size_t n = CharBytesAt(text, i);
        if (n == 1) {
            if (b0 >= 0x7F) return std::nullopt;
            out += static_cast<char>(b0 < 0x20 ? ' ' : b0);
            ++i;
            continue;
        }
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        i += 2;
        if (b0 == 0x82) {
            if (b1 >= 0x4F && b1 <= 0x58)
                out += static_cast<char>('0' + (b1 - 0x4F));
            else if (b1 >= 0x60 && b1 <= 0x79)
                out += static_cast<char>('A' + (b1 - 0x60));
            else if (b1 >= 0x81 && b1 <= 0x9A)
                out += static_cast<char>('a' + (b1 - 0x81));
            else
                return std::nullopt;
            continue;
        }
        if (b0 != 0x81) return std::nullopt;
        switch (b1) {
        case 0x40:
            out += ' ';
            break; // ideographic space
        case 0x44:
            out += '.';
            break; // ．
        case 0x46:
            out += ':';
            break; // ：
        case 0x48:
            out += '?';
            break; // ？
        case 0x49:
            out += '!';
            break; // ！
        case 0x5B: // ー, as an IME writes a hyphen
        case 0x5D: // ‐
        case 0x7C:
            out += '-';
            break; // －
        case 0x5E:
            out += '/';
            break; // ／
        case 0x63:
            out += "...";
            break; // …
        case 0x69:
            out += '(';
            break; // （
        case 0x6A:
            out += ')';
            break; // ）
        case 0x7B:
            out += '+';
            break; // ＋
        case 0x7E:
            out += 'x';
            break; // ×
        case 0x81:
            out += '=';
            break; // ＝
        case 0x94:
            out += '#';
            break; // ＃
        default:
            return std::nullopt;
        }
    }
    return out;
}

bool IsFile(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRank(char c) {
    return c >= '1' && c <= '8';
}

std::optional<PcKind> PieceOfLetter(char c) {
    switch (c) {
    case 'P':
    case 'p':
        return PcKind::Pawn;
    case 'N':
    case 'n':
        return PcKind::Knight;
    case 'B':
    case 'b':
        return PcKind::Bishop;
    case 'R':
    case 'r':
        return PcKind::Rook;
    case 'Q':
    case 'q':
        return PcKind::Queen;
    case 'K':
    case 'k':
        return PcKind::King;
    default:
        return std::nullopt;
    }
}

// What the text says of the move; -1 and PcKind::None leave a part open.
struct Pattern {
    PcKind kind = PcKind::None;
    int fromFile = -1, fromRank = -1, to = -1;
    bool promoGiven = false;
    PcKind promo = PcKind::None;

    bool Fits(ChessMove m) const {
        return m.to == to && (kind == PcKind::None || m.kind == kind) &&
               (fromFile < 0 || (m.from & 7) == fromFile) &&
               (fromRank < 0 || (m.from >> 3) == fromRank) && (!promoGiven || m.promo == promo);
    }
};

// The part before the destination: an optional piece letter (when withPiece),
// then an optional file and an optional rank.
std::optional<Pattern> ReadPrefix(std::string_view pre, bool withPiece, Pattern pat) {
    std::size_t i = 0;
    if (withPiece) {
        const auto k = PieceOfLetter(pre[0]);
        if (!k) return std::nullopt;
        pat.kind = *k;
        i = 1;
    }
    if (i < pre.size() && IsFile(pre[i])) pat.fromFile = pre[i++] - 'a';
    if (i < pre.size() && IsRank(pre[i])) pat.fromRank = pre[i++] - '1';
    if (i != pre.size()) return std::nullopt;
    // Without a letter it is a pawn's move, unless the whole square says where
    // the piece stands (long algebraic and UCI name no piece).
    if (!withPiece && (pat.fromFile < 0 || pat.fromRank < 0)) pat.kind = PcKind::Pawn;
    return pat;
}

std::string Join(const ChessPos& p, const MoveList& legal, const MoveList& moves) {
    std::string s;
    for (const ChessMove& m : moves) {
        if (!s.empty()) s += ", ";
        s += San(p, legal, m);
    }
    return s;
}

void AddUnique(MoveList& list, ChessMove m) {
    for (const ChessMove& o : list)
        if (o == m) return;
    list.moves[static_cast<std::size_t>(list.size++)] = m;
}

void Trim(std::string& t) {
    std::size_t b = 0, e = t.size();
    while (b < e && t[b] == ' ') ++b;
    while (e > b && t[e - 1] == ' ') --e;
    t = t.substr(b, e - b);
}

bool EndsWith(const std::string& t, std::string_view tail) {
    return t.size() >= tail.size() && std::string_view(t).substr(t.size() - tail.size()) == tail;
}

// Strips a move number with its dots, "...", and the trailing marks "+", "#",
// "!", "?" and "e.p.".
void StripAround(std::string& t) {
    Trim(t);
    std::size_t i = 0;
    while (i < t.size() && IsDigit(t[i])) ++i;
    std::size_t j = i;
    while (j < t.size() && t[j] == ' ') ++j;
    if (j < t.size() && t[j] == '.') {
        while (j < t.size() && (t[j] == '.' || t[j] == ' ')) ++j;
        t.erase(0, j);
    }
    for (bool again = true; again;) {
        again = false;
        while (!t.empty() && (t.back() == '+' || t.back() == '#' || t.back() == '!' ||
                              t.back() == '?' || t.back() == ' ')) {
            t.pop_back();
            again = true;
        }
        if (EndsWith(t, "e.p.")) {
            t.resize(t.size() - 4);
            again = true;
        }
    }
    Trim(t);
}

MoveReadResult Fail(std::string message) {
    MoveReadResult r;
    r.message = std::move(message);
    return r;
}

std::string NoMovesReason(const ChessPos& p) {
    const int wk = std::popcount(p.pcs[0][static_cast<int>(PcKind::King)]);
    const int bk = std::popcount(p.pcs[1][static_cast<int>(PcKind::King)]);
    if (wk == 0) return jtext::NoWhiteKing;
    if (wk > 1) return jtext::TwoWhiteKings;
    if (bk == 0) return jtext::NoBlackKing;
    if (bk > 1) return jtext::TwoBlackKings;
    return std::string(jtext::NoLegalMoves) + ": " +
           (InCheck(p) ? jtext::Checkmate : jtext::Stalemate);
}

MoveReadResult ReadAscii(const ChessPos& p, std::string t, bool mailForm);

} // namespace

std::string MoveToSan(const ChessPos& p, ChessMove m) {
    MoveList legal;
    GenLegalMoves(p, legal);
    return San(p, legal, m);
}

std::string MoveToIccf(ChessMove m) {
    std::string s{static_cast<char>('1' + (m.from & 7)), static_cast<char>('1' + (m.from >> 3)),
                  static_cast<char>('1' + (m.to & 7)), static_cast<char>('1' + (m.to >> 3))};
    switch (m.promo) {
    case PcKind::Queen:
        s += '1';
        break;
    case PcKind::Rook:
        s += '2';
        break;
    case PcKind::Bishop:
        s += '3';
        break;
    case PcKind::Knight:
        s += '4';
        break;
    default:
        break;
    }
    return s;
}

std::string MailForm(const ChessPos& p, std::string_view moveNumText, ChessMove m) {
    std::string s;
    if (Str2NonNegInt(moveNumText) >= 0) {
        s += moveNumText;
        s += p.stm == 0 ? ". " : "... ";
    }
    return s + MoveToSan(p, m) + " (" + MoveToIccf(m) + ")";
}

MoveReadResult ReadMove(const ChessPos& p, std::string_view cp932Text) {
    if (cp932Text.size() > MoveTextMaxLen) return Fail(jtext::TooLong);
    const std::optional<std::string> ascii = ToAscii(cp932Text);
    if (!ascii) return Fail(jtext::Unreadable);
    return ReadAscii(p, *ascii, true);
}

namespace {

// The move in ASCII text. mailForm: the text may be a whole mail form, SAN with
// the ICCF form in brackets ("23... Rxe4 (5854)"), whose two halves must agree.
MoveReadResult ReadAscii(const ChessPos& p, std::string t, bool mailForm) {
    if (mailForm) {
        std::string tail = t;
        Trim(tail);
        const std::size_t open = tail.rfind('(');
        if (open != std::string::npos && open > 0 && tail.back() == ')' &&
            tail.size() - open >= 6 && tail.size() - open <= 7 &&
            std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(open) + 1, tail.end() - 1,
                        IsDigit)) {
            const MoveReadResult san = ReadAscii(p, tail.substr(0, open), false);
            if (!san.ok) return san;
            const MoveReadResult iccf =
                ReadAscii(p, tail.substr(open + 1, tail.size() - open - 2), false);
            if (!iccf.ok || iccf.move == san.move) return iccf.ok ? san : iccf;
            MoveList both;
            both.moves[0] = san.move;
            both.moves[1] = iccf.move;
            both.size = 2;
            MoveList legal;
            GenLegalMoves(p, legal);
            return Fail(std::string(jtext::Ambiguous) + ": " + Join(p, legal, both));
        }
    }
    StripAround(t);
    if (t.empty()) return Fail(jtext::Empty);
    // A capital made by a mail program or a phone at the start: "Exd5", "E4". B
    // stays the bishop.
    if (t[0] >= 'A' && t[0] <= 'H' && t[0] != 'B') t[0] = static_cast<char>(t[0] - 'A' + 'a');

    MoveList legal;
    GenLegalMoves(p, legal);
    if (legal.size == 0) return Fail(NoMovesReason(p));

    MoveList found;
    auto pick = [&](const Pattern& pat) {
        for (const ChessMove& m : legal)
            if (pat.Fits(m)) AddUnique(found, m);
    };
    int target = -1; // the destination, for the candidates of an illegal move

    // Castling, with letter O, digit zero or lower-case o.
    std::string up = t;
    for (char& c : up)
        if (c == '0' || c == 'o') c = 'O';
    if (up == "O-O" || up == "O-O-O") {
        const int to = (p.stm == 0 ? 0 : 56) + (up == "O-O" ? 6 : 2);
        for (const ChessMove& m : legal)
            if ((m.flags & MvCastle) && m.to == to) AddUnique(found, m);
        if (found.size == 0) return Fail(jtext::Illegal);
        return {true, found.moves[0], {}};
    }

    bool allDigits = true;
    for (char c : t) allDigits &= IsDigit(c);
    if (allDigits) {
        // ICCF numeric: from, to, and the promotion's digit.
        if (t.size() != 4 && t.size() != 5) return Fail(jtext::Unreadable);
        for (std::size_t i = 0; i < 4; ++i)
            if (t[i] < '1' || t[i] > '8') return Fail(jtext::Unreadable);
        Pattern pat;
        pat.fromFile = t[0] - '1';
        pat.fromRank = t[1] - '1';
        pat.to = (t[2] - '1') + 8 * (t[3] - '1');
        if (t.size() == 5) {
            constexpr PcKind Promos[] = {PcKind::Queen, PcKind::Rook, PcKind::Bishop,
                                         PcKind::Knight};
            if (t[4] < '1' || t[4] > '4') return Fail(jtext::Unreadable);
            pat.promoGiven = true;
            pat.promo = Promos[t[4] - '1'];
        }
        pick(pat);
        target = pat.to;
    } else {
        Pattern pat;
        // The promotion piece: "=Q", "/Q", "(Q)", or a letter right after the
        // destination ("e8Q", "e7e8q").
        std::optional<PcKind> promo;
        if (t.size() >= 3 && t.back() == ')' && t[t.size() - 3] == '(') {
            promo = PieceOfLetter(t[t.size() - 2]);
            if (!promo) return Fail(jtext::Unreadable);
            t.resize(t.size() - 3);
        } else if (t.size() >= 2 && (t[t.size() - 2] == '=' || t[t.size() - 2] == '/')) {
            promo = PieceOfLetter(t.back());
            if (!promo) return Fail(jtext::Unreadable);
            t.resize(t.size() - 2);
        } else if (t.size() >= 3 && IsRank(t[t.size() - 2]) && IsFile(t[t.size() - 3]) &&
                   PieceOfLetter(t.back())) {
            promo = PieceOfLetter(t.back());
            t.pop_back();
        }
        if (promo) {
            if (*promo == PcKind::Pawn || *promo == PcKind::King) return Fail(jtext::Unreadable);
            pat.promoGiven = true;
            pat.promo = *promo;
        }
        if (t.size() < 2 || !IsFile(t[t.size() - 2]) || !IsRank(t.back()))
            return Fail(jtext::Unreadable);
        pat.to = (t[t.size() - 2] - 'a') + 8 * (t.back() - '1');
        target = pat.to;
        t.resize(t.size() - 2);
        if (!t.empty() &&
            (t.back() == 'x' || t.back() == 'X' || t.back() == ':' || t.back() == '-'))
            t.pop_back();
        bool readable = false;
        // No piece letter, or a lower-case "b": a file, as SAN has it ("bxc3" is
        // the pawn's move even where a bishop could take too).
        if (t.empty() || !PieceOfLetter(t[0]) || t[0] == 'b') {
            if (const auto noPiece = ReadPrefix(t, false, pat)) {
                readable = true;
                pick(*noPiece);
            }
        }
        // A piece letter; a lower-case "b" is the bishop when no pawn can make the
        // move. A full square before the destination is where the piece stands
        // ("b1d2"), not a bishop on rank 1.
        const bool fromSquare = t.size() == 2 && IsFile(t[0]) && IsRank(t[1]);
        if (found.size == 0 && !t.empty() && PieceOfLetter(t[0]) && !fromSquare) {
            if (const auto withPiece = ReadPrefix(t, true, pat)) {
                readable = true;
                pick(*withPiece);
            }
        }
        if (!readable) return Fail(jtext::Unreadable);
    }

    if (found.size == 1) return {true, found.moves[0], {}};
    if (found.size > 1) return Fail(std::string(jtext::Ambiguous) + ": " + Join(p, legal, found));
    // Illegal: the legal moves to the same square, if any, are what was meant.
    MoveList near;
    for (const ChessMove& m : legal)
        if (m.to == target) AddUnique(near, m);
    if (near.size == 0) return Fail(jtext::Illegal);
    return Fail(std::string(jtext::Illegal) + ": " + Join(p, legal, near));
}

} // namespace

} // namespace kivo
