#!/usr/bin/env bash
# Sets everything up, builds kivo and starts it. Without a display it starts the
# editor under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/kivo
else
  echo "No display: starting kivo under xvfb-run (virtual screen :99-style, nothing visible)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/kivo
fi
