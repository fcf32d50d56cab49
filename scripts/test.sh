#!/usr/bin/env bash
# Sets everything up, builds kivo with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
if [ -x scripts/test-extra.sh ]; then
  scripts/test-extra.sh
fi
