#!/usr/bin/env bash
# Runs the end-to-end journeys against a built kivo (default: build/bin/kivo), each
# in its own Xvfb session with a private session bus, as CTest tests:
#   tests/e2e/run.sh [build-folder] [ctest args]
# Screenshots of failing steps go to <build-folder>/e2e-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(realpath "${1:-build}")
shift || true
if [ ! -x "$BUILD/bin/kivo" ]; then
  echo "no kivo in $BUILD/bin: build it first (scripts/build.sh $BUILD)" >&2
  exit 1
fi
rm -rf "$BUILD/e2e-artifacts"
cmake -S tests/e2e -B "$BUILD/e2e" -DKIVO_BUILD_DIR="$BUILD" >/dev/null
ctest --test-dir "$BUILD/e2e" --output-on-failure "$@"
