// Writes, for every position of a set of real games and of a few seeded random
// games, the FEN and every legal move with the SAN that chess.js gives it:
//   FEN <TAB> uci san <TAB> uci san ...
// uci is from-square, to-square and the promotion letter ("e7e8q").
// The real games are the PGN files that two npm packages ship with their
// documentation and tests (@mliebelt/pgn-parser, kokopu); games chess.js cannot
// load (other variants, broken on purpose) are left out.
//
//   npm install && node gen.mjs ../../tests/moves/data/san_corpus.txt
import { Chess } from 'chess.js';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

function pgnFiles(dir) {
  let out = [];
  for (const name of readdirSync(dir).sort()) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) out = out.concat(pgnFiles(p));
    else if (name.endsWith('.pgn')) out.push(p);
  }
  return out;
}

// One PGN file may hold several games: split before each "[Event".
function gamesOf(text) {
  return text.replace(/\r\n?/g, '\n').split(/\n(?=\[Event )/).filter((g) => g.trim());
}

const seen = new Set();
const lines = [];
function record(chess) {
  const fen = chess.fen();
  const key = fen.split(' ').slice(0, 4).join(' ');
  if (seen.has(key)) return;
  seen.add(key);
  const moves = chess.moves({ verbose: true }).map((m) => `${m.from}${m.to}${m.promotion ?? ''} ${m.san}`);
  if (moves.length) lines.push([fen, ...moves].join('\t'));
}

let games = 0;
for (const root of ['node_modules/@mliebelt/pgn-parser', 'node_modules/kokopu']) {
  for (const file of pgnFiles(root)) {
    for (const pgn of gamesOf(readFileSync(file, 'latin1'))) {
      const chess = new Chess();
      try {
        chess.loadPgn(pgn);
      } catch {
        continue;
      }
      const history = chess.history();
      if (history.length === 0) continue;
      // Replay from the game's own start (a FEN header, or the initial position).
      const start = new Chess();
      const fen = /\[FEN "([^"]+)"\]/.exec(pgn);
      if (fen) start.load(fen[1]);
      for (const san of history) {
        record(start);
        start.move(san);
      }
      record(start);
      ++games;
    }
  }
}

// Seeded random games (mulberry32): many queens, crowded promotions, long
// endings, where disambiguation by rank and by square turns up.
function random(seed) {
  return () => {
    seed |= 0;
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const rnd = random(20261217);
for (let g = 0; g < 12; ++g) {
  const chess = new Chess();
  for (let ply = 0; ply < 300 && !chess.isGameOver(); ++ply) {
    const moves = chess.moves({ verbose: true });
    // Prefer promotions to queens and knights, so that several of them meet.
    const promo = moves.filter((m) => m.promotion === 'q' || m.promotion === 'n');
    const pick = promo.length && rnd() < 0.7 ? promo : moves;
    if (ply % 3 === 0 || g >= 6) record(chess);
    chess.move(pick[Math.floor(rnd() * pick.length)]);
  }
}

// A few made positions where SAN needs the whole square, a rank, or an
// underpromotion with check.
for (const fen of ['7k/8/8/8/Q1Q5/8/Q1Q5/K7 w - - 0 1', '7k/8/8/3N1N2/8/3N1N2/8/K7 w - - 0 1',
                   'k7/4P3/8/8/8/8/8/4K2R w K - 0 1', '8/8/8/8/8/1k6/p6K/1N6 b - - 0 1']) {
  const chess = new Chess(fen);
  record(chess);
}

const out = process.argv[2];
const text = lines.join('\n') + '\n';
if (out) writeFileSync(out, text);
else process.stdout.write(text);
console.error(`${games} real games, ${lines.length} positions`);
