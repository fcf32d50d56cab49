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

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of a text: runs of bytes between blanks, control characters, commas and
// semicolons (none of which is the second byte of a double-byte character), and the
// ideographic space and commas; a colon ends its word.
std::vector<std::string> Words(std::string_view text) {
    const std::string ideoSpace = Sj("　"), ideoComma = Sj("、"), fullComma = Sj("，"),
                      fullColon = Sj("：");
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 < text.size()) {
            const std::string_view pair = text.substr(i, 2);
            if (pair == ideoSpace || pair == ideoComma || pair == fullComma) {
                flush();
            } else {
                word.append(pair);
                if (pair == fullColon) flush(); // a heading ends at its colon
            }
            i += 2;
            continue;
        }
        if (c <= ' ' || c == ',' || c == ';') {
            flush();
        } else {
            word.push_back(static_cast<char>(c));
            if (c == ':') flush(); // a heading ends at its colon
        }
        ++i;
    }
    flush();
    return words;
}

// A word without a colon (ASCII or full-width) and a full stop at its end.
std::string_view Trimmed(std::string_view w, bool* hadColon = nullptr) {
    const std::string fullColon = Sj("："), fullStop = Sj("。");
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
    const std::string_view w = Trimmed(word);
    const std::string lower = Lower(w);
    if (w == Sj("白") || lower == "white" || lower == "w") return Heading::White;
    if (w == Sj("黒") || lower == "black" || lower == "b") return Heading::Black;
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
    const std::vector<std::string> words = Words(cp932Text);
    const std::string whiteToMove = Sj("白番"), blackToMove = Sj("黒番");
    FenReadResult r;
    InitBoard(r.brd); // the border cells
    ClearBoard(r.brd);
    InitSettings(r.pnl);
    Heading side = Heading::None;
    bool started = false;
    int pieces = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view w = words[i];
        bool colon = false;
        const std::string_view bare = Trimmed(w, &colon);
        // "White to move", "Black to move"
        const Heading h = HeadingOf(w);
        if (h != Heading::None && !colon && i + 2 < words.size() && Lower(words[i + 1]) == "to" &&
            Lower(Trimmed(words[i + 2])) == "move") {
            if (!started) continue;
            SetSideToMove(r.pnl, h == Heading::White ? Side::White : Side::Black);
            i += 2;
            continue;
        }
        if (bare == whiteToMove || bare == blackToMove) {
            if (!started) continue;
            SetSideToMove(r.pnl, bare == whiteToMove ? Side::White : Side::Black);
            continue;
        }
        // A heading needs its colon, except 白 and 黒 themselves once the list began.
        if (h != Heading::None && (colon || (started && (bare == Sj("白") || bare == Sj("黒"))))) {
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
