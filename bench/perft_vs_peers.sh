#!/usr/bin/env bash
# perft side by side, in one run, on the standard test positions at the same
# depths: kivo (bench/perft_cli), Stockfish ("go perft N", Debian package
# stockfish) and chess.js (perft(), installed from npm into a temporary folder).
# Every count is checked against the others; then nodes per second and the
# ratios. kivo and Stockfish count the last level in bulk (the size of the legal
# move list); chess.js makes every leaf move.
#   bench/perft_vs_peers.sh [build dir] [extra depth]
# All three run the base depths below (chess.js takes about a second for each).
# extra depth (default 0) deepens every position for kivo and Stockfish, whose
# clocks need more nodes to be read well; chess.js (and kivo's rate against it)
# stays at the base depth.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
extra="${2:-0}"
cli="$build/bench/perft_cli"
[ -x "$cli" ] || { echo "build the perft_cli target first" >&2; exit 1; }
sf="$(command -v stockfish || echo /usr/games/stockfish)"
[ -x "$sf" ] || { echo "stockfish not found (Debian package stockfish)" >&2; exit 1; }

# name|FEN|depth
positions=(
  "initial|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|4"
  "Kiwipete|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|3"
  "position 3|8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1|5"
  "position 4|r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1|4"
  "position 5|rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8|3"
  "position 6|r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10|3"
)

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm install --silent --no-audit --no-fund chess.js@1.4.0 >/dev/null)
cat > "$tmp/perft.mjs" <<'JS'
import { Chess } from 'chess.js';
const [fen, depth] = [process.argv[2], Number(process.argv[3])];
const chess = new Chess(fen);
const t0 = performance.now();
const n = chess.perft(depth);
const ms = performance.now() - t0;
console.log(`nodes ${n} ms ${ms.toFixed(3)}`);
JS

# Stockfish in one session: the network is loaded before the first clock, and
# the time of each "go perft" runs from the command to "Nodes searched".
sf_perft() {
  python3 - "$sf" "$1" "$2" <<'PY'
import subprocess, sys, time
sf, fen, depth = sys.argv[1], sys.argv[2], sys.argv[3]
p = subprocess.Popen([sf], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
def send(s): p.stdin.write(s + "\n"); p.stdin.flush()
def until(prefix):
    for line in p.stdout:
        if line.startswith(prefix): return line
send("uci"); until("uciok")
send("isready"); until("readyok")
send("position fen " + fen)
send("isready"); until("readyok")
t0 = time.perf_counter()
send("go perft " + depth)
line = until("Nodes searched")
ms = (time.perf_counter() - t0) * 1000
send("quit"); p.wait()
print("nodes %s ms %.3f" % (line.split(":")[1].strip(), ms))
PY
}

field() { awk -v k="$1" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }'; }
nps() { awk -v n="$1" -v ms="$2" 'BEGIN { printf "%.3f", (ms > 0) ? n / ms / 1000 : 0 }'; }

printf '%-11s %5s %11s | %10s %10s %10s | %8s %8s\n' position depth nodes "kivo Mn/s" "SF Mn/s" "cjs Mn/s" "kivo/SF" "kivo/cjs"
status=0
tk=0; ts=0; nk=0; tc=0; nc=0; tkc=0
for entry in "${positions[@]}"; do
  IFS='|' read -r name fen depth <<< "$entry"
  d=$((depth + extra))
  k=$("$cli" "$d" $fen)
  s=$(sf_perft "$fen" "$d")
  c=$(node "$tmp/perft.mjs" "$fen" "$depth")
  kn=$(field nodes <<< "$k"); kms=$(field ms <<< "$k")
  sn=$(field nodes <<< "$s"); sms=$(field ms <<< "$s")
  cn=$(field nodes <<< "$c"); cms=$(field ms <<< "$c")
  if [ "$kn" != "$sn" ]; then echo "$name: kivo $kn, Stockfish $sn nodes" >&2; status=1; fi
  if [ "$extra" = 0 ] && [ "$kn" != "$cn" ]; then echo "$name: kivo $kn, chess.js $cn nodes" >&2; status=1; fi
  # chess.js at the base depth: kivo's rate there is what it is compared with.
  if [ "$extra" = 0 ]; then kcms=$kms; kcn=$kn; else
    kc=$("$cli" "$depth" $fen); kcn=$(field nodes <<< "$kc"); kcms=$(field ms <<< "$kc"); fi
  kr=$(nps "$kn" "$kms"); sr=$(nps "$sn" "$sms"); cr=$(nps "$cn" "$cms"); kcr=$(nps "$kcn" "$kcms")
  printf '%-11s %5s %11s | %10s %10s %10s | %8s %8s\n' "$name" "$d" "$kn" "$kr" "$sr" "$cr" \
    "$(awk -v a="$kr" -v b="$sr" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$kcr" -v b="$cr" 'BEGIN { printf "%.0f", a / b }')"
  tk=$(awk -v a="$tk" -v b="$kms" 'BEGIN { print a + b }'); nk=$((nk + kn))
  ts=$(awk -v a="$ts" -v b="$sms" 'BEGIN { print a + b }')
  tc=$(awk -v a="$tc" -v b="$cms" 'BEGIN { print a + b }'); nc=$((nc + cn))
  tkc=$(awk -v a="$tkc" -v b="$kcms" 'BEGIN { print a + b }')
done
nkc=$nc
awk -v nk="$nk" -v tk="$tk" -v ts="$ts" -v nc="$nc" -v tc="$tc" -v tkc="$tkc" -v nkc="$nkc" 'BEGIN {
  printf "all: kivo %.1f, Stockfish %.1f, chess.js %.1f million nodes/s\n", nk / tk / 1000, nk / ts / 1000, nc / tc / 1000
  printf "kivo makes %.2f of Stockfish'"'"'s nodes per second and %.0f times those of chess.js\n", ts / tk, (nkc / tkc) / (nc / tc)
}'
exit $status
