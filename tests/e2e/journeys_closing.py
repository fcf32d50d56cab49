"""Journeys about the end of a run: leftovers of a killed store, signals during a
drag, and a store that fails at close."""

import os
import signal
import struct
import time

from journeys import INITIAL, check, check_equal
from kivoe2e import wait_until


def wait_square(k, placement, name):
    """Waits until one square of the window looks as in the board of a placement
    (the rest may be covered by a dragged piece)."""
    art = k.art
    f, rank = "abcdefgh".index(name[0]), int(name[1])
    x, y = art.a8_left + f * art.sqr, art.a8_top + (8 - rank) * art.sqr
    want = art.compose(placement).crop(x, y, art.sqr, art.sqr)
    wait_until(f"{name} as in {placement}",
               lambda: not k.board_on_screen().crop(x, y, art.sqr, art.sqr).differences(want)[1])


def leftover_temp_files(j):
    """kivo killed with SIGKILL leaves what its store was writing: the next start
    removes those temporary files from kivo_Prefs, and nothing else."""
    s = j.s
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    k = j.start_window()
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    stored = j.read_prefs("LastEditing.dta")

    s.step("a kivo killed with SIGKILL, and what killed stores leave in kivo_Prefs")
    k = j.start_window()
    os.kill(k.pid, signal.SIGKILL)
    k.wait_exit()
    leftovers = [".LastEditing.dta.k9Xq2Z", ".LstFGName.dta.000aaa", ".Options.dta.ZZZZZZ"]
    for name in leftovers:
        with open(j.prefs_file(name), "wb") as f:
            f.write(b"rnbqkbnr/pppp" * 1000)  # a store cut off in the middle
    # Files of the user's that only look alike.
    mine = [".notes.txt.k9Xq2Z", "LastEditing.dta.k9Xq2Z", ".LastEditing.dta.bak"]
    for name in mine:
        with open(j.prefs_file(name), "wb") as f:
            f.write(b"mine")
    s.step("the next start removes kivo's leftovers only")
    k = j.start_window()
    k.wait_board(after_e4)
    # The drag e2-e4 was a move: the kept moves are stored beside the position.
    check_equal(sorted(os.listdir(s.prefs)), sorted(["LastEditing.dta", "LastGame.pgn"] + mine),
                "kivo_Prefs after the start")
    check_equal(j.read_prefs("LastEditing.dta"), stored, "LastEditing.dta")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    check(not [n for n in os.listdir(s.prefs) if n.startswith(".LastEditing.dta.")
               and n != ".LastEditing.dta.bak"], "the store at close left a temporary file")


def signal_during_drag(j):
    """SIGTERM and SIGINT (Ctrl+C in the terminal) during a drag: the drag ends as
    if the piece were put back, then the whole position is stored and kivo ends.
    A piece from the box vanishes."""
    s = j.s
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    for sig in (signal.SIGTERM, signal.SIGINT):
        name = signal.Signals(sig).name
        k = j.start_window()
        if sig == signal.SIGTERM:
            j.drag(k, k.sq("e2"), k.sq("e4"))
        k.wait_board(after_e4)
        s.step(f"{name} while the white king is dragged from e1 to e3")
        x0, y0 = k.sq("e1")
        x1, y1 = k.sq("e3")
        s.mouse("mousemove", x0, y0, "mousedown", 1, "mousemove", x0 + 5, y0 - 10,
                "mousemove", x1, y1)
        # The drag is on: e1 shows empty while the king is lifted.
        wait_square(k, after_e4.replace("RNBQKBNR", "RNBQ1BNR"), "e1")
        os.kill(k.pid, sig)
        check_equal(k.wait_exit(), 0, f"exit status after {name}")
        s.mouse("mouseup", 1)
        check_equal(j.read_prefs("LastEditing.dta"),
                    (j.wrapped(f"{after_e4} b KQkq e3 0 1") + "\r\n").encode("cp932"),
                    f"LastEditing.dta after {name} during the drag")

    s.step("SIGTERM while a queen from the box is dragged over d5")
    k = j.start_window()
    k.wait_board(after_e4)
    x0, y0 = k.box("Q")
    x1, y1 = k.sq("d5")
    s.mouse("mousemove", x0, y0, "mousedown", 1, "mousemove", x0 - 10, y0, "mousemove", x1, y1)
    # The drag is on: the queen's picture lies over d5.
    wait_until("the queen over d5", lambda: k.board_on_screen().differences(
        k.art.compose(after_e4))[1] > 0)
    os.kill(k.pid, signal.SIGTERM)
    check_equal(k.wait_exit(), 0, "exit status")
    s.mouse("mouseup", 1)
    check_equal(j.read_prefs("LastEditing.dta"),
                (j.wrapped(f"{after_e4} b KQkq e3 0 1") + "\r\n").encode("cp932"),
                "LastEditing.dta after SIGTERM during a drag from the box")
    k = j.start_window()
    k.wait_board(after_e4)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def store_fails_at_close(j):
    """LastEditing.dta cannot be written at close: a box says so and offers to close
    without storing; its default button keeps the window open."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("LastEditing.dta is a folder, then the close box")
    os.makedirs(j.prefs_file("LastEditing.dta"))

    def question():
        return wait_until("the box about the failed store",
                          lambda: [w for w in s.windows("^kivo$", k.pid) if w != k.wid])[0]
    s.close_box(k.wid)
    box = question()
    print("  the box:", s.screenshot("store-failed"))
    s.step("Return (the default button) keeps the window open")
    s.focus(box)
    s.key("Return")
    wait_until("the box to go", lambda: not [w for w in s.windows("^kivo$", k.pid) if w != k.wid])
    check(k.running(), "kivo ended although the position could not be stored")
    check_equal(s.windows("^kivo$", k.pid), [k.wid], "kivo's windows")
    s.step("Escape keeps it open as well")
    s.close_box(k.wid)
    box = question()
    s.focus(box)
    s.key("Escape")
    wait_until("the box to go", lambda: not [w for w in s.windows("^kivo$", k.pid) if w != k.wid])
    check(k.running(), "kivo ended on Escape")
    s.step("the close box again, then 「保存せずに終了」 (Alt+Q)")
    s.close_box(k.wid)
    box = question()
    s.focus(box)
    s.key("alt+q")
    check_equal(k.wait_exit(), 0, "exit status after closing without storing")
    check(os.path.isdir(j.prefs_file("LastEditing.dta")), "the folder in the way was touched")


def write_noise_bmp(path, width, height):
    """A 24-bit BMP of random pixels of 256 colours: its GIF has the exact palette
    and hardly compresses, so a large one takes a while to write."""
    index = os.urandom(width * height)
    green = bytes((v * 7) % 256 for v in range(256))
    blue = bytes((v * 13 + 5) % 256 for v in range(256))
    pixels = bytearray(3 * width * height)
    pixels[0::3] = index.translate(blue)
    pixels[1::3] = index.translate(green)
    pixels[2::3] = index
    size = 54 + len(pixels)
    header = (b"BM" + struct.pack("<IHHI", size, 0, 0, 54) +
              struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835,
                          0, 0))
    with open(path, "wb") as f:
        f.write(header)
        f.write(pixels)


def killed_picture_replace(j):
    """kivo killed with SIGKILL while it replaces a large picture: the temporary
    file beside the picture, far from kivo_Prefs, is gone after the next start, and
    the picture is the old one or the new one, whole."""
    s = j.s
    sqr = 512  # a board of 4096 pixels
    os.makedirs(s.prefs, exist_ok=True)
    with open(j.prefs_file("ImgSpec.txt"), "wb") as f:
        f.write(f"BrdImg=board.bmp\r\nPcsImg=pieces.bmp\r\nSqrSize={sqr}\r\n"
                "a8Left=0\r\na8Top=0\r\n".encode())
    write_noise_bmp(j.prefs_file("board.bmp"), 8 * sqr, 8 * sqr)
    write_noise_bmp(j.prefs_file("pieces.bmp"), 13 * sqr, 2 * sqr)
    folder = s.documents  # where the save dialog opens at first
    picture = os.path.join(folder, "ChDiag0001.gif")
    old = b"GIF89a" + b"old picture" * 100

    def temporaries():
        return [n for n in os.listdir(folder) if n.startswith(".ChDiag0001.gif.")]

    caught = False
    for attempt in range(4):
        s.step(f"a large picture replaces the old one, and kivo is killed meanwhile ({attempt + 1})")
        with open(picture, "wb") as f:
            f.write(old)
        k = j.start()
        k.wid = s.wait_window("^kivo$", timeout=30, pid=k.pid)
        k.focus()
        s.key("ctrl+s")
        dialog = s.wait_window("^イメージを保存$", pid=k.pid, timeout=15)
        s.focus(dialog)
        # A name of an extension kivo does not write: kivo writes ChDiag0001.gif
        # and asks first whether to replace it (Yes is the default).
        s.key("ctrl+a")
        s.type_text("ChDiag0001.bmp")
        s.key("Return")
        question = wait_until("kivo's question whether to replace", lambda: [
            w for w in s.windows("^イメージを保存$", k.pid) if w != dialog], 15)[0]
        s.focus(question)
        s.key("Return")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and k.running() and not temporaries():
            time.sleep(0.0005)
        if temporaries():
            os.kill(k.pid, signal.SIGKILL)
            k.wait_exit()
            caught = bool(temporaries())
        else:
            k.stop()
        if caught:
            break
    check(caught, "never caught kivo while it wrote the picture")
    left = temporaries()
    notes = [n for n in os.listdir(s.prefs) if n.startswith(".kivo-temp.")]
    check_equal(len(notes), 1, "notes of the temporary file in kivo_Prefs")

    s.step("the next start removes the leftover beside the picture")
    k = j.start()
    k.wid = s.wait_window("^kivo$", timeout=30, pid=k.pid)
    check_equal(temporaries(), [], f"leftovers beside the picture (were {left})")
    check_equal([n for n in os.listdir(s.prefs) if n.startswith(".kivo-temp.")], [],
                "notes in kivo_Prefs")
    with open(picture, "rb") as f:
        now = f.read()
    check(now == old or (now.startswith(b"GIF89a") and now.endswith(b";")),
          "the picture is the old one or a whole new one")
    k.stop()


JOURNEYS = [leftover_temp_files, signal_during_drag, store_fails_at_close, killed_picture_replace]
