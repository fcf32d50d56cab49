#!/usr/bin/env bash
# Builds kivo's Debian package in a build folder (cpack), checks it with Debian's
# own tools (lintian: no errors and no warnings; the menu entry with
# desktop-file-validate; the software-centre metainfo with appstreamcli),
# installs it with apt as a user would, checks what the user gets (kivo on the
# PATH, the menu entry with its icon, the shipped files beside the program, the
# manual page), starts the installed kivo in a virtual X session, and removes the
# package again.
#   scripts/check-deb.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$(realpath "${1:-build}")
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

fail() { echo "check-deb: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' kivo 2>/dev/null | grep -q "install ok installed"; then
  fail "a kivo package is installed already; remove it first (apt-get remove kivo)"
fi

rm -f "$BUILD"/kivo_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/kivo_*_*.deb)
echo "package: $DEB"
dpkg-deb --field "$DEB" Package Version Architecture Depends
for dep in libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n libgif7 fonts-ipafont-gothic fonts-ipafont-mincho xdg-utils xclip wl-clipboard; do
  dpkg-deb --field "$DEB" Depends | grep -q "\b$dep\b" || fail "the package does not depend on $dep"
done

# Debian's package checker; overrides, if ever needed, go into the package with
# a comment that says why.
echo "lintian:"
lintian --fail-on error,warning --display-level ">=warning" "$DEB" || fail "lintian finds errors or warnings"
desktop-file-validate "$ROOT/resources/kivo.desktop" || fail "kivo.desktop does not validate"
appstreamcli validate --no-net --pedantic "$ROOT/resources/org.example.kivo.metainfo.xml" \
  || fail "the AppStream metainfo does not validate"

installed=0
cleanup() {
  if [ $installed = 1 ]; then $SUDO apt-get remove -y -qq kivo >/dev/null || true; fi
}
trap cleanup EXIT

if ! $SUDO apt-get install -y -qq "$DEB" >/dev/null; then
  # The lists may be missing on a fresh machine.
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "$DEB" >/dev/null
fi
installed=1

[ "$(command -v kivo)" = /usr/bin/kivo ] || fail "kivo is not /usr/bin/kivo on the PATH"
[ -x /usr/lib/kivo/kivo ] || fail "no /usr/lib/kivo/kivo"
for f in ImgSpec.txt TextDiag.txt board.bmp pieces.bmp; do
  [ -f "/usr/lib/kivo/$f" ] || fail "no /usr/lib/kivo/$f"
done
DESKTOP=/usr/share/applications/kivo.desktop
[ -f $DESKTOP ] || fail "no $DESKTOP"
grep -qx "Exec=kivo %f" $DESKTOP || fail "$DESKTOP does not start kivo with the file opened"
grep -q "^MimeType=.*application/x-chess-pgn;" $DESKTOP || fail "$DESKTOP does not open PGN files"
MIMEXML=/usr/share/mime/packages/kivo.xml
[ -f $MIMEXML ] || fail "no $MIMEXML (the FEN file type)"
grep -q ":application/x-chess-fen:\*\.fen$" /usr/share/mime/globs2 2>/dev/null \
  || fail "the desktop's MIME database does not know *.fen after the install"
icon=$(sed -n 's/^Icon=//p' $DESKTOP)
ls /usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 || fail "no icon $icon in the hicolor theme"
desktop-file-validate $DESKTOP || fail "the installed $DESKTOP does not validate"
METAINFO=/usr/share/metainfo/org.example.kivo.metainfo.xml
appstreamcli validate --no-net "$METAINFO" >/dev/null || fail "no valid $METAINFO"
for f in /usr/share/doc/kivo/copyright /usr/share/doc/kivo/changelog.gz /usr/share/man/man1/kivo.1.gz; do
  [ -f "$f" ] || fail "no $f"
done
echo "installed: /usr/bin/kivo -> $(readlink /usr/bin/kivo), $DESKTOP, icon $icon"

# The installed kivo, started by its name through the PATH.
/usr/bin/python3 "$ROOT/tests/e2e/journeys.py" --build "$BUILD" --exe "$(command -v kivo)" installed_start

$SUDO apt-get remove -y -qq kivo >/dev/null
installed=0
[ ! -e /usr/bin/kivo ] || fail "/usr/bin/kivo is left after apt-get remove"
[ ! -e $DESKTOP ] || fail "$DESKTOP is left after apt-get remove"
[ ! -e "$METAINFO" ] || fail "$METAINFO is left after apt-get remove"
[ ! -e "$MIMEXML" ] || fail "$MIMEXML is left after apt-get remove"
echo "check-deb: the package installs, starts and removes cleanly"
