#!/usr/bin/env bash
# Installs chess.js 1.4.0 from npm into bench/chessjs/node_modules (not committed),
# as package-lock.json pins it. Needs node and npm.
set -euo pipefail
cd "$(dirname "$0")"
npm ci --no-audit --no-fund
