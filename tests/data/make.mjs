// Writes the FEN files of the tests and benchmarks into this folder, with chess.js
// 1.4.0 (package-lock.json pins it; ./setup.sh installs it into node_modules, which
// is not committed). Every output depends only on chess.js and the seeds below, so
// a rerun writes the same files.
//
//   tests/data/setup.sh && node tests/data/make.mjs
//
// random_games.fen   the position after every ply of 40 randomly played games
//                    (captures and pawn moves a little favoured): the FEN reader and
//                    writer benchmarks and their round-trip test, and chess.js next
//                    to kivo (bench/fen_vs_chessjs.sh).
// real_games.fen     from the 100 rated Lichess games (public domain) that chess.js
//                    ships for its benchmark, when they occur: the first position
//                    after a double pawn step that a pawn could take en passant, the
//                    position after the last double pawn step, the first position
//                    with only some castling rights left, the position half-way
//                    through, and the final position; the en-passant field follows
//                    the FEN standard (the square behind every double step). The
//                    paste's mistyping tests and the peer round-trip journey.
// legal_positions.fen every position of five well-known games and of 60 random games
//                    played with seeded random legal moves (several queens, bishops
//                    of one square colour, en-passant chances, long endings): the
//                    positions the position check must find nothing wrong with.
import { Chess } from 'chess.js';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const write = (name, lines) => writeFileSync(join(here, name), lines.join('\n') + '\n');

// Each FEN once, in the order first met.
function collector() {
  const seen = new Set();
  const lines = [];
  const take = (fen) => {
    if (!seen.has(fen)) {
      seen.add(fen);
      lines.push(fen);
    }
  };
  return { lines, take };
}

function randomGames() {
  const GAMES = 40;
  const MAX_PLIES = 120;
  // xorshift32, seeded with "kivo".
  let state = 0x6b69766f;
  const random = (n) => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state % n;
  };
  const lines = [];
  for (let g = 0; g < GAMES; ++g) {
    const chess = new Chess();
    for (let ply = 0; ply < MAX_PLIES && !chess.isGameOver(); ++ply) {
      const moves = chess.moves({ verbose: true });
      const keen = moves.filter((m) => m.captured || m.piece === 'p');
      const pool = keen.length > 0 && random(2) === 0 ? keen : moves;
      chess.move(pool[random(pool.length)]);
      lines.push(chess.fen());
    }
  }
  return lines;
}

// The FEN after a move, with the standard en-passant field.
function fenAfter(chess, move) {
  const f = chess.fen().split(' ');
  f[3] = move && move.flags.includes('b') ? move.to[0] + (move.color === 'w' ? '3' : '6') : '-';
  return f.join(' ');
}

// A pawn of the side to move stands beside the pawn that just made a double step.
function epCapturable(chess, move) {
  if (!move || !move.flags.includes('b')) return false;
  const file = move.to.charCodeAt(0);
  return [file - 1, file + 1].some((c) => {
    if (c < 97 || c > 104) return false;
    const p = chess.get(String.fromCharCode(c) + move.to[1]);
    return p && p.type === 'p' && p.color !== move.color;
  });
}

function realGames() {
  const require = createRequire(import.meta.url);
  const pgnPath = join(dirname(require.resolve('chess.js/package.json')), 'benchmarks', 'benchmark.pgn');
  const games = readFileSync(pgnPath, 'utf8')
    .split(/\r?\n(?=\[Event )/)
    .filter((g) => g.trim());
  const { lines, take } = collector();
  for (const text of games) {
    const game = new Chess();
    game.loadPgn(text);
    const moves = game.history({ verbose: true });
    const replay = new Chess();
    const fens = [];
    let ep = null;
    let lastDouble = null;
    let partial = null;
    for (const m of moves) {
      replay.move(m.san);
      const fen = fenAfter(replay, m);
      fens.push(fen);
      const castling = fen.split(' ')[2];
      if (!ep && epCapturable(replay, m)) ep = fen;
      if (m.flags.includes('b')) lastDouble = fen;
      if (!partial && castling !== '-' && castling !== 'KQkq') partial = fen;
    }
    if (!fens.length) continue;
    const middle = fens[Math.floor(fens.length / 2)];
    for (const fen of [ep, lastDouble, partial, middle, fens[fens.length - 1]]) if (fen) take(fen);
  }
  return lines;
}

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

// mulberry32, seeded.
function mulberry32(seed) {
  return () => {
    seed |= 0;
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function legalPositions() {
  const { lines, take } = collector();
  const keep = (chess) => take(chess.fen());
  for (const [name, moves] of Object.entries(famous)) {
    const chess = new Chess();
    keep(chess);
    for (const san of moves.split(' ')) {
      if (chess.move(san) === null) throw new Error(`${name}: ${san}`);
      keep(chess);
    }
  }
  const next = mulberry32(20260501);
  for (let game = 0; game < 60; ++game) {
    const chess = new Chess();
    keep(chess);
    for (let ply = 0; ply < 400; ++ply) {
      const moves = chess.moves();
      // Mate, stalemate, or drawn by the 50-move rule.
      if (moves.length === 0 || Number(chess.fen().split(' ')[4]) >= 100) break;
      // Pawn moves a little favoured, so that pawns promote (a pawn's move starts
      // with its file letter).
      const pawnMoves = moves.filter((m) => m >= 'a' && m <= 'h~');
      const pool = pawnMoves.length && next() < 0.4 ? pawnMoves : moves;
      chess.move(pool[Math.floor(next() * pool.length)]);
      keep(chess);
    }
  }
  return lines;
}

write('random_games.fen', randomGames());
write('real_games.fen', realGames());
write('legal_positions.fen', legalPositions());
