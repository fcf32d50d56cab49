// chess.js load() plus fen() over the FEN corpus, one Chess object for all, as
// bench_fen's BM_ReadWriteCorpus does with kivo's reader and writer.
//   node bench_chessjs.mjs [corpus] [repetitions]
// Prints one line per repetition, then the median: nanoseconds of process CPU time
// per FEN, the time Google Benchmark's CPU column counts for bench_fen.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

// chess.js as tests/data/setup.sh installs it.
const { Chess } = createRequire(new URL('../tests/data/package.json', import.meta.url))('chess.js');

const corpusPath = process.argv[2] ?? new URL('../tests/data/random_games.fen', import.meta.url).pathname;
const repetitions = Number(process.argv[3] ?? 5);
const fens = readFileSync(corpusPath, 'latin1').split('\n').filter((l) => l.length > 0);

const chess = new Chess();
let sink = 0;
function pass() {
  for (const fen of fens) {
    chess.load(fen);
    sink += chess.fen().length;
  }
}

// Process CPU time in microseconds.
function cpuMicros() {
  const u = process.cpuUsage();
  return u.user + u.system;
}

// Warm-up: let the JIT settle before measuring.
const warmEnd = cpuMicros() + 1e6;
while (cpuMicros() < warmEnd) pass();

const results = [];
for (let r = 0; r < repetitions; ++r) {
  let passes = 0;
  const t0 = cpuMicros();
  let t1 = t0;
  while (t1 - t0 < 1e6) {
    pass();
    ++passes;
    t1 = cpuMicros();
  }
  const nsPerFen = ((t1 - t0) * 1e3) / (passes * fens.length);
  results.push(nsPerFen);
  console.log(`chessjs_load_fen/rep${r} ${nsPerFen.toFixed(1)} ns/FEN`);
}
results.sort((a, b) => a - b);
console.log(`chessjs_load_fen_median ${results[Math.floor(results.length / 2)].toFixed(1)} ns/FEN (${fens.length} FENs, sink ${sink % 10})`);
