#include "fen/piecelist.h"

#include "bytetext/cp932.h"

#include <array>
#include <cctype>
#include <vector>

namespace kivo {

namespace {

// The kinds in the list's order, white codes: king, queen, rook, bishop, knight, pawn.
constexpr std::array<PieceCode, 6> KindOrder = {WtKing,   WtQueen,  WtRook,
                                                WtBishop, WtKnight, WtPawn};

// True when w is `lower` in any case (lower is written in lower case).
bool IsWordCi(std::string_view w, std::string_view lower) {
    if (w.size() != lower.size()) return false;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(w[i])) != lower[i]) return false;
    return true;
}

// The words of a text, read one after another as views into it (so that a text of
// any size is read without a copy): runs of bytes between blanks, control
// characters, commas and semicolons (none of which is the second byte of a
// double-byte character), the ideographic space and commas; a colon ends its word.
// Peek looks up to two words beyond the current one.
class WordCursor {
public:
    explicit WordCursor(std::string_view text) : text_(text) {}
    // The word `ahead` words after the current one (0: the current one); empty past
    // the last word.
    std::string_view Peek(std::size_t ahead) {
        while (count_ <= ahead) {
            std::string_view w;
            if (!Read(w)) return {};
            ahead_[count_++] = w;
        }
        return ahead_[ahead];
    }
    // Goes n words on.
    void Skip(std::size_t n) {
        Peek(n - 1);
        const std::size_t gone = n < count_ ? n : count_;
        for (std::size_t i = gone; i < count_; ++i) ahead_[i - gone] = ahead_[i];
        count_ -= gone;
    }

private:
    // The double-byte characters that part words, and the full-width colon.
    struct Marks {
        std::string ideoSpace = Sj("　"), ideoComma = Sj("、"), fullComma = Sj("，"),
                    fullColon = Sj("：");
    };
    static const Marks& Cp932Marks() {
        static const Marks marks;
        return marks;
    }
    // The length of the character at i: 2 for a double-byte character.
    std::size_t CharAt(std::size_t i) const {
        const unsigned char c = static_cast<unsigned char>(text_[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        return lead && i + 1 < text_.size() ? 2 : 1;
    }
    bool IsSeparator(std::size_t i, std::size_t n) const {
        if (n == 2) {
            const std::string_view pair = text_.substr(i, 2);
            const Marks& m = Cp932Marks();
            return pair == m.ideoSpace || pair == m.ideoComma || pair == m.fullComma;
        }
        const unsigned char c = static_cast<unsigned char>(text_[i]);
        return c <= ' ' || c == ',' || c == ';';
    }
    bool Read(std::string_view& w) {
        while (pos_ < text_.size() && IsSeparator(pos_, CharAt(pos_))) pos_ += CharAt(pos_);
        if (pos_ >= text_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const std::size_t n = CharAt(pos_);
            if (IsSeparator(pos_, n)) break;
            const bool colon =
                n == 2 ? text_.substr(pos_, 2) == Cp932Marks().fullColon : text_[pos_] == ':';
            pos_ += n;
            if (colon) break; // a heading ends at its colon
        }
        w = text_.substr(start, pos_ - start);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string_view ahead_[3];
    std::size_t count_ = 0;
};

// A word without a colon (ASCII or full-width) and a full stop at its end.
std::string_view Trimmed(std::string_view w, bool* hadColon = nullptr) {
    static const std::string fullColon = Sj("："), fullStop = Sj("。");
    bool colon = false;
    for (bool again = true; again && !w.empty();) {
        again = false;
        if (w.back() == ':') {
            w.remove_suffix(1);
            colon = again = true;
        } else if (w.back() == '.') {
            w.remove_suffix(1);
            again = true;
        } else if (w.size() >= 2 && (w.substr(w.size() - 2) == fullColon)) {
            w.remove_suffix(2);
            colon = again = true;
        } else if (w.size() >= 2 && w.substr(w.size() - 2) == fullStop) {
            w.remove_suffix(2);
            again = true;
        }
    }
    if (hadColon) *hadColon = colon;
    return w;
}

enum class Heading { None, White, Black };

Heading HeadingOf(std::string_view word) {
    static const std::string white = Sj("白"), black = Sj("黒");
    const std::string_view w = Trimmed(word);
    if (w == white || IsWordCi(w, "white") || IsWordCi(w, "w")) return Heading::White;
    if (w == black || IsWordCi(w, "black") || IsWordCi(w, "b")) return Heading::Black;
    return Heading::None;
}

// A piece of a side: an optional kind letter and a square ("Kg1", "Pa2", "a2").
std::optional<std::pair<PieceCode, int>> PieceOf(std::string_view word, bool white) {
    const std::string_view w = Trimmed(word);
    PieceCode kind = WtPawn;
    std::string_view sq = w;
    if (w.size() == 3) {
        const std::size_t k = std::string_view("KQRBNP").find(w[0]);
        if (k == std::string_view::npos) return std::nullopt;
        kind = KindOrder[k];
        sq = w.substr(1);
    }
    if (sq.size() != 2 || sq[0] < 'a' || sq[0] > 'h' || sq[1] < '1' || sq[1] > '8')
        return std::nullopt;
    return std::pair{white ? kind : ChgPcColor(kind), SqrOfName(sq[0], sq[1])};
}

} // namespace

std::string WritePieceList(const LnrBrdT& brd, const FenPnlState& pnl) {
    std::string out;
    for (const bool white : {true, false}) {
        out += Sj(white ? "白:" : " 黒:");
        for (const PieceCode kind : KindOrder) {
            const PieceCode pc = white ? kind : ChgPcColor(kind);
            for (int file = 0; file < 8; ++file)
                for (int rank = 0; rank < 8; ++rank) {
                    const int sq = SqrOf(file, rank);
                    if (brd[sq] != pc) continue;
                    out += ' ';
                    out += PcLetters[kind];
                    out += Index2SqrName(sq);
                }
        }
    }
    if (pnl.RBtnWtToMove) out += Sj(" 白番");
    if (pnl.RBtnBkToMove) out += Sj(" 黒番");
    return out;
}

std::optional<FenReadResult> ReadPieceList(std::string_view cp932Text) {
    WordCursor words(cp932Text);
    static const std::string whiteToMove = Sj("白番"), blackToMove = Sj("黒番"), white = Sj("白"),
                             black = Sj("黒");
    FenReadResult r;
    InitBoard(r.brd); // the border cells
    ClearBoard(r.brd);
    InitSettings(r.pnl);
    Heading side = Heading::None;
    bool started = false;
    int pieces = 0;
    for (; !words.Peek(0).empty(); words.Skip(1)) {
        const std::string_view w = words.Peek(0);
        bool colon = false;
        const std::string_view bare = Trimmed(w, &colon);
        // "White to move", "Black to move"
        const Heading h = HeadingOf(w);
        if (h != Heading::None && !colon && IsWordCi(words.Peek(1), "to") &&
            IsWordCi(Trimmed(words.Peek(2)), "move")) {
            if (!started) continue;
            SetSideToMove(r.pnl, h == Heading::White ? Side::White : Side::Black);
            words.Skip(2);
            continue;
        }
        if (bare == whiteToMove || bare == blackToMove) {
            if (!started) continue;
            SetSideToMove(r.pnl, bare == whiteToMove ? Side::White : Side::Black);
            continue;
        }
        // A heading needs its colon, except 白 and 黒 themselves once the list began.
        if (h != Heading::None && (colon || (started && (bare == white || bare == black)))) {
            side = h;
            started = true;
            continue;
        }
        if (!started) continue;
        if (bare == "-") continue; // a side with no pieces
        const auto piece = PieceOf(w, side == Heading::White);
        if (!piece) break; // the list ends at the first other word
        r.brd[piece->second] = piece->first;
        ++pieces;
    }
    if (pieces == 0) return std::nullopt;
    r.outcome = FenReadResult::Outcome::Applied;
    r.pnl.ChBoxCstlWtK = CstlHomeOk(r.brd, CstlRight::WtK);
    r.pnl.ChBoxCstlWtQ = CstlHomeOk(r.brd, CstlRight::WtQ);
    r.pnl.ChBoxCstlBkK = CstlHomeOk(r.brd, CstlRight::BkK);
    r.pnl.ChBoxCstlBkQ = CstlHomeOk(r.brd, CstlRight::BkQ);
    return r;
}

} // namespace kivo
