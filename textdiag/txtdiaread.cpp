#include "textdiag/txtdiaread.h"

#include "fen/piecelist.h"

#include "bytetext/bytetext.h"
#include "fen/fenfind.h"
#include "textdiag/txtdiacopy.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kivo {

namespace {

std::string_view RTrim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The lines of a text one by one: CR LF, a lone CR and a lone LF end a line;
// trailing blanks are taken off. Nothing is stored, so a text of millions of
// lines costs no list of them.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        const std::size_t n = text_.size();
        if (pos_ >= n) return false;
        std::size_t i = pos_;
        while (i < n && text_[i] != '\r' && text_[i] != '\n') ++i;
        line = RTrim(text_.substr(pos_, i - pos_));
        if (i < n && text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
        pos_ = i + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The last few lines read, oldest first: a ring of a fixed size.
class LineWindow {
public:
    explicit LineWindow(std::size_t capacity) : ring_(capacity) {}
    std::size_t size() const { return count_; }
    const std::string_view& operator[](std::size_t j) const {
        const std::size_t at = head_ + j;
        return ring_[at < ring_.size() ? at : at - ring_.size()];
    }
    void push_back(std::string_view line) {
        const std::size_t at = head_ + count_;
        ring_[at < ring_.size() ? at : at - ring_.size()] = line;
        ++count_;
    }
    void pop_front() {
        head_ = head_ + 1 < ring_.size() ? head_ + 1 : 0;
        --count_;
    }

private:
    std::vector<std::string_view> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// The quotes a line may carry: nothing, and every run of ">" with or without the
// blank after the last one, as far as the line's leading ">" and blanks go; of
// them only those at least `minSize` long, in order of length. `f` is called with
// each until it returns true.
template <class F> bool ForQuoteCandidates(std::string_view line, std::size_t minSize, F&& f) {
    if (minSize == 0 && f(std::string_view())) return true;
    std::size_t run = 0;
    while (run < line.size() && (line[run] == '>' || line[run] == ' ')) ++run;
    for (std::size_t e = std::max<std::size_t>(1, minSize == 0 ? 1 : minSize - 1); e <= run; ++e) {
        if (line[e - 1] != '>') continue;
        if (e >= minSize && f(line.substr(0, e))) return true;
        if (e < run && line[e] == ' ' && e + 1 >= minSize && f(line.substr(0, e + 1))) return true;
    }
    return false;
}

// The line without its quote; false when the line does not carry it. A quoted
// empty line may have lost the blank of its quote.
bool Unquote(std::string_view line, std::string_view quote, std::string_view& out) {
    if (line.substr(0, quote.size()) == quote) {
        out = line.substr(quote.size());
        return true;
    }
    if (line == RTrim(quote)) {
        out = {};
        return true;
    }
    return false;
}

// True when the counts line of the template could be this line: its texts with
// digits where the numbers go.
bool LooksLikeCounts(const TextDiag& td, std::string_view x) {
    auto digits = [&x](std::size_t from) {
        std::size_t i = from;
        while (i < x.size() && IsDigit(x[i])) ++i;
        return i;
    };
    if (x.substr(0, td.BefWhiteNum.size()) != td.BefWhiteNum) return false;
    const std::size_t afterWhite = digits(td.BefWhiteNum.size());
    if (afterWhite == td.BefWhiteNum.size()) return false;
    const std::string mid = td.BetWtBkNum + td.BefBlackNum;
    if (mid.empty()) return digits(afterWhite) == x.size();
    if (x.substr(afterWhite, mid.size()) != mid) return false;
    const std::size_t b = afterWhite + mid.size();
    const std::size_t afterBlack = digits(b);
    return afterBlack > b && afterBlack == x.size();
}

class Reader {
public:
    explicit Reader(const TextDiag& td) : td_(td) {
        const std::size_t lines = td.TxtDiaTmpl.size();
        ok_ = lines > 0;
        for (std::int32_t r : td.RankLine)
            if (r < 1 || static_cast<std::size_t>(r) > lines) ok_ = false;
        if (!ok_) return;
        isRank_.assign(lines, false);
        for (std::int32_t r : td.RankLine) isRank_[static_cast<std::size_t>(r - 1)] = true;
        for (std::size_t j = 0; j < lines; ++j) {
            tmpl_.push_back(RTrim(td.TxtDiaTmpl[j]));
            if (key_ < 0 && !isRank_[j] && !tmpl_[j].empty()) key_ = static_cast<int>(j);
        }
        // The longest line the template can draw from each of its lines: a line of
        // the text longer than that after its quote is none of the diagram's.
        std::size_t longestMan = 0;
        for (int code = 0; code <= 12; ++code)
            longestMan = std::max(longestMan, td.Men[static_cast<std::size_t>(code)].size());
        std::size_t furthestCol = 0;
        for (std::int32_t c : td.FileCol)
            furthestCol = std::max<std::size_t>(furthestCol, c < 1 ? 0 : c);
        for (std::size_t j = 0; j < lines; ++j)
            longest_.push_back(isRank_[j] ? td.TxtDiaTmpl[j].size() + furthestCol + 64 * longestMan
                                          : tmpl_[j].size());
        // Longest piece strings first, so that one that begins with another wins.
        for (int code = 0; code <= 12; ++code)
            if (code != PcEmpty && !td.Men[static_cast<std::size_t>(code)].empty())
                men_.emplace_back(td.Men[static_cast<std::size_t>(code)],
                                  static_cast<PieceCode>(code));
        std::stable_sort(men_.begin(), men_.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
    }

    std::optional<LnrBrdT> Find(std::string_view text) const {
        if (!ok_) return std::nullopt;
        const std::size_t L = tmpl_.size();
        // The lines from the place tried on: the template's lines and the one after.
        LineCursor cursor(text);
        LineWindow lines(L + 1);
        std::string_view line;
        while (lines.size() < L + 1 && cursor.Next(line)) lines.push_back(line);
        while (lines.size() >= L) {
            if (auto brd = FindAt(lines)) return brd;
            lines.pop_front();
            if (cursor.Next(line)) lines.push_back(line);
        }
        return std::nullopt;
    }

private:
    // The diagram whose first line is lines[0], with any quote it may carry.
    std::optional<LnrBrdT> FindAt(const LineWindow& lines) const {
        const std::size_t L = tmpl_.size();
        // A line of the frame is where most places fail, at the cost of a compare.
        if (key_ >= 0 && !lines[key_].ends_with(tmpl_[key_])) return std::nullopt;
        // A quote so short that a line would be longer than the template draws it
        // cannot be the one: only quotes of at least this length are tried, a
        // handful however long the run of ">" before them.
        std::size_t minQuote = 0;
        for (std::size_t j = 0; j < L; ++j)
            if (lines[j].size() > longest_[j])
                minQuote = std::max(minQuote, lines[j].size() - longest_[j]);
        std::optional<LnrBrdT> brd;
        ForQuoteCandidates(lines[0], minQuote, [&](std::string_view quote) {
            brd = TryAt(lines, quote);
            return brd.has_value();
        });
        return brd;
    }

private:
    bool MatchesAt(std::string_view x, std::size_t col, std::string_view s) const {
        // Blanks that ended the line were taken off with the trailing blanks.
        for (std::size_t t = 0; t < s.size(); ++t) {
            const char c = col + t < x.size() ? x[col + t] : ' ';
            if (c != s[t]) return false;
        }
        return true;
    }

    // The diagram whose first line is lines[0], with the quote given.
    std::optional<LnrBrdT> TryAt(const LineWindow& lines, std::string_view quote) const {
        const std::size_t i = 0;
        const std::size_t L = tmpl_.size();
        std::vector<std::string_view> x(L);
        for (std::size_t j = 0; j < L; ++j) {
            if (!Unquote(lines[i + j], quote, x[j])) return std::nullopt;
            if (!isRank_[j] && x[j] != tmpl_[j]) return std::nullopt;
        }
        LnrBrdT brd;
        InitBoard(brd);
        ClearBoard(brd);
        for (int r = 0; r < 8; ++r) {
            const std::string_view line = x[static_cast<std::size_t>(td_.RankLine[r] - 1)];
            for (int f = 0; f < 8; ++f) {
                const std::int32_t c = td_.FileCol[static_cast<std::size_t>(f)];
                const std::size_t col = c < 1 ? 0 : static_cast<std::size_t>(c - 1);
                for (const auto& [s, code] : men_) {
                    if (MatchesAt(line, col, s)) {
                        brd[static_cast<std::size_t>(SqrOf(f, 7 - r))] = code;
                        break;
                    }
                }
            }
        }
        // The diagram is the one the template draws for this board, and nothing else.
        const std::vector<std::string> drawn = MakeTxtDia(td_, brd);
        for (std::size_t j = 0; j < L; ++j)
            if (RTrim(drawn[j]) != x[j]) return std::nullopt;
        // A counts line under it must agree with the board.
        std::string_view after;
        if (i + L < lines.size() && Unquote(lines[i + L], quote, after) &&
            LooksLikeCounts(td_, after)) {
            const PcCounts n = CountPcs(brd);
            const std::string want =
                CountsLine(td_, std::to_string(n.white), std::to_string(n.black));
            if (RTrim(want) != after) return std::nullopt;
        }
        return brd;
    }

    const TextDiag& td_;
    bool ok_ = false;
    std::vector<bool> isRank_;
    std::vector<std::string_view> tmpl_; // the template lines without trailing blanks
    int key_ = -1;                       // a frame line with text, the first one
    std::vector<std::size_t> longest_;   // the longest line the template draws, each line
    std::vector<std::pair<std::string_view, PieceCode>> men_;
};

} // namespace

std::optional<LnrBrdT> ReadTxtDia(const TextDiag& td, std::string_view cp932Text) {
    return Reader(td).Find(cp932Text);
}

PasteResult ReadPaste(const TextDiag& td, std::string_view cp932Text) {
    PasteResult r;
    r.read = ReadFENWide(cp932Text);
    if (r.read.outcome == FenReadResult::Outcome::Applied) return r;
    const std::optional<LnrBrdT> brd = ReadTxtDia(td, cp932Text);
    if (!brd) {
        if (r.read.outcome != FenReadResult::Outcome::Nothing) return r;
        if (std::optional<FenReadResult> list = ReadPieceList(cp932Text)) {
            r.source = PasteSource::PieceList;
            r.read = std::move(*list);
        }
        return r;
    }
    r.source = PasteSource::TxtDia;
    r.read = FenReadResult{};
    r.read.outcome = FenReadResult::Outcome::Applied;
    r.read.brd = *brd;
    InitSettings(r.read.pnl);
    SetCstlFromHome(r.read.pnl, *brd, [](char) { return true; });
    return r;
}

} // namespace kivo
