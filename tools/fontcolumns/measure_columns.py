#!/usr/bin/python3
"""Tells which fonts keep the columns of kivo's text diagrams.

The shipped template draws with full-width characters (box lines, full-width piece
letters, ・ and ：) and the copy adds half-width digits and letters (the FEN, the
counts). The columns stay in line only in a font where every full-width character is
exactly as wide as two half-width ones. For each font family named (default: IPAGothic,
IPAPGothic and DejaVu Sans Mono) this prints whether the font has all the characters
and the width of each full-width character in half-width units, measured with
ImageMagick from the font file that fontconfig gives for the family.

    tools/fontcolumns/measure_columns.py ["Font Family" ...]

Needs fontconfig (fc-match, fc-list) and ImageMagick (convert).
"""

import os
import subprocess
import sys

FULL = "　┌─┐│└┘１８ａｈｋｑｒｂｎｐＫＱＲＢＮＰ・："
HALF = "0123456789/abcdefghkqrnpKQRBNPw-"  # a blank is trimmed from a label


def out(cmd):
    env = dict(os.environ, LANG="C.UTF-8")  # ImageMagick reads the label text by the locale
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                          check=False).stdout.decode("utf-8", "replace").strip()


def advance(path, ch):
    """The advance of one character: the width of 20 copies less that of 10, over 10,
    so that ImageMagick's margins cancel out."""
    def width(n):
        w = out(["convert", "-font", path, "-pointsize", "40", f"label:{ch * n}",
                 "-format", "%w", "info:"])
        return int(w)
    return (width(20) - width(10)) / 10


def missing(family, chars):
    """The characters that the family has no glyph for."""
    gone = []
    for ch in sorted(set(chars)):
        if not out(["fc-list", f"{family}:charset={ord(ch):x}", "family"]):
            gone.append(ch)
    return gone


def measure(family):
    path = out(["fc-match", "-f", "%{file}", family])
    found = out(["fc-match", "-f", "%{family}", family])
    if family.lower() not in found.lower().split(","):
        return f"{family}: not installed (fontconfig gives {found})"
    lacking = missing(family, FULL + HALF)
    half = {advance(path, c) for c in HALF if c not in lacking}
    lines = [f"{family} ({path})"]
    if len(half) != 1:
        lines.append(f"  half-width characters differ in width: {sorted(half)} -> NO")
        return "\n".join(lines)
    unit = half.pop()
    ratios = {c: advance(path, c) / unit for c in FULL if c not in lacking}
    wrong = {c: r for c, r in ratios.items() if abs(r - 2.0) > 0.01}
    if lacking:
        lines.append("  no glyph for " + "".join(lacking)
                     + " (another font stands in, with its own widths)")
    if wrong:
        lines.append("  full-width not two half-widths: "
                     + ", ".join(f"{c} {r:.2f}" for c, r in sorted(wrong.items())))
    lines.append("  keeps the columns: " + ("yes" if not lacking and not wrong else "NO"))
    return "\n".join(lines)


def main():
    families = sys.argv[1:] or ["IPAGothic", "IPAPGothic", "DejaVu Sans Mono"]
    for family in families:
        print(measure(family))
    return 0


if __name__ == "__main__":
    sys.exit(main())
