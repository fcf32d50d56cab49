"""Journeys of the board picture: on the clipboard for other programs, seen from
Black's side, and on a screen of twice the pixels."""

import os
import subprocess
import tempfile

from kivoe2e import (INITIAL, PIECE_CODES, SLOW, Art, Failure, Image, check, check_equal,
                     name_values, placement_board, wait_until)


def clipboard_targets(s):
    p = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], env=s.env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10 * SLOW)
    return p.stdout.decode(errors="replace").split() if p.returncode == 0 else []


def clipboard_png(s):
    """The clipboard's image/png as another program reads it, decoded."""
    p = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], env=s.env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10 * SLOW)
    if p.returncode != 0 or not p.stdout.startswith(b"\x89PNG"):
        raise Failure(f"no PNG on the clipboard: {p.stderr.decode(errors='replace')}")
    with tempfile.NamedTemporaryFile(suffix=".png", dir=s.root, delete=False) as f:
        f.write(p.stdout)
    return Image.load(f.name)


def picture_clipboard(j):
    """Ctrl+Alt+C puts the board picture on the clipboard: another program reads
    it as PNG, and it is the picture the GIF export writes."""
    s = j.s
    k = j.start_window()
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)

    s.step("Ctrl+Alt+C: the picture on the clipboard, the text gone")
    s.set_clipboard("some text")
    k.focus()
    s.key("ctrl+alt+c")
    wait_until("image/png among the clipboard's types", lambda: "image/png" in clipboard_targets(s))
    check(not s.clipboard(), "the clipboard still offers text")
    pasted = clipboard_png(s)
    first, count = pasted.differences(k.art.compose(after_e4))
    check(count == 0, f"{count} pixels of the pasted picture differ from the board, first {first}")

    s.step("the GIF of the same board has the same pixels")
    k.focus()
    s.key("ctrl+s")
    dialog = s.wait_window("^イメージを保存$", pid=k.pid)
    s.focus(dialog)
    s.key("Return")
    s.wait_no_window("^イメージを保存$", pid=k.pid)
    gif = wait_until("ChDiag0001.gif", lambda: find(s.root, "ChDiag0001.gif"))
    first, count = Image.load(gif).differences(pasted)
    check(count == 0, f"{count} pixels differ between the GIF and the pasted picture, first {first}")

    s.step("File menu by its access key: Alt+F, B")
    s.set_clipboard("again text")
    k.focus()
    s.key("alt+f")
    s.key("b")
    wait_until("image/png again", lambda: "image/png" in clipboard_targets(s))
    s.step("kivo closed: the picture can still be pasted")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    kept = wait_until("the picture after kivo ended", lambda: clipboard_png(s))
    first, count = kept.differences(pasted)
    check(count == 0, f"{count} pixels differ after kivo ended, first {first}")


def find(root, name):
    for folder, _, files in os.walk(root):
        if name in files:
            return os.path.join(folder, name)
    return None


def compose_turned(art, folder, placement):
    """The board as seen from Black's side: the Black-side board picture with the
    piece of file h - c, rank 1 + r at column c, row r."""
    spec = name_values(os.path.join(folder, "ImgSpec.txt"))
    img = Image.load(os.path.join(folder, spec["brdimgbk"]))
    pieces = placement_board(placement)
    s = art.sqr
    for rank in range(1, 9):
        for f in range(8):
            code = PIECE_CODES.get(pieces.get(f"{'abcdefgh'[f]}{rank}"), 6)
            dark = (f + rank) % 2 == 1  # a1 is dark
            img.paste(art.pieces, code * s, s if dark else 0, s, s,
                      art.a8_left + (7 - f) * s, art.a8_top + (rank - 1) * s)
    return img


def wait_turned(k, folder, placement):
    want = compose_turned(k.art, folder, placement)

    def probe():
        first, count = k.board_on_screen().differences(want)
        if count:
            raise Failure(f"{count} pixels differ from {placement} seen from Black, first {first}")
        return True
    wait_until(f"{placement} seen from Black's side", probe)


def board_from_black(j):
    """Ctrl+R turns the board: a drop on the square drawn at the top right lands on
    a1, the FEN stays the position's, and the view comes back after a restart."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("Ctrl+R: the board seen from Black's side")
    k.focus()
    s.key("ctrl+r")
    wait_turned(k, j.exe_dir, INITIAL)
    s.screenshot("turned")
    s.step("white queen from the box onto the square at the top right: a1")
    art = k.art
    top_right = k.at(art.a8_left + 7 * art.sqr + art.sqr // 2, art.a8_top + art.sqr // 2)
    j.drag(k, k.box("Q"), top_right)
    after = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/QNBQKBNR"
    wait_turned(k, j.exe_dir, after)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(after + " b Kkq - 0 1"))
    s.step("closed and started again: still seen from Black's side")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    check(b"Flipped=1\r\n" in j.read_prefs("Options.dta"), "Options.dta does not keep the view")
    k = j.start_window()
    wait_turned(k, j.exe_dir, after)
    s.step("Alt+V, R turns it back")
    k.focus()
    s.key("alt+v")
    s.key("r")
    k.wait_board(after)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def hidpi_twin(j):
    """At QT_SCALE_FACTOR=2 a drag from the box to e4 lands on e4 and the screen
    shows the board drawn from the 64-pixel twin, pixel for pixel."""
    s = j.s
    folder = j.exe_dir
    spec = name_values(os.path.join(folder, "ImgSpec.txt"))
    art = j.art
    board2 = Image.load(os.path.join(folder, spec["brdimg2x"]))
    pieces2 = Image.load(os.path.join(folder, spec["pcsimg2x"]))
    s2 = 2 * art.sqr
    k = j.start(env={"QT_SCALE_FACTOR": "2"})
    wid = wait_until("kivo's main window at scale 2", lambda: s.windows("^kivo$", k.pid), 15)[0]
    k.wid = wid
    # At twice the size the window does not fit the screen where it opens.
    s.xdotool("windowmove", "--sync", wid, 0, 0)
    x, y, w, h = s.geometry(wid)
    # The client area's top: where the twin board's left margin (the rank numbers)
    # stands. It is found only once the canvas is drawn from the twin.
    width = 2 * max(1, min(16, art.a8_left))
    margin = board2.crop(0, 0, width, board2.height).data

    def client_top():
        screen = s.grab()
        for top in range(y, y + h - board2.height):
            if screen.crop(x, top, width, board2.height).data == margin:
                return top
        return None
    origin = (x, wait_until("the twin board's margin in the window", client_top, 15))
    s.focus(wid)

    def at(px, py):  # a point of the window's own pixels, on the screen
        return origin[0] + 2 * px, origin[1] + 2 * py

    def twin_board(placement):
        img = board2.copy()
        pieces = placement_board(placement)
        for rank in range(1, 9):
            for f in range(8):
                code = PIECE_CODES.get(pieces.get(f"{'abcdefgh'[f]}{rank}"), 6)
                row = 8 - rank
                dark = (f + row) % 2 == 1
                img.paste(pieces2, code * s2, s2 if dark else 0, s2, s2,
                          2 * art.a8_left + f * s2, 2 * art.a8_top + row * s2)
        return img

    def wait_twin(placement):
        want = twin_board(placement)

        def probe():
            shown = s.grab().crop(origin[0], origin[1], want.width, want.height)
            first, count = shown.differences(want)
            if count:
                raise Failure(f"{count} pixels differ from the twin board, first {first}")
            return True
        wait_until(f"the twin board {placement}", probe)

    s.step("the initial position drawn from the twin")
    wait_twin(INITIAL)
    s.step("white knight from the box to e4")
    bx, by = art.box_centre("N")
    ex, ey = art.square_centre("e4")
    j.drag(k, at(bx, by), at(ex, ey))
    after = "rnbqkbnr/pppppppp/8/8/4N3/8/PPPPPPPP/RNBQKBNR"
    wait_twin(after)
    s.close_box(wid)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [picture_clipboard, board_from_black, hidpi_twin]
