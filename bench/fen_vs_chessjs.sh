#!/usr/bin/env bash
# kivo's FEN reader and writer next to chess.js, over the same corpus in one run:
# bench_fen's BM_ReadWriteCorpus (ReadFEN then FEN2Buff of every FEN) and
# bench_chessjs.mjs (load() then fen()), in turn, ROUNDS times. Both
# count process CPU time per FEN; the medians and their ratio come last.
#   bench/fen_vs_chessjs.sh [build dir] [rounds]
# Needs tests/data/setup.sh run once (chess.js from npm).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
rounds="${2:-5}"
corpus="$here/../tests/data/random_games.fen"
[ -d "$here/../tests/data/node_modules/chess.js" ] || { echo "run tests/data/setup.sh first" >&2; exit 1; }

kivo=()
chessjs=()
for ((i = 0; i < rounds; ++i)); do
  k=$("$build/bench/bench_fen" --benchmark_filter='^BM_ReadWriteCorpus$' --benchmark_min_time=1 \
      --benchmark_counters_tabular=true 2>/dev/null | awk '/BM_ReadWriteCorpus/ { v = $NF; sub(/ns$/, "", v); if ($NF ~ /us$/) { sub(/us$/, "", v); v *= 1000 } print v }')
  c=$(node "$here/bench_chessjs.mjs" "$corpus" 1 | awk '/_median/ { print $2 }')
  echo "round $((i + 1)): kivo $k ns/FEN, chess.js $c ns/FEN"
  kivo+=("$k")
  chessjs+=("$c")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mk=$(median "${kivo[@]}")
mc=$(median "${chessjs[@]}")
echo "median: kivo ReadFEN+FEN2Buff $mk ns/FEN, chess.js load()+fen() $mc ns/FEN"
awk -v k="$mk" -v c="$mc" 'BEGIN { printf "kivo is %.1f times as fast as chess.js\n", c / k }'
