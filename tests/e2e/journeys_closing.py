"""Journeys about the end of a run: leftovers of a killed store, signals during a
drag, and a store that fails at close."""

import os
import signal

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
    check_equal(sorted(os.listdir(s.prefs)), sorted(["LastEditing.dta"] + mine),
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


JOURNEYS = [leftover_temp_files, signal_during_drag, store_fails_at_close]
