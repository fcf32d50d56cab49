#!/usr/bin/env bash
# Installs chess.js 1.4.0 from npm into tests/data/node_modules (not committed),
# as package-lock.json pins it: for make.mjs and bench/bench_chessjs.mjs. Needs
# node and npm.
set -euo pipefail
cd "$(dirname "$0")"
npm ci --no-audit --no-fund
