#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing kivo need.
# Idempotent: does nothing when everything is there. Runs apt-get as root, or
# through sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev fontconfig file
  libgif-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev llvm-14
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  xvfb xauth xdg-utils x11-utils xdotool xclip wl-clipboard libxcb1-dev imagemagick dbus-daemon dbus-bin
  valgrind python3 python3-dbus at-spi2-core python3-xlib
  lintian desktop-file-utils appstream
  xboard chessx stockfish pgn-extract
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "kivo setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
