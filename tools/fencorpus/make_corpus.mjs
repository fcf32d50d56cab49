// Makes the FEN corpus of the peer round-trip journey from real games.
//
//   cd /tmp && npm install chess.js@1.4.0
//   node tools/fencorpus/make_corpus.mjs /tmp/node_modules/chess.js/benchmarks/benchmark.pgn \
//       > tools/fencorpus/corpus.fen
//
// The games are the 100 rated Lichess games (public domain) that chess.js ships for its
// benchmark. From every game it takes, when they occur: the first position after a double
// pawn step that a pawn could take en passant, the position after the last double pawn
// step, the first position with only some castling rights left, the position half-way
// through, and the final position (these carry the high move numbers). Each line is one
// FEN; the en-passant field follows the FEN standard (the square behind every double
// step, whether or not a pawn can take there).
// The output depends only on the games file, so a rerun gives the same corpus.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";

const pgnPath = process.argv[2];
if (!pgnPath) {
  console.error("usage: node make_corpus.mjs GAMES.pgn > corpus.fen");
  process.exit(2);
}
// chess.js is looked for beside the games file's package (node_modules/chess.js/...).
const require = createRequire(join(dirname(pgnPath), "..", "package.json"));
const { Chess } = require("chess.js");

const games = readFileSync(pgnPath, "utf8")
  .split(/\r?\n(?=\[Event )/)
  .filter((g) => g.trim());

// The FEN after a move, with the standard en-passant field.
function fenAfter(chess, move) {
  const f = chess.fen().split(" ");
  f[3] = move && move.flags.includes("b") ? move.to[0] + (move.color === "w" ? "3" : "6") : "-";
  return f.join(" ");
}

// A pawn of the side to move stands beside the pawn that just made a double step.
function epCapturable(chess, move) {
  if (!move || !move.flags.includes("b")) return false;
  const file = move.to.charCodeAt(0);
  return [file - 1, file + 1].some((c) => {
    if (c < 97 || c > 104) return false;
    const p = chess.get(String.fromCharCode(c) + move.to[1]);
    return p && p.type === "p" && p.color !== move.color;
  });
}

const seen = new Set();
const out = [];
function take(fen) {
  if (!seen.has(fen)) {
    seen.add(fen);
    out.push(fen);
  }
}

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
    const castling = fen.split(" ")[2];
    if (!ep && epCapturable(replay, m)) ep = fen;
    if (m.flags.includes("b")) lastDouble = fen;
    if (!partial && castling !== "-" && castling !== "KQkq") partial = fen;
  }
  if (!fens.length) continue;
  const middle = fens[Math.floor(fens.length / 2)];
  for (const fen of [ep, lastDouble, partial, middle, fens[fens.length - 1]])
    if (fen) take(fen);
}
process.stdout.write(out.join("\n") + "\n");
