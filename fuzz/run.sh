#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in
# build-fuzz/ and runs each for the given number of seconds (default 20).
# Needs clang and libclang-rt-14-dev (the libFuzzer runtime).
set -euo pipefail
seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/artifacts"
for t in fenreader textdiag moveread pgnread; do
  # New inputs go to the working corpus in build-fuzz/; the seeds stay as they are.
  work="$build/corpus/$t"
  mkdir -p "$work"
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1 \
    "$work" "$root/fuzz/corpus/$t"
done
