/*
 * Generates legal chess moves on bitboards, with one 64-bit set per colour and piece kind; square
 * 0 is a1, +1 is one file right and +8 is one rank up. A table set, built on first use, serves
 * every query: knight, king and pawn attacks, rays, between and line masks, and magic-indexed
 * slider attacks. Generate makes king steps first, then applies check and pin limits to the other
 * pieces, pawns, en passant and castling, and hands each move to a sink that either stores it
 * (GenLegalMoves) or only counts it (CountLegalMoves, the last level of Perft). MakeChessPos
 * builds a position from a board and panel state, AfterMove plays a move from Generate without
 * checking it, and StateOf and StateText classify a position.
 */
#include "moves/chessrules.h"

#include "moves/jtext.h"

#include <bit>
#include <vector>

namespace kivo {
namespace {

using Bb = std::uint64_t;

// sq must be 0 to 63; a shift of 64 or more is undefined.
constexpr Bb Bit(int sq) {
    return Bb{1} << sq;
}
constexpr Bb Rank1 = 0xFFull, Rank2 = Rank1 << 8, Rank3 = Rank1 << 16, Rank6 = Rank1 << 40,
             Rank7 = Rank1 << 48, Rank8 = Rank1 << 56;
constexpr Bb FileA = 0x0101010101010101ull, FileH = FileA << 7;

// Returns the lowest set square and clears it; b must not be empty. Example: b = 0b1100 gives 2
// and leaves 0b1000.
int PopLsb(Bb& b) {
    const int sq = std::countr_zero(b);
    b &= b - 1;
    return sq;
}

// Sliding attacks by the magic multiplication: the occupied squares on a piece's
// rays, times a number found for its square, give an index into its table.
struct Magic {
    // The ray squares with the board edges left out, since a piece on an edge square never changes
    // the attacks.
    Bb mask = 0;
    Bb magic = 0;
    // 64 minus the mask's bit count, so the top bits of the product index a block of 2^bits
    // entries. Example: a rook on a1 has 12 mask squares, so shift is 52 and the index is below
    // 4096.
    unsigned shift = 0;
    // Points into rookTable or bishopTable, which Tables owns.
    Bb* attacks = nullptr;
    unsigned Index(Bb occ) const { return static_cast<unsigned>(((occ & mask) * magic) >> shift); }
};

// The magic numbers, one per square (a1 first), found once by a random search
// with a fixed seed; each one maps every occupancy of the square's rays to an
// index of its own, or to one shared with the same attacks.
constexpr Bb RookMagics[64] = {
    0x0A80004000801220ull, 0x8040004010002008ull, 0x2080200010008008ull, 0x1100100008210004ull,
    0xC200209084020008ull, 0x2100010004000208ull, 0x0400081000822421ull, 0x0200010422048844ull,
    0x0800800080400024ull, 0x0001402000401000ull, 0x3000801000802001ull, 0x4400800800100083ull,
    0x0904802402480080ull, 0x4040800400020080ull, 0x0018808042000100ull, 0x4040800080004100ull,
    0x0040048001458024ull, 0x00A0004000205000ull, 0x3100808010002000ull, 0x4825010010000820ull,
    0x5004808008000401ull, 0x2024818004000A00ull, 0x0005808002000100ull, 0x2100060004806104ull,
    0x0080400880008421ull, 0x4062220600410280ull, 0x010A004A00108022ull, 0x0000100080080080ull,
    0x0021000500080010ull, 0x0044000202001008ull, 0x0000100400080102ull, 0xC020128200040545ull,
    0x0080002000400040ull, 0x0000804000802004ull, 0x0000120022004080ull, 0x010A386103001001ull,
    0x9010080080800400ull, 0x8440020080800400ull, 0x0004228824001001ull, 0x000000490A000084ull,
    0x0080002000504000ull, 0x200020005000C000ull, 0x0012088020420010ull, 0x0010010080080800ull,
    0x0085001008010004ull, 0x0002000204008080ull, 0x0040413002040008ull, 0x0000304081020004ull,
    0x0080204000800080ull, 0x3008804000290100ull, 0x1010100080200080ull, 0x2008100208028080ull,
    0x5000850800910100ull, 0x8402019004680200ull, 0x0120911028020400ull, 0x0000008044010200ull,
    0x0020850200244012ull, 0x0020850200244012ull, 0x0000102001040841ull, 0x140900040A100021ull,
    0x000200282410A102ull, 0x000200282410A102ull, 0x000200282410A102ull, 0x4048240043802106ull,
};
// Used the same way as RookMagics, but for the diagonal rays. Entry sq goes with the mask of
// square sq.
constexpr Bb BishopMagics[64] = {
    0x40106000A1160020ull, 0x0020010250810120ull, 0x2010010220280081ull, 0x002806004050C040ull,
    0x0002021018000000ull, 0x2001112010000400ull, 0x0881010120218080ull, 0x1030820110010500ull,
    0x0000120222042400ull, 0x2000020404040044ull, 0x8000480094208000ull, 0x0003422A02000001ull,
    0x000A220210100040ull, 0x8004820202226000ull, 0x0018234854100800ull, 0x0100004042101040ull,
    0x0004001004082820ull, 0x0010000810010048ull, 0x1014004208081300ull, 0x2080818802044202ull,
    0x0040880C00A00100ull, 0x0080400200522010ull, 0x0001000188180B04ull, 0x0080249202020204ull,
    0x1004400004100410ull, 0x00013100A0022206ull, 0x2148500001040080ull, 0x4241080011004300ull,
    0x4020848004002000ull, 0x10101380D1004100ull, 0x0008004422020284ull, 0x01010A1041008080ull,
    0x0808080400082121ull, 0x0808080400082121ull, 0x0091128200100C00ull, 0x0202200802010104ull,
    0x8C0A020200440085ull, 0x01A0008080B10040ull, 0x0889520080122800ull, 0x100902022202010Aull,
    0x04081A0816002000ull, 0x0000681208005000ull, 0x8170840041008802ull, 0x0A00004200810805ull,
    0x0830404408210100ull, 0x2602208106006102ull, 0x1048300680802628ull, 0x2602208106006102ull,
    0x0602010120110040ull, 0x0941010801043000ull, 0x000040440A210428ull, 0x0008240020880021ull,
    0x0400002012048200ull, 0x00AC102001210220ull, 0x0220021002009900ull, 0x84440C080A013080ull,
    0x0001008044200440ull, 0x0004C04410841000ull, 0x2000500104011130ull, 0x1A0C010011C20229ull,
    0x0044800112202200ull, 0x0434804908100424ull, 0x0300404822C08200ull, 0x48081010008A2A80ull,
};

// Each pair is {file step, rank step}.
constexpr int RookDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BishopDirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The constant tables, built once on first use.
struct Tables {
    // pawn[0][sq] holds the squares a white pawn on sq attacks, and pawn[1][sq] those of a black
    // pawn.
    Bb knight[64], king[64], pawn[2][64];
    // Empty when the two squares are not on one line, or are the same square. Example:
    // between[a1][d4] = b2|c3.
    Bb between[64][64]; // the squares strictly between two squares on a line
    // Runs from board edge to board edge and holds both squares. Example: line[a1][b2] is the
    // whole a1-h8 diagonal.
    Bb line[64][64];    // the whole line through two squares on a line
    Magic rook[64], bishop[64];
    std::vector<Bb> rookTable, bishopTable;
    Bb ray[2][4][64]; // [rook 0, bishop 1][direction][square], the square left out

    // The attacks along the rays, by the first blocker on each.
    Bb Slide(int sq, Bb occ, int slider) const {
        const int(*dirs)[2] = slider == 0 ? RookDirs : BishopDirs;
        Bb att = 0;
        for (int d = 0; d < 4; ++d) {
            const Bb r = ray[slider][d][sq];
            const Bb blockers = r & occ;
            if (!blockers) {
                att |= r;
                continue;
            }
            // Directions that raise the square index (up a rank, or right along a rank) meet their
            // nearest blocker at the lowest set bit; the other directions meet it at the highest.
            const bool up = dirs[d][1] > 0 || (dirs[d][1] == 0 && dirs[d][0] > 0);
            const int b = up ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
            // Removes the squares beyond the blocker, which make up the blocker's own ray in that
            // direction. The blocker stays in the set; the callers filter out own pieces.
            att |= r & ~ray[slider][d][b];
        }
        return att;
    }

    // Order matters: rays first because Slide reads them, then InitMagics, which calls Slide, then
    // between and line.
    Tables() {
        for (int slider = 0; slider < 2; ++slider)
            for (int d = 0; d < 4; ++d)
                for (int sq = 0; sq < 64; ++sq) {
                    const int(*dirs)[2] = slider == 0 ? RookDirs : BishopDirs;
                    Bb r = 0;
                    for (int f = (sq & 7) + dirs[d][0], k = (sq >> 3) + dirs[d][1];
                         f >= 0 && f < 8 && k >= 0 && k < 8; f += dirs[d][0], k += dirs[d][1])
                        r |= Bit(f + 8 * k);
                    ray[slider][d][sq] = r;
                }
        for (int sq = 0; sq < 64; ++sq) {
            const int f = sq & 7, r = sq >> 3;
            knight[sq] = king[sq] = pawn[0][sq] = pawn[1][sq] = 0;
            constexpr int Jumps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                         {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
            for (const auto& d : Jumps)
                if (f + d[0] >= 0 && f + d[0] < 8 && r + d[1] >= 0 && r + d[1] < 8)
                    knight[sq] |= Bit(f + d[0] + 8 * (r + d[1]));
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr)
                    if ((df || dr) && f + df >= 0 && f + df < 8 && r + dr >= 0 && r + dr < 8)
                        king[sq] |= Bit(f + df + 8 * (r + dr));
            for (int df : {-1, 1}) {
                if (f + df < 0 || f + df > 7) continue;
                // A white pawn attacks one rank up and a black pawn one rank down; a pawn on the
                // last rank for its colour gets nothing.
                if (r < 7) pawn[0][sq] |= Bit(f + df + 8 * (r + 1));
                if (r > 0) pawn[1][sq] |= Bit(f + df + 8 * (r - 1));
            }
        }
        InitMagics(rook, rookTable, RookMagics, 0);
        InitMagics(bishop, bishopTable, BishopMagics, 1);
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b) {
                between[a][b] = line[a][b] = 0;
                if (a == b) continue;
                for (int slider = 0; slider < 2; ++slider) {
                    // b lies on one of a's empty-board rays for this slider kind.
                    if (Slide(a, 0, slider) & Bit(b)) {
                        // The two squares' empty-board rays meet on the rest of their common line.
                        // Example: for a1 and c3 they meet on b2 and d4 to h8; adding a1 and c3
                        // gives the whole diagonal.
                        line[a][b] = (Slide(a, 0, slider) & Slide(b, 0, slider)) | Bit(a) | Bit(b);
                        // Each square's attacks, blocked at the other, overlap only on the squares
                        // strictly between. Example: a1 and d4 give b2 and c3.
                        between[a][b] = Slide(a, Bit(b), slider) & Slide(b, Bit(a), slider);
                    }
                }
            }
    }

    void InitMagics(Magic* m, std::vector<Bb>& table, const Bb* magics, int slider) {
        std::size_t total = 0;
        Bb masks[64];
        for (int sq = 0; sq < 64; ++sq) {
            // Ranks 1 and 8 and files A and H, each kept only if the piece is not on it. Example:
            // a rook on a1 keeps a2 to a7 and b1 to g1.
            const Bb edges = ((Rank1 | Rank8) & ~(Rank1 << 8 * (sq >> 3))) |
                             ((FileA | FileH) & ~(FileA << (sq & 7)));
            masks[sq] = Slide(sq, 0, slider) & ~edges;
            // The table holds 2^bits entries for each square.
            total += std::size_t{1} << std::popcount(masks[sq]);
        }
        table.assign(total, 0);
        std::size_t offset = 0;
        for (int sq = 0; sq < 64; ++sq) {
            Magic& mg = m[sq];
            mg.mask = masks[sq];
            mg.magic = magics[sq];
            mg.shift = 64 - static_cast<unsigned>(std::popcount(mg.mask));
            // Each square gets its own block, placed after the blocks of the squares before it.
            mg.attacks = table.data() + offset;
            offset += std::size_t{1} << std::popcount(mg.mask);
            // Every subset of the mask (carry-rippler) and its attacks.
            Bb b = 0;
            do {
                mg.attacks[mg.Index(b)] = Slide(sq, b, slider);
                // Carry-rippler: steps through every subset of the mask and returns to 0 after the
                // full mask. Example: mask 0b101 goes 0, 1, 4, 5, 0.
                b = (b - mg.mask) & mg.mask;
            } while (b);
        }
    }
};

const Tables& T() {
    // A function-local static, so it is built once, on the first call, and C++ makes that
    // initialization thread-safe.
    static const Tables tables;
    return tables;
}

// occ may hold any squares; Index keeps only the mask's squares.
inline Bb RookAtt(const Tables& t, int sq, Bb occ) {
    const Magic& m = t.rook[sq];
    return m.attacks[m.Index(occ)];
}
inline Bb BishopAtt(const Tables& t, int sq, Bb occ) {
    const Magic& m = t.bishop[sq];
    return m.attacks[m.Index(occ)];
}

// The second index of pcs and the PcKind value, as KindAt and the promotion index in AfterMove
// rely on.
constexpr int Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5;

// Whether colour `by` attacks sq with the given occupancy.
inline bool Attacked(const Tables& t, const ChessPos& p, int sq, int by, Bb occ) {
    // Pawn attacks go both ways: a pawn of colour by hits sq exactly when it stands where an
    // other-colour pawn on sq would attack. Example: pawn[1][d5] = c4|e4, the squares of the white
    // pawns that attack d5.
    const Bb(&b)[6] = p.pcs[by];
    return (t.pawn[by ^ 1][sq] & b[Pawn]) || (t.knight[sq] & b[Knight]) || (t.king[sq] & b[King]) ||
           (RookAtt(t, sq, occ) & (b[Rook] | b[Queen])) ||
           (BishopAtt(t, sq, occ) & (b[Bishop] | b[Queen]));
}

// Like Attacked, but returns the attacking squares, so the checkers can be counted.
inline Bb Attackers(const Tables& t, const ChessPos& p, int sq, int by, Bb occ) {
    const Bb(&b)[6] = p.pcs[by];
    return (t.pawn[by ^ 1][sq] & b[Pawn]) | (t.knight[sq] & b[Knight]) | (t.king[sq] & b[King]) |
           (RookAtt(t, sq, occ) & (b[Rook] | b[Queen])) |
           (BishopAtt(t, sq, occ) & (b[Bishop] | b[Queen]));
}

// The generator, over a sink that either stores or counts the moves.
struct Store {
    MoveList& out;
    void Add(int from, int to, int kind, std::uint8_t flags) {
        // Moves beyond Capacity are dropped.
        if (out.size == MoveList::Capacity) return;
        out.moves[static_cast<std::size_t>(out.size++)] = {
            static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
            static_cast<PcKind>(kind), PcKind::None, flags};
    }
    // Four moves per promotion square, queen first, each checked against Capacity.
    void AddPromos(int from, int to, std::uint8_t flags) {
        for (PcKind k : {PcKind::Queen, PcKind::Rook, PcKind::Bishop, PcKind::Knight})
            if (out.size < MoveList::Capacity)
                out.moves[static_cast<std::size_t>(out.size++)] = {static_cast<std::uint8_t>(from),
                                                                   static_cast<std::uint8_t>(to),
                                                                   PcKind::Pawn, k, flags};
    }
    void AddSet(int from, Bb targets, int kind, Bb theirs) {
        while (targets) {
            const int to = PopLsb(targets);
            Add(from, to, kind, (theirs & Bit(to)) ? MvCapture : 0);
        }
    }
};

// Counts the same moves Store would add, four per promotion, without writing any.
struct Count {
    int n = 0;
    void Add(int, int, int, std::uint8_t) { ++n; }
    void AddPromos(int, int, std::uint8_t) { n += 4; }
    void AddSet(int, Bb targets, int, Bb) { n += std::popcount(targets); }
};

template <class Sink> void Generate(const ChessPos& p, Sink& sink) {
    // Without exactly one king per side nothing is generated; ksq below depends on this.
    if (!p.kingsOk) return;
    const Tables& t = T();
    const int us = p.stm, them = us ^ 1;
    const Bb(&mine)[6] = p.pcs[us];
    const Bb ours = p.occ[us], theirs = p.occ[them], occ = ours | theirs;
    const int ksq = std::countr_zero(mine[King]);
    // The enemy king is never a target.
    const Bb capturable = theirs & ~p.pcs[them][King];

    // Enemy pieces that give check to the side to move.
    const Bb checkers = Attackers(t, p, ksq, them, occ);

    // King steps: the destination must be safe with the king gone from its square.
    {
        Bb targets = t.king[ksq] & ~ours & ~p.pcs[them][King];
        // The king is taken off the board so that a checking slider still hits the squares behind
        // it. Example: with a rook on a1 checking a king on e1, f1 would otherwise look safe.
        const Bb occNoKing = occ ^ Bit(ksq);
        Bb safe = 0;
        while (targets) {
            const int to = PopLsb(targets);
            if (!Attacked(t, p, to, them, occNoKing)) safe |= Bit(to);
        }
        sink.AddSet(ksq, safe, King, theirs);
    }
    // In double check only king moves are legal, and those are done.
    if (std::popcount(checkers) > 1) return;

    // The squares a move must reach: anywhere, or onto the checker or between it
    // and the king.
    Bb target = checkers ? (t.between[ksq][std::countr_zero(checkers)] | checkers) : ~Bb{0};
    target &= ~ours & ~p.pcs[them][King];

    // Pinned pieces: the own pieces alone between the king and an enemy slider.
    Bb pinned = 0;
    {
        // Attacks from the king through our own pieces, which are left out of the occupancy, find
        // the enemy sliders that line up with it.
        Bb snipers = (RookAtt(t, ksq, theirs) & (p.pcs[them][Rook] | p.pcs[them][Queen])) |
                     (BishopAtt(t, ksq, theirs) & (p.pcs[them][Bishop] | p.pcs[them][Queen]));
        while (snipers) {
            const int s = PopLsb(snipers);
            const Bb b = t.between[ksq][s] & occ;
            // Pinned only when exactly one piece stands between and it is ours.
            if (b && !(b & (b - 1)) && (b & ours)) pinned |= b;
        }
    }
    // A pinned piece may move only along the line through the king and itself, which includes
    // capturing the pinner.
    auto allowed = [&](int from) { return (pinned & Bit(from)) ? t.line[ksq][from] : ~Bb{0}; };

    // Knights (a pinned knight never moves), bishops, rooks, queens.
    for (Bb b = mine[Knight] & ~pinned; b;) {
        const int from = PopLsb(b);
        sink.AddSet(from, t.knight[from] & target, Knight, theirs);
    }
    for (Bb b = mine[Bishop] | mine[Queen]; b;) {
        const int from = PopLsb(b);
        // Queens take rook attacks here too, so the rook loop leaves them out.
        const int kind = (mine[Bishop] & Bit(from)) ? Bishop : Queen;
        Bb att = BishopAtt(t, from, occ);
        if (kind == Queen) att |= RookAtt(t, from, occ);
        sink.AddSet(from, att & target & allowed(from), kind, theirs);
    }
    for (Bb b = mine[Rook]; b;) {
        const int from = PopLsb(b);
        sink.AddSet(from, RookAtt(t, from, occ) & target & allowed(from), Rook, theirs);
    }

    // Pawns.
    const int fwd = us == 0 ? 8 : -8;
    const Bb lastRank = us == 0 ? Rank8 : Rank1;
    const Bb thirdRank = us == 0 ? Rank3 : Rank6; // where a double step passes
    Bb pawns = mine[Pawn];
    const Bb empty = ~occ;
    for (Bb b = pawns; b;) {
        const int from = PopLsb(b);
        const Bb fromBb = Bit(from);
        const Bb lim = allowed(from);
        // The one-step square, kept only if empty; it is not yet limited by target, so the double
        // step can still block a check.
        const Bb one = (us == 0 ? fromBb << 8 : fromBb >> 8) & empty;
        Bb pushes = one & target & lim;
        if (pushes) {
            const int to = from + fwd;
            if (pushes & lastRank)
                sink.AddPromos(from, to, 0);
            else
                sink.Add(from, to, Pawn, 0);
        }
        // Only a pawn on its start rank reaches the third-rank square in one step, and both
        // squares must be empty.
        const Bb two =
            (one & thirdRank) ? (us == 0 ? one << 8 : one >> 8) & empty & target & lim : 0;
        if (two) sink.Add(from, from + 2 * fwd, Pawn, MvDoubleStep);
        for (Bb c = t.pawn[us][from] & capturable & target & lim; c;) {
            const int to = PopLsb(c);
            if (Bit(to) & lastRank)
                sink.AddPromos(from, to, MvCapture);
            else
                sink.Add(from, to, Pawn, MvCapture);
        }
    }
    // En passant: rare, so tested by the whole position after it.
    if (p.ep >= 0) {
        // The pawn that just double-stepped stands one rank behind the target from the mover's
        // side. Example: white to move with target e6 (44) puts the victim on e5 (36).
        const int victim = p.ep - fwd;
        if ((p.pcs[them][Pawn] & Bit(victim)) && !(occ & Bit(p.ep))) {
            // Our pawns that attack the target square are those an enemy pawn on it would attack.
            for (Bb b = t.pawn[them][p.ep] & pawns; b;) {
                const int from = PopLsb(b);
                // Both pawns leave their rank, which can uncover a rook or queen on the king's
                // rank, so the whole position after the capture is tested.
                const Bb occAfter = (occ ^ Bit(from) ^ Bit(victim)) | Bit(p.ep);
                ChessPos q = p;
                q.pcs[them][Pawn] ^= Bit(victim);
                if (!Attacked(t, q, ksq, them, occAfter))
                    sink.Add(from, p.ep, Pawn, MvCapture | MvEnPassant);
            }
        }
    }
    // Castling: never out of, through or into check.
    if (!checkers && p.castle) {
        const int base = us == 0 ? 0 : 56;
        const std::uint8_t rk = us == 0 ? CrWtK : CrBkK, rq = us == 0 ? CrWtQ : CrBkQ;
        // f and g must be empty and unattacked. The king's own square is covered by checkers, and
        // the rook on h1 or h8 is assumed from the rights MakeChessPos kept.
        if ((p.castle & rk) && !(occ & (Bit(base + 5) | Bit(base + 6))) &&
            !Attacked(t, p, base + 5, them, occ) && !Attacked(t, p, base + 6, them, occ))
            sink.Add(ksq, base + 6, King, MvCastle);
        // b, c and d must be empty, but only d and c must be unattacked; the rook may pass an
        // attacked b-square.
        if ((p.castle & rq) && !(occ & (Bit(base + 1) | Bit(base + 2) | Bit(base + 3))) &&
            !Attacked(t, p, base + 3, them, occ) && !Attacked(t, p, base + 2, them, occ))
            sink.Add(ksq, base + 2, King, MvCastle);
    }
}

// The castling rights that survive a move from or to each square.
constexpr std::array<std::uint8_t, 64> CastleKeep = [] {
    // 15 keeps all four rights. A move from or onto a king or rook home square drops the rights
    // tied to it. Example: leaving e1 (4) drops both white rights; a capture on h8 (63) drops
    // black's kingside right.
    std::array<std::uint8_t, 64> k{};
    for (auto& v : k) v = 15;
    k[0] = static_cast<std::uint8_t>(15 & ~CrWtQ);
    k[7] = static_cast<std::uint8_t>(15 & ~CrWtK);
    k[4] = static_cast<std::uint8_t>(15 & ~(CrWtK | CrWtQ));
    k[56] = static_cast<std::uint8_t>(15 & ~CrBkQ);
    k[63] = static_cast<std::uint8_t>(15 & ~CrBkK);
    k[60] = static_cast<std::uint8_t>(15 & ~(CrBkK | CrBkQ));
    return k;
}();

// The last level counts moves without storing or playing them.
std::uint64_t PerftRec(const ChessPos& p, int depth) {
    if (depth == 1) {
        Count c;
        Generate(p, c);
        return static_cast<std::uint64_t>(c.n);
    }
    MoveList list;
    GenLegalMoves(p, list);
    std::uint64_t n = 0;
    for (const ChessMove& m : list) n += PerftRec(AfterMove(p, m), depth - 1);
    return n;
}

} // namespace

// Gives the kind whatever the colour, and None for an empty square.
PcKind ChessPos::KindAt(int sq) const {
    const Bb b = Bit(sq);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 6; ++k)
            if (pcs[c][k] & b) return static_cast<PcKind>(k);
    return PcKind::None;
}

// Returns 0 for white pieces and for empty squares alike.
int ChessPos::ColourAt(int sq) const {
    return (occ[1] & Bit(sq)) ? 1 : 0;
}

ChessPos MakeChessPos(const LnrBrdT& brd, const FenPnlState& s) {
    ChessPos p;
    for (int sq = 0; sq < 64; ++sq) {
        // The board is indexed through IndexOfSq64, not by sq directly.
        const PieceCode pc = brd[static_cast<std::size_t>(IndexOfSq64(sq))];
        if (IsWhitePc(pc)) {
            p.pcs[0][pc - WtPawn] |= Bit(sq);
            p.occ[0] |= Bit(sq);
        } else if (IsBlackPc(pc)) {
            // Black codes are counted downward from BkPawn, so both colours map to the same kind
            // index.
            p.pcs[1][BkPawn - pc] |= Bit(sq);
            p.occ[1] |= Bit(sq);
        }
    }
    // kingsOk is the guard that Generate and InCheck check before finding the king square.
    p.kingsOk = std::popcount(p.pcs[0][King]) == 1 && std::popcount(p.pcs[1][King]) == 1;
    p.stm = s.RBtnBkToMove ? 1 : 0;
    // A right is kept only when CstlHomeOk passes on the board, which the castling code in
    // Generate relies on.
    if (s.ChBoxCstlWtK && CstlHomeOk(brd, CstlRight::WtK)) p.castle |= CrWtK;
    if (s.ChBoxCstlWtQ && CstlHomeOk(brd, CstlRight::WtQ)) p.castle |= CrWtQ;
    if (s.ChBoxCstlBkK && CstlHomeOk(brd, CstlRight::BkK)) p.castle |= CrBkK;
    if (s.ChBoxCstlBkQ && CstlHomeOk(brd, CstlRight::BkQ)) p.castle |= CrBkQ;
    const std::string& e = s.EdEnPssnTgt;
    // Accepted only on rank 6 with white to move or rank 3 with black; otherwise ep keeps its
    // default. Example: "e6" gives 4 + 8 * 5 = 44.
    if (e.size() == 2 && e[0] >= 'a' && e[0] <= 'h' && e[1] == (p.stm == 0 ? '6' : '3'))
        p.ep = static_cast<std::int8_t>((e[0] - 'a') + 8 * (e[1] - '1'));
    return p;
}

// Reports the first problem found, white before black; empty when each side has exactly one king.
std::string KingProblem(const LnrBrdT& brd) {
    int white = 0, black = 0;
    for (int i = SqA1; i <= SqH8; ++i) {
        white += brd[static_cast<std::size_t>(i)] == WtKing;
        black += brd[static_cast<std::size_t>(i)] == BkKing;
    }
    // The jtext strings are returned as they are.
    if (white == 0) return jtext::NoWhiteKing;
    if (white > 1) return jtext::TwoWhiteKings;
    if (black == 0) return jtext::NoBlackKing;
    if (black > 1) return jtext::TwoBlackKings;
    return {};
}

void GenLegalMoves(const ChessPos& p, MoveList& out) {
    // The list is cleared first, so earlier contents never mix in.
    out.size = 0;
    Store s{out};
    Generate(p, s);
}

int CountLegalMoves(const ChessPos& p) {
    Count c;
    Generate(p, c);
    return c.n;
}

ChessPos AfterMove(const ChessPos& p, ChessMove m) {
    ChessPos q = p;
    const int us = p.stm, them = us ^ 1;
    const Bb fromBb = Bit(m.from), toBb = Bit(m.to);
    const int kind = static_cast<int>(m.kind);
    // The captured pawn is not on the target square but one rank behind it from the mover's side.
    if (m.flags & MvEnPassant) {
        const Bb v = Bit(us == 0 ? m.to - 8 : m.to + 8);
        q.pcs[them][Pawn] ^= v;
        q.occ[them] ^= v;
    } else if (m.flags & MvCapture) {
        // Every kind is cleared at the target, so the captured piece's kind need not be known.
        for (int k = 0; k < 6; ++k) q.pcs[them][k] &= ~toBb;
        q.occ[them] &= ~toBb;
    }
    // XOR clears the from-square, which the move's kind must hold.
    q.pcs[us][kind] ^= fromBb;
    // A promotion sets the new kind on the target square and never the pawn.
    q.pcs[us][m.promo == PcKind::None ? kind : static_cast<int>(m.promo)] |= toBb;
    // One XOR works for both squares, because from is set and to holds none of our pieces.
    q.occ[us] ^= fromBb | toBb;
    if (m.flags & MvCastle) {
        const int base = us == 0 ? 0 : 56;
        // Kingside moves the rook from h to f, queenside from a to d.
        const Bb rook =
            m.to == base + 6 ? (Bit(base + 7) | Bit(base + 5)) : (Bit(base) | Bit(base + 3));
        q.pcs[us][Rook] ^= rook;
        q.occ[us] ^= rook;
    }
    // Both squares count: moving a rook away and capturing one each drop a right.
    q.castle &= CastleKeep[m.from] & CastleKeep[m.to];
    // Set after every double step, to the square passed over, whether or not a pawn can capture.
    // Example: e2 (12) to e4 (28) gives 20, e3.
    q.ep =
        (m.flags & MvDoubleStep) ? static_cast<std::int8_t>((m.from + m.to) / 2) : std::int8_t{-1};
    q.stm = static_cast<std::uint8_t>(them);
    return q;
}

std::uint64_t Perft(const ChessPos& p, int depth) {
    // Depth 0 or below counts the position itself as one.
    if (depth <= 0) return 1;
    return PerftRec(p, depth);
}

bool InCheck(const ChessPos& p) {
    // Without valid kings, the position is never in check.
    if (!p.kingsOk) return false;
    const Tables& t = T();
    return Attacked(t, p, std::countr_zero(p.pcs[p.stm][King]), p.stm ^ 1, p.occ[0] | p.occ[1]);
}

GameState StateOf(const ChessPos& p) {
    if (!p.kingsOk) return GameState::NoKings;
    const bool check = InCheck(p);
    // No legal moves means mate when in check, stalemate otherwise.
    if (CountLegalMoves(p) == 0) return check ? GameState::Checkmate : GameState::Stalemate;
    return check ? GameState::Check : GameState::Normal;
}

// Empty for a normal position; with a king missing or doubled, it gives the problem KingProblem
// finds.
std::string StateText(const LnrBrdT& brd, const FenPnlState& s) {
    switch (StateOf(MakeChessPos(brd, s))) {
    case GameState::NoKings:
        return KingProblem(brd);
    case GameState::Check:
        return jtext::Check;
    case GameState::Checkmate:
        return jtext::Checkmate;
    case GameState::Stalemate:
        return jtext::Stalemate;
    case GameState::Normal:
        break;
    }
    return {};
}

} // namespace kivo
