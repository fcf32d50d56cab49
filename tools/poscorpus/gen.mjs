// Writes every position of a few well-known games and of seeded random games, one
// FEN a line, to the file given as the first argument (standard output without).
// Every position is legal: the library plays only legal moves.
//
//   npm install && node gen.mjs ../../tests/position/data/legal_positions.fen
import { Chess } from 'chess.js';
import { writeFileSync } from 'node:fs';

const famous = {
  'Morphy - Duke of Brunswick and Count Isouard, Paris 1858':
    'e4 e5 Nf3 d6 d4 Bg4 dxe5 Bxf3 Qxf3 dxe5 Bc4 Nf6 Qb3 Qe7 Nc3 c6 Bg5 b5 Nxb5 cxb5 ' +
    'Bxb5+ Nbd7 O-O-O Rd8 Rxd7 Rxd7 Rd1 Qe6 Bxd7+ Nxd7 Qb8+ Nxb8 Rd8#',
  'Anderssen - Kieseritzky, London 1851':
    'e4 e5 f4 exf4 Bc4 Qh4+ Kf1 b5 Bxb5 Nf6 Nf3 Qh6 d3 Nh5 Nh4 Qg5 Nf5 c6 g4 Nf6 Rg1 cxb5 ' +
    'h4 Qg6 h5 Qg5 Qf3 Ng8 Bxf4 Qf6 Nc3 Bc5 Nd5 Qxb2 Bd6 Bxg1 e5 Qxa1+ Ke2 Na6 Nxg7+ Kd8 ' +
    'Qf6+ Nxf6 Be7#',
  'Anderssen - Dufresne, Berlin 1852':
    'e4 e5 Nf3 Nc6 Bc4 Bc5 b4 Bxb4 c3 Ba5 d4 exd4 O-O d3 Qb3 Qf6 e5 Qg6 Re1 Nge7 Ba3 b5 ' +
    'Qxb5 Rb8 Qa4 Bb6 Nbd2 Bb7 Ne4 Qf5 Bxd3 Qh5 Nf6+ gxf6 exf6 Rg8 Rad1 Qxf3 Rxe7+ Nxe7 ' +
    'Qxd7+ Kxd7 Bf5+ Ke8 Bd7+ Kf8 Bxe7#',
  'D. Byrne - Fischer, New York 1956':
    'Nf3 Nf6 c4 g6 Nc3 Bg7 d4 O-O Bf4 d5 Qb3 dxc4 Qxc4 c6 e4 Nbd7 Rd1 Nb6 Qc5 Bg4 Bg5 Na4 ' +
    'Qa3 Nxc3 bxc3 Nxe4 Bxe7 Qb6 Bc4 Nxc3 Bc5 Rfe8+ Kf1 Be6 Bxb6 Bxc4+ Kg1 Ne2+ Kf1 Nxd4+ ' +
    'Kg1 Ne2+ Kf1 Nc3+ Kg1 axb6 Qb4 Ra4 Qxb6 Nxd1 h3 Rxa2 Kh2 Nxf2 Re1 Rxe1 Qd8+ Bf8 Nxe1 ' +
    'Bd5 Nf3 Ne4 Qb8 b5 h4 h5 Ne5 Kg7 Kg1 Bc5+ Kf1 Ng3+ Ke1 Bb4+ Kd1 Bb3+ Kc1 Ne2+ Kb1 ' +
    'Nc3+ Kc1 Rc2#',
  'Reti - Tartakower, Vienna 1910':
    'e4 c6 d4 d5 Nc3 dxe4 Nxe4 Nf6 Qd3 e5 dxe5 Qa5+ Bd2 Qxe5 O-O-O Nxe4 Qd8+ Kxd8 Bg5+ Kc7 Bd8#',
};

// A small seeded generator (mulberry32), so that the corpus is the same on every run.
function random(seed) {
  return () => {
    seed |= 0;
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const seen = new Set();
const lines = [];
const keep = (chess) => {
  const fen = chess.fen();
  if (!seen.has(fen)) {
    seen.add(fen);
    lines.push(fen);
  }
};

for (const [name, moves] of Object.entries(famous)) {
  const chess = new Chess();
  keep(chess);
  for (const san of moves.split(' ')) {
    if (chess.move(san) === null) throw new Error(`${name}: ${san}`);
    keep(chess);
  }
}

// Random games reach what real games rarely do: several queens, bishops of one
// colour, en-passant chances, long endings.
const next = random(20260501);
for (let game = 0; game < 60; ++game) {
  const chess = new Chess();
  keep(chess);
  for (let ply = 0; ply < 400; ++ply) {
    const moves = chess.moves();
    // Mate, stalemate, or drawn by the 50-move rule.
    if (moves.length === 0 || Number(chess.fen().split(' ')[4]) >= 100) break;
    // Prefer pawn moves a little, so that pawns promote (a pawn's move starts
    // with its file letter).
    const pawnMoves = moves.filter((m) => m >= 'a' && m <= 'h~');
    const pool = pawnMoves.length && next() < 0.4 ? pawnMoves : moves;
    chess.move(pool[Math.floor(next() * pool.length)]);
    keep(chess);
  }
}

const text = lines.join('\n') + '\n';
if (process.argv[2]) writeFileSync(process.argv[2], text);
else process.stdout.write(text);
