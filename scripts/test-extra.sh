#!/usr/bin/env bash
# The checks beyond the unit tests, run by scripts/test.sh after them:
#  1. the whole test suite again, built with AddressSanitizer and UBSan, and the
#     end-to-end journeys with that build;
#  2. the fuzz targets for a bounded time;
#  3. the end-to-end journeys in a real X session;
#  4. the Debian package, installed, started and removed.
# Each step can be skipped with KIVO_SKIP_<STEP>=1 (ASAN, FUZZ, E2E, DEB).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
step_done() { echo "-- $1 took $((SECONDS - step_start)) s"; }

if [ "${KIVO_SKIP_ASAN:-0}" != 1 ]; then
  echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
  step_start=$SECONDS
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKIVO_SANITIZE=ON -DKIVO_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j"$(nproc)"
  (cd build-asan && \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    LSAN_OPTIONS=suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
  # The journeys once more with the sanitized kivo in a real X session (memcheck
  # and sanitizers do not mix: that journey stays with the plain build).
  if [ "${KIVO_SKIP_E2E:-0}" != 1 ] && [ -x tests/e2e/run.sh ]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      tests/e2e/run.sh build-asan -LE memcheck
  fi
  step_done "the sanitizer build and its tests"
fi

if [ "${KIVO_SKIP_FUZZ:-0}" != 1 ] && [ -x fuzz/run.sh ]; then
  echo "== fuzzing (bounded)"
  step_start=$SECONDS
  fuzz/run.sh "${KIVO_FUZZ_SECONDS:-20}"
  step_done "fuzzing"
fi

if [ "${KIVO_SKIP_E2E:-0}" != 1 ] && [ -x tests/e2e/run.sh ]; then
  echo "== end-to-end journeys"
  step_start=$SECONDS
  tests/e2e/run.sh build
  step_done "the end-to-end journeys"
fi

if [ "${KIVO_SKIP_DEB:-0}" != 1 ] && [ -x scripts/check-deb.sh ]; then
  echo "== Debian package"
  step_start=$SECONDS
  scripts/check-deb.sh build
  step_done "the package check"
fi
