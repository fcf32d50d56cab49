#include "fen/fenwriter.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kivo {

namespace {

// The longest placement: 64 letters and 7 slashes.
constexpr std::size_t kMaxPlacement = 71;
// The longest EPD text before the en-passant field: the placement, a blank, the
// side, a blank, four castling letters and a blank.
constexpr std::size_t kMaxEpdHead = kMaxPlacement + 8;

// The FEN letter of every code 0 to 255: that in PcLetters, '?' beyond it; then
// the digits "1" to "8" under kRun1 to kRun1 + 7, where the rank writer looks up
// runs of empty squares.
constexpr int kRun1 = 256;
struct LetterTable {
    char of[kRun1 + 8] = {};
    constexpr LetterTable() {
        for (std::size_t pc = 0; pc < kRun1; ++pc)
            of[pc] = pc < PcLetters.size() ? PcLetters[pc] : '?';
        for (int run = 1; run <= 8; ++run) of[kRun1 + run - 1] = static_cast<char>('0' + run);
    }
};
constexpr LetterTable kLetters;

// How a rank is written, for each of the 256 ways of its squares to be occupied
// (bit f set when the square of file f holds a piece): `len` bytes, the k-th of
// which is the letter of the piece on file pick[k] when pick[k] is below 8, and
// otherwise the digit of a run of pick[k] - 7 empty squares.
struct RankPattern {
    std::uint8_t len = 0;
    std::array<std::uint8_t, 8> pick{};
};
struct RankPatterns {
    RankPattern of[256];
    constexpr RankPatterns() : of{} {
        for (int occupied = 0; occupied < 256; ++occupied) {
            RankPattern& p = of[occupied];
            int empties = 0;
            for (int file = 0; file < 8; ++file) {
                if ((occupied >> file & 1) == 0) {
                    ++empties;
                    continue;
                }
                if (empties > 0) p.pick[p.len++] = static_cast<std::uint8_t>(7 + empties);
                empties = 0;
                p.pick[p.len++] = static_cast<std::uint8_t>(file);
            }
            if (empties > 0) p.pick[p.len++] = static_cast<std::uint8_t>(7 + empties);
        }
    }
};
constexpr RankPatterns kRankPatterns;

// Bit f set when the square of file f holds a piece.
unsigned Occupied(const PieceCode* rank) {
    if constexpr (std::endian::native == std::endian::little) {
        // All eight squares at once: a byte of the word is zero where the square
        // is empty; the top bit of each byte is set where it is not, and the
        // multiplication gathers the eight top bits into the top byte.
        std::uint64_t x;
        std::memcpy(&x, rank, 8);
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        const std::uint64_t y = x ^ (kOnes * PcEmpty);
        const std::uint64_t low7 = kOnes * 0x7F;
        const std::uint64_t top = (((y & low7) + low7) | y) & (kOnes * 0x80);
        return static_cast<unsigned>(((top >> 7) * 0x0102040810204080) >> 56);
    } else {
        unsigned occupied = 0;
        for (int file = 0; file < 8; ++file)
            occupied |= static_cast<unsigned>(rank[file] != PcEmpty) << file;
        return occupied;
    }
}

// Writes the placement, side to move and castling fields, each followed by its
// blank, from `out` on, which has room for kMaxEpdHead bytes; gives the end of
// what it wrote.
//
// A rank is written at once from its occupancy word and the table above, which
// keeps the FEN read+write of bench_fen (BM_ReadWriteCorpus) at about 50 times
// chess.js's (bench/fen_vs_chessjs.sh). A plain loop over the squares, one branch
// per square, was measured at 120 ns a FEN against this form's 68 ns, and the
// other plain forms tried (without a branch, or the table with a loop of `len`
// bytes) at 110 to 190 ns: the loop would make the read+write about an eighth
// slower.
char* PutEpdHead(const LnrBrdT& brd, const FenPnlState& pnl, char* out) {
    char* w = out;
    // The codes of the eight squares of a rank, then those of the runs of 1 to 8.
    std::uint16_t codes[16] = {0,         0,         0,         0,         0,         0,
                               0,         0,         kRun1,     kRun1 + 1, kRun1 + 2, kRun1 + 3,
                               kRun1 + 4, kRun1 + 5, kRun1 + 6, kRun1 + 7};
    for (int rank = 7; rank >= 0; --rank) {
        const PieceCode* sq = brd.data() + RankFirstSqr(rank);
        for (int file = 0; file < 8; ++file) codes[file] = sq[file];
        // All eight picks are written, so that the loop has no branch; those past
        // `len` are overwritten by what follows. out has room for them: the
        // ranks before take at most 9 bytes each, so the eight bytes end within
        // the longest placement.
        const RankPattern& p = kRankPatterns.of[Occupied(sq)];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) w[k] = kLetters.of[codes[p.pick[k]]];
        w += p.len;
        *w++ = rank > 0 ? '/' : ' ';
    }

    *w++ = pnl.RBtnBkToMove ? 'b' : 'w';
    *w++ = ' ';

    char* const cstl = w;
    if (pnl.ChBoxCstlWtK) *w++ = 'K';
    if (pnl.ChBoxCstlWtQ) *w++ = 'Q';
    if (pnl.ChBoxCstlBkK) *w++ = 'k';
    if (pnl.ChBoxCstlBkQ) *w++ = 'q';
    if (w == cstl) *w++ = '-';
    *w++ = ' ';
    return w;
}

char* Put(char* w, std::string_view text) {
    if (!text.empty()) std::memcpy(w, text.data(), text.size()); // empty views may hold no data
    return w + text.size();
}

} // namespace

std::string Epd2Buff(const LnrBrdT& brd, const FenPnlState& pnl) {
    std::string buf(kMaxEpdHead + pnl.EdEnPssnTgt.size(), '\0');
    char* w = PutEpdHead(brd, pnl, buf.data());
    w = Put(w, pnl.EdEnPssnTgt);
    buf.resize(static_cast<std::size_t>(w - buf.data()));
    return buf;
}

void FEN2Buff(const LnrBrdT& brd, const FenPnlState& pnl, std::string_view befFEN,
              std::string_view aftFEN, std::string& buf) {
    // Room for the longest text, then cut to what was written: no allocation when
    // buf already has the room, as it has from the second build on.
    buf.resize(befFEN.size() + kMaxEpdHead + pnl.EdEnPssnTgt.size() + 1 + pnl.EdHalfMove.size() +
               1 + pnl.Ed1stMoveNum.size() + aftFEN.size());
    char* w = Put(buf.data(), befFEN);
    w = PutEpdHead(brd, pnl, w);
    w = Put(w, pnl.EdEnPssnTgt);
    *w++ = ' ';
    w = Put(w, pnl.EdHalfMove);
    *w++ = ' ';
    w = Put(w, pnl.Ed1stMoveNum);
    w = Put(w, aftFEN);
    buf.resize(static_cast<std::size_t>(w - buf.data()));
}

std::string FEN2Buff(const LnrBrdT& brd, const FenPnlState& pnl, std::string_view befFEN,
                     std::string_view aftFEN) {
    std::string buf;
    FEN2Buff(brd, pnl, befFEN, aftFEN, buf);
    return buf;
}

} // namespace kivo
