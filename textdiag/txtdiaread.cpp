#include "textdiag/txtdiaread.h"

#include "fen/piecelist.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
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
template <class T> class Ring {
public:
    explicit Ring(std::size_t capacity) : ring_(capacity) {}
    std::size_t size() const { return count_; }
    const T& operator[](std::size_t j) const {
        const std::size_t at = head_ + j;
        return ring_[at < ring_.size() ? at : at - ring_.size()];
    }
    void push_back(const T& line) {
        const std::size_t at = head_ + count_;
        ring_[at < ring_.size() ? at : at - ring_.size()] = line;
        ++count_;
    }
    void pop_front() {
        head_ = head_ + 1 < ring_.size() ? head_ + 1 : 0;
        --count_;
    }

private:
    std::vector<T> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};
using LineWindow = Ring<std::string_view>;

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
// digits where the numbers go. // `befWhite` is the text before White's count, `mid` the text
// between the counts.
bool LooksLikeCounts(std::string_view befWhite, std::string_view mid, std::string_view x) {
    auto digits = [&x](std::size_t from) {
        std::size_t i = from;
        while (i < x.size() && IsDigit(x[i])) ++i;
        return i;
    };
    if (x.substr(0, befWhite.size()) != befWhite) return false;
    const std::size_t afterWhite = digits(befWhite.size());
    if (afterWhite == befWhite.size()) return false;
    if (mid.empty()) return digits(afterWhite) == x.size();
    if (x.substr(afterWhite, mid.size()) != mid) return false;
    const std::size_t b = afterWhite + mid.size();
    const std::size_t afterBlack = digits(b);
    return afterBlack > b && afterBlack == x.size();
}

// True when the piece string s stands in the line x at byte col (from 0).
bool MatchesAt(std::string_view x, std::size_t col, std::string_view s) {
    // Blanks that ended the line were taken off with the trailing blanks.
    for (std::size_t t = 0; t < s.size(); ++t) {
        const char c = col + t < x.size() ? x[col + t] : ' ';
        if (c != s[t]) return false;
    }
    return true;
}

// The exact reading: the template's lines as they stand, after one quote that
// every line carries.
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

    // False when the template cannot draw a diagram (no lines, a rank on a line
    // outside the template).
    bool Ok() const { return ok_; }
    // The number of template lines.
    std::size_t Lines() const { return tmpl_.size(); }

    // False where no diagram can begin: a line of the frame is where most places
    // fail, at the cost of a compare.
    bool MayStartAt(const LineWindow& lines) const {
        return key_ < 0 || lines[static_cast<std::size_t>(key_)].ends_with(
                               tmpl_[static_cast<std::size_t>(key_)]);
    }

    // The diagram whose first line is lines[0], with any quote it may carry.
    std::optional<LnrBrdT> FindAt(const LineWindow& lines) const {
        const std::size_t L = tmpl_.size();
        if (!MayStartAt(lines)) return std::nullopt;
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
            LooksLikeCounts(td_.BefWhiteNum, td_.BetWtBkNum + td_.BefBlackNum, after)) {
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

// --- The loose reading: diagrams as mail and other programs deliver them ---
// A quote or an indent on every line (">", "> > ", blanks, a tab, ideographic
// spaces, in any mix), leading blanks lost (a selection that starts at the frame,
// a program that trims), blank lines between the lines (CR CR LF line ends), and
// only the rank lines without the frame. Lines are compared without what stands
// before their text, so the columns of a rank line count from its text.

// A line as the loose reading sees it.
struct LooseLine {
    std::string_view body;  // the text, without what stands before it and trailing blanks
    std::size_t depth = 0;  // the number of ">" that stood before it
    std::size_t lead = 0;   // the bytes that stood before it
    std::size_t lineNo = 0; // the line of the pasted text, from 1
};

// The bytes before a line's text: ">", blanks, tabs and ideographic spaces.
std::size_t LeadOf(std::string_view line, std::size_t* depth = nullptr) {
    std::size_t i = 0;
    std::size_t quotes = 0;
    const std::size_t n = line.size();
    // Long runs of blanks or of ">" sixteen bytes at a time.
    static constexpr std::string_view blanks = "                ";
    static constexpr std::string_view quotes16 = ">>>>>>>>>>>>>>>>";
    for (;;) {
        while (i + 16 <= n && line.substr(i, 16) == blanks) i += 16;
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t run = i;
        while (i + 16 <= n && line.substr(i, 16) == quotes16) i += 16;
        while (i < n && line[i] == '>') ++i;
        quotes += i - run;
        if (i < n && line[i] == '\x81' && i + 1 < n && line[i + 1] == '\x40') {
            i += 2;
        } else if (i == run) {
            break;
        }
    }
    if (depth != nullptr) *depth = quotes;
    return i;
}

LooseLine Loosen(std::string_view line, std::size_t lineNo = 0) {
    LooseLine l;
    l.lead = LeadOf(line, &l.depth);
    l.body = RTrim(line.substr(l.lead));
    l.lineNo = lineNo;
    return l;
}

// What a loose reading that failed got to: the lines of the diagram it matched,
// and why the next one did not do.
struct LooseMiss {
    enum class Kind {
        Line,   // the line is not the template's line
        Square, // a square of a rank line holds neither a piece string nor the template's
        Quote,  // the line has another quote than the lines before it
        Ended,  // the text ends before the diagram does
        Counts, // the counts line under it disagrees with the board
    };
    std::size_t matched = 0; // lines of the diagram before the one that failed
    Kind kind = Kind::Line;
    std::size_t lineNo = 0;   // the line that failed; for Ended, the text's last line
    std::size_t tmplLine = 0; // the template line expected there (from 0)
    int sq = 0;               // Square: the square
    PcCounts counts;          // Counts: the board's counts
    const struct LooseTemplate* t = nullptr;
};

// A template prepared for the loose reading.
struct LooseTemplate {
    // `texts` gives the texts of the counts line (TextDiag.txt's, also under the
    // diagram seen from Black's side).
    LooseTemplate(const TextDiag& td, const TextDiag& texts) : td(td), texts(texts) {
        const std::size_t lines = td.TxtDiaTmpl.size();
        ok = lines > 0;
        for (std::int32_t r : td.RankLine)
            if (r < 1 || static_cast<std::size_t>(r) > lines) ok = false;
        if (!ok) return;
        ranksOn.resize(lines);
        for (int r = 0; r < 8; ++r)
            ranksOn[static_cast<std::size_t>(td.RankLine[static_cast<std::size_t>(r)] - 1)]
                .push_back(r);
        std::size_t firstCol = std::string_view::npos;
        for (std::int32_t c : td.FileCol)
            firstCol = std::min<std::size_t>(firstCol, c < 1 ? 0 : static_cast<std::size_t>(c - 1));
        for (std::size_t j = 0; j < lines; ++j) {
            tmpl.push_back(Loosen(td.TxtDiaTmpl[j]));
            const bool rank = !ranksOn[j].empty();
            // The text of a rank line before its first square: where most lines fail.
            label.push_back(
                rank ? tmpl[j].body.substr(0, firstCol > tmpl[j].lead ? firstCol - tmpl[j].lead : 0)
                     : std::string_view());
            if (rank) {
                if (rankSeq.empty() && !seq.empty()) beforeRanks = seq.back();
                rankSeq.push_back(j);
            }
            if (rank || !tmpl[j].body.empty()) seq.push_back(j);
        }
        for (int code = 0; code <= 12; ++code) {
            const std::string& m = td.Men[static_cast<std::size_t>(code)];
            squareWidth = std::max(squareWidth, m.size());
            if (code != PcEmpty && !m.empty()) men.emplace_back(m, static_cast<PieceCode>(code));
        }
        std::stable_sort(men.begin(), men.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
        countsBefore = std::string_view(texts.BefWhiteNum).substr(LeadOf(texts.BefWhiteNum));
        countsMid = texts.BetWtBkNum + texts.BefBlackNum;
    }

    static constexpr int kFits = -1;
    static constexpr int kDiffers = -2;

    // Reads the ranks of template line j from the line's text into brd: kFits when
    // the template draws that board exactly as the text stands, else the square
    // that holds no piece string (kDiffers when no square is to blame).
    int FitRankLine(std::size_t j, std::string_view body, LnrBrdT& brd,
                    std::string& scratch) const {
        if (body.substr(0, label[j].size()) != label[j]) return kDiffers;
        const std::size_t lead = tmpl[j].lead;
        for (int r : ranksOn[j])
            for (int f = 0; f < 8; ++f) {
                const std::int32_t c = td.FileCol[static_cast<std::size_t>(f)];
                const std::size_t col = c < 1 ? 0 : static_cast<std::size_t>(c - 1);
                PieceCode pc = PcEmpty;
                if (col >= lead)
                    for (const auto& [s, code] : men)
                        if (MatchesAt(body, col - lead, s)) {
                            pc = code;
                            break;
                        }
                brd[static_cast<std::size_t>(SqrOf(f, 7 - r))] = pc;
            }
        // The line the template draws for these ranks, as MakeTxtDia draws it.
        scratch = td.TxtDiaTmpl[j];
        for (int r : ranksOn[j])
            for (int f = 0; f < 8; ++f) {
                const PieceCode pc = brd[static_cast<std::size_t>(SqrOf(f, 7 - r))];
                if (pc == PcEmpty || pc >= td.Men.size()) continue;
                OverwriteAt(scratch, td.FileCol[static_cast<std::size_t>(f)], td.Men[pc]);
            }
        const LooseLine drawn = Loosen(scratch);
        if (drawn.body == body && drawn.depth == tmpl[j].depth) return kFits;
        // The square where the text parts from the drawing.
        std::size_t at = 0;
        while (at < body.size() && at < drawn.body.size() && body[at] == drawn.body[at]) ++at;
        int blamed = kDiffers;
        std::size_t blamedCol = 0;
        for (int f = 0; f < 8; ++f) {
            const std::int32_t c = td.FileCol[static_cast<std::size_t>(f)];
            const std::size_t col = c < 1 ? 0 : static_cast<std::size_t>(c - 1);
            if (col < lead) continue;
            const std::size_t from = col - lead;
            if (from <= at && at < from + std::max<std::size_t>(squareWidth, 1) &&
                (blamed == kDiffers || from >= blamedCol)) {
                blamed = SqrOf(f, 7 - ranksOn[j].front());
                blamedCol = from;
            }
        }
        return blamed;
    }

    const TextDiag& td;
    const TextDiag& texts;
    bool ok = false;
    std::vector<LooseLine> tmpl;            // each template line, loosened
    std::vector<std::vector<int>> ranksOn;  // each template line: the ranks drawn on it
    std::vector<std::string_view> label;    // each rank line: its text before the first square
    std::vector<std::size_t> seq;           // the lines a diagram shows: with text, or of a rank
    std::vector<std::size_t> rankSeq;       // the rank lines, in order
    std::optional<std::size_t> beforeRanks; // the line with text just before the first rank line
    std::vector<std::pair<std::string_view, PieceCode>> men; // longest first
    std::size_t squareWidth = 0;                             // the longest piece string
    std::string_view countsBefore; // BefWhiteNum without what stands before its text
    std::string countsMid;         // BetWtBkNum and BefBlackNum
};

using LooseWindow = Ring<LooseLine>;

// The loose reading of a whole text, fed line by line: the first diagram of any of
// its templates, else what the attempt that came furthest got to.
class LooseScan {
public:
    explicit LooseScan(std::vector<const LooseTemplate*> templates)
        : templates_(std::move(templates)), capacity_(Capacity(templates_)), lines_(capacity_) {}

    bool Done() const { return found_.has_value() || templates_.empty(); }
    const std::optional<LnrBrdT>& Found() const { return found_; }
    const std::optional<LooseMiss>& Miss() const { return miss_; }

    void Feed(std::string_view line, std::size_t lineNo) {
        if (Done()) return;
        const LooseLine l = Loosen(line, lineNo);
        if (l.body.empty()) return; // blank lines between the diagram's lines are passed over
        lines_.push_back(l);
        if (lines_.size() == capacity_) Step();
    }

    void Finish() {
        while (!Done() && lines_.size() > 0) Step();
    }

private:
    // Every line a template shows and the one after.
    static std::size_t Capacity(const std::vector<const LooseTemplate*>& templates) {
        std::size_t most = 0;
        for (const LooseTemplate* t : templates) most = std::max(most, t->seq.size());
        return most + 1;
    }

    // Tries the diagrams whose first line is the oldest line kept, then lets it go.
    void Step() {
        for (const LooseTemplate* t : templates_) {
            if (found_) break;
            Try(*t, t->seq);
            // Only the rank lines, where no frame line stands before them.
            if (!found_ && t->rankSeq.size() < t->seq.size() &&
                !(prev_ && t->beforeRanks && prev_->body == t->tmpl[*t->beforeRanks].body))
                Try(*t, t->rankSeq);
        }
        prev_ = lines_[0];
        lines_.pop_front();
    }

    void Missed(const LooseMiss& m) {
        if (!miss_ || m.matched > miss_->matched) miss_ = m;
    }

    // The diagram that shows the template lines `order`, from the oldest line kept.
    void Try(const LooseTemplate& t, const std::vector<std::size_t>& order) {
        const std::size_t first = order.front();
        if (lines_[0].depth < t.tmpl[first].depth) return;
        const std::size_t quote = lines_[0].depth - t.tmpl[first].depth;
        // The first line decides cheaply whether a diagram may begin here.
        if (t.ranksOn[first].empty() && lines_[0].body != t.tmpl[first].body) return;
        LnrBrdT brd;
        InitBoard(brd);
        ClearBoard(brd);
        LooseMiss m;
        m.t = &t;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t j = order[k];
            m.matched = k;
            m.tmplLine = j;
            if (k >= lines_.size()) {
                m.kind = LooseMiss::Kind::Ended;
                m.lineNo = lines_[k - 1].lineNo;
                return Missed(m);
            }
            const LooseLine& x = lines_[k];
            m.lineNo = x.lineNo;
            if (x.depth != t.tmpl[j].depth + quote) {
                m.kind = LooseMiss::Kind::Quote;
                if (k > 0) Missed(m);
                return;
            }
            if (t.ranksOn[j].empty()) {
                if (x.body != t.tmpl[j].body) {
                    m.kind = LooseMiss::Kind::Line;
                    if (k > 0) Missed(m);
                    return;
                }
                continue;
            }
            const int fit = t.FitRankLine(j, x.body, brd, scratch_);
            if (fit == LooseTemplate::kFits) continue;
            m.kind = fit >= 0 ? LooseMiss::Kind::Square : LooseMiss::Kind::Line;
            m.sq = fit;
            // A rank line whose text before the squares is there but a square is
            // not looks like a diagram even as the first line.
            if (k > 0 || (fit >= 0 && !t.label[j].empty())) Missed(m);
            return;
        }
        // A counts line under it must agree with the board.
        if (order.size() < lines_.size()) {
            const LooseLine& x = lines_[order.size()];
            if (x.depth == quote && LooksLikeCounts(t.countsBefore, t.countsMid, x.body)) {
                const PcCounts n = CountPcs(brd);
                const std::string want =
                    CountsLine(t.texts, std::to_string(n.white), std::to_string(n.black));
                if (Loosen(want).body != x.body) {
                    m.matched = order.size();
                    m.kind = LooseMiss::Kind::Counts;
                    m.lineNo = x.lineNo;
                    m.counts = n;
                    return Missed(m);
                }
            }
        }
        found_ = brd;
    }

    std::vector<const LooseTemplate*> templates_;
    std::size_t capacity_;
    LooseWindow lines_;
    std::optional<LooseLine> prev_; // the line with text before the oldest line kept
    std::optional<LnrBrdT> found_;
    std::optional<LooseMiss> miss_;
    std::string scratch_;
};

// What the template line j of t is, for a message: its text, or its rank.
std::string Expected(const LooseTemplate& t, std::size_t j) {
    if (!t.ranksOn[j].empty())
        return Sj("第") + std::to_string(8 - t.ranksOn[j].front()) + Sj("ランクの行");
    return Sj("「") + std::string(RTrim(t.td.TxtDiaTmpl[j])) + Sj("」の行");
}

// The status line's message for a diagram that could not be read.
std::string MissMessage(const LooseMiss& m) {
    const std::string head = Sj("テキスト図面を読めません: ");
    const std::string line = std::to_string(m.lineNo) + Sj(" 行目");
    switch (m.kind) {
    case LooseMiss::Kind::Line:
        return head + line + Sj("は") + Expected(*m.t, m.tmplLine) + Sj("のはずです");
    case LooseMiss::Kind::Square:
        return head + line + Sj("の ") + Index2SqrName(m.sq) +
               Sj(" のマスに、駒の文字も空きマスの文字もありません");
    case LooseMiss::Kind::Quote:
        return head + line + Sj("の引用符「>」の数が、上の行と違います");
    case LooseMiss::Kind::Ended:
        return head + line + Sj("の後に") + Expected(*m.t, m.tmplLine) + Sj("がありません");
    case LooseMiss::Kind::Counts:
        break;
    }
    return head + line + Sj("のコマ数が図面の駒の数（") +
           CountsLine(m.t->texts, std::to_string(m.counts.white), std::to_string(m.counts.black)) +
           Sj("）と合いません");
}

// Both readings in one pass over the text: the exact one's first diagram, else the
// loose one's, else the message of the loose attempt that came furthest.
TxtDiaReading Scan(const TextDiag& td, const TextDiag* tdBk, std::string_view text) {
    TxtDiaReading result;
    const Reader exact(td);
    if (!exact.Ok()) return result;
    const LooseTemplate white(td, td);
    std::optional<LooseTemplate> black;
    if (tdBk != nullptr) black.emplace(*tdBk, td);
    std::vector<const LooseTemplate*> loose = {&white};
    if (black && black->ok) loose.push_back(&*black);
    LooseScan scan(std::move(loose));

    const std::size_t L = exact.Lines();
    // The exact reading tries each place from its line on, as many lines as the
    // template has and the one after; the loose reading is fed every line with text.
    LineCursor cursor(text);
    LineWindow lines(L + 1);
    std::string_view line;
    std::size_t lineNo = 0;
    bool more = true;
    for (;;) {
        if (more && cursor.Next(line)) {
            ++lineNo;
            if (!line.empty()) scan.Feed(line, lineNo); // an empty line is no line of a diagram
            lines.push_back(line);
            if (lines.size() < L + 1) continue;
        } else {
            more = false;
            if (lines.size() < L) break;
        }
        if (exact.MayStartAt(lines)) {
            if (std::optional<LnrBrdT> brd = exact.FindAt(lines)) {
                result.brd = brd;
                return result;
            }
        }
        lines.pop_front();
    }
    scan.Finish();
    if (scan.Found()) {
        result.brd = scan.Found();
    } else if (scan.Miss()) {
        result.unread = MissMessage(*scan.Miss());
    }
    return result;
}

} // namespace

TxtDiaReading ReadTxtDiaText(const TextDiag& td, std::string_view cp932Text, const TextDiag* tdBk) {
    return Scan(td, tdBk, cp932Text);
}

std::optional<LnrBrdT> ReadTxtDia(const TextDiag& td, std::string_view cp932Text,
                                  const TextDiag* tdBk) {
    return Scan(td, tdBk, cp932Text).brd;
}

PasteResult ReadPaste(const TextDiag& td, std::string_view cp932Text, const TextDiag* tdBk) {
    PasteResult r;
    r.read = ReadFENWide(cp932Text);
    if (r.read.outcome == FenReadResult::Outcome::Applied) return r;
    TxtDiaReading diagram = Scan(td, tdBk, cp932Text);
    if (!diagram.brd) {
        if (r.read.outcome != FenReadResult::Outcome::Nothing) return r;
        if (std::optional<FenReadResult> list = ReadPieceList(cp932Text)) {
            r.source = PasteSource::PieceList;
            r.read = std::move(*list);
            return r;
        }
        r.unread = std::move(diagram.unread);
        return r;
    }
    r.source = PasteSource::TxtDia;
    r.read = FenReadResult{};
    r.read.outcome = FenReadResult::Outcome::Applied;
    r.read.brd = *diagram.brd;
    InitSettings(r.read.pnl);
    SetCstlFromHome(r.read.pnl, *diagram.brd, [](char) { return true; });
    return r;
}

} // namespace kivo
