// Writes the FEN corpus of the reader/writer benchmarks: the position after every
// ply of randomly played games, one FEN a line. The generator is seeded, so the
// same chess.js gives the same file.
//   node make_corpus.mjs > ../fen_corpus.txt
import { Chess } from 'chess.js';

const GAMES = 40;
const MAX_PLIES = 120;

// xorshift32, seeded: the corpus must be the same on every run.
let state = 0x6b69766f; // "kivo"
function random(n) {
  state ^= state << 13;
  state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5;
  state >>>= 0;
  return state % n;
}

const lines = [];
for (let g = 0; g < GAMES; ++g) {
  const chess = new Chess();
  for (let ply = 0; ply < MAX_PLIES && !chess.isGameOver(); ++ply) {
    const moves = chess.moves({ verbose: true });
    // Captures and pawn moves a little more often than the rest, as in played games.
    const keen = moves.filter((m) => m.captured || m.piece === 'p');
    const pool = keen.length > 0 && random(2) === 0 ? keen : moves;
    chess.move(pool[random(pool.length)]);
    lines.push(chess.fen());
  }
}
process.stdout.write(lines.join('\n') + '\n');
