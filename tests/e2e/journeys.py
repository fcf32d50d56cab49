#!/usr/bin/python3
"""kivo's end-to-end journeys: each one a user's session with the built program in
a real X session, driven only from outside. Run one with

    tests/e2e/journeys.py --build build JOURNEY

or list them with --list. A failing journey prints the step, a screenshot of the
screen at that moment (saved under <build>/e2e-artifacts/) and kivo's output.
"""

import argparse
import os
import shutil
import stat
import sys
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# The topic modules (journeys_*.py) import this module as "journeys": the same one.
sys.modules.setdefault("journeys", sys.modules[__name__])

import kivoe2e  # noqa: E402
from kivoe2e import (INITIAL, Art, Failure, Image, Kivo, Session, check, check_equal,  # noqa: E402
                     del_quotes, name_values, placement_board, wait_until)

# Client-area places of the controls the journeys use (the window at its designed
# size, with the shipped 296 x 304 board picture).
BTN_PASTE = (56, 355)        # "FENを貼り付け"
BTN_INITIAL = (50, 390)      # "初期配置"
BTN_CLEAR = (50, 425)        # "盤面クリア"
BTN_COPY_FEN = (485, 342)    # "FENのみをコピー"
BTN_COPY_BOTH = (463, 378)   # "テキスト図面とFENをコピー"
ED_HALF_MOVE = (507, 238)    # the half-move field of the settings panel
PANEL = (386, 53, 155, 225)  # the settings panel: left, top, width, height
OFF_BOARD = (460, 140)       # a point on the settings panel, off the 64 squares


class Journey:
    """What every journey has: its session, the built program and its shipped files."""

    def __init__(self, name, build, artifacts, wrapper=(), exe=None):
        self.build = os.path.abspath(build)
        # The program's folder: beside the executable, also when it is started
        # through a link (an installed kivo is /usr/bin/kivo -> ../lib/kivo/kivo).
        self.exe = exe or os.path.join(self.build, "bin", "kivo")
        self.exe_dir = os.path.dirname(os.path.realpath(self.exe))
        self.art = Art(self.exe_dir)
        template = name_values(os.path.join(self.exe_dir, "TextDiag.txt"))
        self.bef_fen = del_quotes(template.get("beffen", ""))
        self.aft_fen = del_quotes(template.get("aftfen", ""))
        self.wrapper = wrapper
        self.s = Session(name, artifacts)

    def wrapped(self, fen):
        return self.bef_fen + fen + self.aft_fen

    def start(self, art=None, **kw):
        return Kivo(self.s, self.exe, art or self.art, wrapper=self.wrapper, **kw)

    def start_window(self):
        k = self.start()
        k.wait_main_window()
        return k

    def prefs_file(self, name):
        return os.path.join(self.s.prefs, name)

    def read_prefs(self, name):
        with open(self.prefs_file(name), "rb") as f:
            return f.read()

    def red_in_panel(self, k):
        x, y = k.at(PANEL[0], PANEL[1])
        img = self.s.grab().crop(x, y, PANEL[2], PANEL[3])
        # The marks are red text, drawn antialiased: count the pixels of full red
        # with little green and blue, as the edges of red glyphs on white are.
        d = img.data
        return sum(1 for i in range(0, len(d), 3)
                   if d[i] >= 240 and d[i + 1] <= 64 and d[i + 2] <= 64)

    def copy_fen(self, k):
        """Clicks "FENのみをコピー"."""
        self.s.click(*k.at(*BTN_COPY_FEN))

    def drag(self, k, src, dst, modifiers=()):
        self.s.drag(*src, *dst, modifiers=modifiers)

    def quit_by_menu(self, k):
        """Alt+F opens the file menu, X is its quit item."""
        k.focus()
        self.s.key("alt+f")
        self.s.key("x")

    def close(self):
        self.s.close()


# ----------------------------------------------------------------------------
# Journeys


def first_start(j):
    """A first start with no files: the initial arrangement, the piece box, the
    window at its place and no message; the preferences folder is made and left
    empty; the clipboard keeps another program's text."""
    s = j.s
    s.step("another program holds text on the clipboard")
    s.set_clipboard("他のプログラムのテキスト")
    s.step("start kivo with no files")
    k = j.start_window()
    x, y, w, h = s.geometry(k.wid)
    check_equal((x, y), (265, 93), "window position")
    check_equal(w, j.art.client_w, "window width (no frame without a window manager)")
    check(h > j.art.client_h, f"window height {h} leaves no room for the menu bar")
    s.step("the board shows the initial arrangement")
    k.wait_board(INITIAL)
    s.step("the piece box shows the twelve pieces, white left, black right")
    screen = s.grab()
    sq = j.art.sqr
    for row in range(6):
        for col, code in ((0, 12 - row), (1, row)):
            bx, by = k.at(j.art.box_left + col * sq, j.art.box_top + row * sq)
            got = screen.crop(bx, by, sq, sq)
            want = j.art.pieces.crop(code * sq, 0, sq, sq)
            first, count = got.differences(want)
            check(count == 0, f"piece box cell of code {code}: {count} pixels differ, first {first}")
    s.step("no message box, nothing red in the settings panel")
    for title in ("^エラー$", "^情報$", "^kivo$"):
        others = [wid for wid in s.windows(title) if wid != k.wid]
        check(not others, f"unexpected window titled {title}: {others}")
    check_equal(j.red_in_panel(k), 0, "red pixels in the settings panel")
    s.step("the preferences folder exists and holds nothing yet")
    check(os.path.isdir(s.prefs), f"{s.prefs} was not created")
    check_equal(sorted(os.listdir(s.prefs)), [], "files in the preferences folder at start-up")
    s.step("the clipboard still holds the other program's text")
    s.wait_clipboard("他のプログラムのテキスト")
    s.step("the piece counts: the text diagram with counts, from the Other menu")
    k.focus()
    s.key("alt+m")
    s.key("j")
    s.key("ctrl+c")
    counts = wait_until("a text diagram on the clipboard",
                        lambda: (s.clipboard() or "") if "16" in (s.clipboard() or "") else None)
    line = [ln for ln in counts.split("\r\n") if "16" in ln and "/" not in ln]
    check(line and line[-1].count("16") == 2,
          f"no counts line with 16 and 16 in the text diagram:\n{counts}")
    s.step("close")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def drag_editing(j):
    """Builds a position by drags from the piece box, with a castling, an
    en-passant capture, a promotion, a Ctrl copy, a Shift kind change, an Alt
    colour change and a throw-away; the FEN on the clipboard as another program
    reads it."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("clear the board")
    s.click(*k.at(*BTN_CLEAR))
    k.wait_board("8/8/8/8/8/8/8/8")
    steps = [
        ("white king from the box to e1", k.box("K"), k.sq("e1"), (), "8/8/8/8/8/8/8/4K3"),
        ("white rook from the box to h1", k.box("R"), k.sq("h1"), (), "8/8/8/8/8/8/8/4K2R"),
        ("white rook from the box to a1", k.box("R"), k.sq("a1"), (), "8/8/8/8/8/8/8/R3K2R"),
        ("black king from the box to e8", k.box("k"), k.sq("e8"), (), "4k3/8/8/8/8/8/8/R3K2R"),
        ("black pawn from the box to d7", k.box("p"), k.sq("d7"), (), "4k3/3p4/8/8/8/8/8/R3K2R"),
        ("white pawn from the box to e5", k.box("P"), k.sq("e5"), (),
         "4k3/3p4/8/4P3/8/8/8/R3K2R"),
        ("black pawn double step d7-d5", k.sq("d7"), k.sq("d5"), (), "4k3/8/8/3pP3/8/8/8/R3K2R"),
    ]
    for name, src, dst, mods, placement in steps:
        s.step(name)
        j.drag(k, src, dst, mods)
        k.wait_board(placement)
    s.step("the settings followed the drags: FEN with castling KQ and en passant d6")
    check(j.red_in_panel(k) > 0, "no red mark in the settings panel after the drags")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped("4k3/8/8/3pP3/8/8/8/R3K2R w KQ d6 0 1"))
    steps = [
        ("white pawn takes en passant e5xd6", k.sq("e5"), k.sq("d6"), (),
         "4k3/8/3P4/8/8/8/8/R3K2R"),
        ("white king castles e1-g1: the rook goes to f1", k.sq("e1"), k.sq("g1"), (),
         "4k3/8/3P4/8/8/8/8/R4RK1"),
        ("Ctrl-drag copies the rook a1 to a3", k.sq("a1"), k.sq("a3"), ("ctrl",),
         "4k3/8/3P4/8/8/R7/8/R4RK1"),
        ("Shift-click makes the rook on a3 a bishop", k.sq("a3"), k.sq("a3"), ("shift",),
         "4k3/8/3P4/8/8/B7/8/R4RK1"),
        ("Alt-drag makes it a black bishop on c5", k.sq("a3"), k.sq("c5"), ("alt",),
         "4k3/8/3P4/2b5/8/8/8/R4RK1"),
        ("the rook on f1 dragged off the board is gone", k.sq("f1"), k.at(*OFF_BOARD), (),
         "4k3/8/3P4/2b5/8/8/8/R5K1"),
        ("white pawn d6-d7", k.sq("d6"), k.sq("d7"), (), "4k3/3P4/8/2b5/8/8/8/R5K1"),
        ("white pawn d7-d8 becomes a queen", k.sq("d7"), k.sq("d8"), (),
         "3Qk3/8/8/2b5/8/8/8/R5K1"),
    ]
    for name, src, dst, mods, placement in steps:
        s.step(name)
        j.drag(k, src, dst, mods)
        k.wait_board(placement)
    s.step("FENのみをコピー: the FEN as another program reads it")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped("3Qk3/8/8/2b5/8/8/8/R5K1 b - - 0 1"))
    s.step("quit with the menu")
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status")


def paste_fen(j):
    """FEN text put on the clipboard by another program, pasted with Ctrl+V (also
    while an edit field has the focus) and with the button, copied back with the
    menu; a text that is no FEN gives the error box and changes nothing."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    s.step("a FEN inside a Japanese sentence, from another program, with Ctrl+V")
    s.set_clipboard(f"次の局面です：{after_e4} b KQkq e3 0 1 でした。\n")
    k.focus()
    s.key("ctrl+v")
    k.wait_board(after_e4)
    check_equal(j.red_in_panel(k), 0, "red pixels in the settings panel after a paste")
    s.step("copy it back with the Edit menu (Alt+E, K)")
    s.key("alt+e")
    s.key("k")
    s.wait_clipboard(j.wrapped(f"{after_e4} b KQkq e3 0 1"))
    s.step("an EPD record of four fields with the paste button")
    s.set_clipboard("r3k2r/8/8/8/8/8/8/R3K2R w Kq -")
    s.click(*k.at(*BTN_PASTE))
    k.wait_board("r3k2r/8/8/8/8/8/8/R3K2R")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"))
    s.step("Ctrl+V while the half-move field has the focus pastes the position")
    s.set_clipboard("8/8/8/3k4/8/3K4/8/8 w - - 12 40")
    s.click(*k.at(*ED_HALF_MOVE))
    s.key("ctrl+v")
    k.wait_board("8/8/8/3k4/8/3K4/8/8")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped("8/8/8/3k4/8/3K4/8/8 w - - 12 40"))
    s.step("a text with a slash but not 64 squares: the error box, nothing changes")
    s.set_clipboard("26/05 の局面")
    k.focus()
    s.key("ctrl+v")
    box = s.wait_window("^エラー$", pid=k.pid)
    print("  error box:", s.screenshot("fen-error-box"))
    s.focus(box)
    s.key("Return")
    s.wait_no_window("^エラー$", pid=k.pid)
    k.wait_board("8/8/8/3k4/8/3K4/8/8")
    check(k.running(), "kivo ended after the FEN error")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


# A template of our own in the preferences folder, in code page 932.
TEMPLATE = "\r\n".join([
    "テスト用の図面",
    "局面図",
    "8 ........", "7 ........", "6 ........", "5 ........",
    "4 ........", "3 ........", "2 ........", "1 ........",
    "Lines=9",
    "Rank=2,3,4,5,6,7,8,9",
    "File=3,4,5,6,7,8,9,10",
    "Men=k,q,r,b,n,p,.,P,N,B,R,Q,K",
    "BefFEN='FEN: '",
    "AftFEN=''",
    "BefWhiteNum='白 '",
    "BetWtBkNum=' '",
    "BefBlackNum='黒 '",
]) + "\r\n"


def diagram(placement, fen_rest, counts=None):
    """The text diagram of our template, as the clipboard should hold it."""
    board = placement_board(placement)
    lines = ["局面図"]
    for rank in range(8, 0, -1):
        lines.append(f"{rank} " + "".join(board.get(f"{f}{rank}", ".") for f in "abcdefgh"))
    if counts:
        lines.append(f"白 {counts[0]} 黒 {counts[1]}")
    lines.append(f"FEN: {placement} {fen_rest}")
    return "".join(line + "\r\n" for line in lines)


def text_diagram(j):
    """The text diagram from a template in the preferences folder: Ctrl+C, the
    button, Shift at the release appending, the counts line from the Other menu,
    and Ctrl+C while an edit field has the focus."""
    s = j.s
    os.makedirs(s.prefs)
    with open(j.prefs_file("TextDiag.txt"), "wb") as f:
        f.write(TEMPLATE.encode("cp932"))
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("Ctrl+C copies the text diagram and the FEN")
    d0 = diagram(INITIAL, "w KQkq - 0 1")
    s.key("ctrl+c")
    s.wait_clipboard(d0)
    s.step("e2-e4, then Shift held at the release on the button appends")
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)
    d1 = diagram(after_e4, "b KQkq e3 0 1")
    s.click(*k.at(*BTN_COPY_BOTH), modifiers=("shift",))
    s.wait_clipboard(d0 + d1)
    s.step("the button without Shift replaces")
    s.click(*k.at(*BTN_COPY_BOTH))
    s.wait_clipboard(d1)
    s.step("the counts line, switched on in the Other menu (Alt+M, J)")
    k.focus()
    s.key("alt+m")
    s.key("j")
    s.key("ctrl+c")
    s.wait_clipboard(diagram(after_e4, "b KQkq e3 0 1", counts=(16, 16)))
    s.step("a black knight thrown away: the counts follow")
    after = "r1bqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    j.drag(k, k.sq("b8"), k.at(*OFF_BOARD))
    k.wait_board(after)
    d2 = diagram(after, "b KQkq e3 0 1", counts=(16, 15))
    s.step("Ctrl+C while the half-move field has the focus still copies the diagram")
    s.click(*k.at(*ED_HALF_MOVE))
    s.key("ctrl+c")
    s.wait_clipboard(d2)
    s.step("Shift-release appends to another program's text that has no line end")
    s.set_clipboard("メモ: ")
    s.click(*k.at(*BTN_COPY_BOTH), modifiers=("shift",))
    s.wait_clipboard("メモ: " + d2)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def close_and_restart(j):
    """The position survives closing with the close box and with the menu; the
    stored line is the FEN line; another program's clipboard text survives the
    restore."""
    s = j.s
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    after_d5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR"
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("e2-e4, then the close box")
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status after the close box")
    line = j.wrapped(f"{after_e4} b KQkq e3 0 1")
    check_equal(j.read_prefs("LastEditing.dta"), (line + "\r\n").encode("cp932"),
                "LastEditing.dta after the close box")
    s.step("another program's text on the clipboard, then a restart")
    s.set_clipboard("他のプログラムのテキスト")
    k = j.start_window()
    x, y, _, _ = s.geometry(k.wid)
    check_equal((x, y), (265, 93), "window position after the restart")
    k.wait_board(after_e4)
    s.wait_clipboard("他のプログラムのテキスト")
    check_equal(j.red_in_panel(k), 0, "red pixels in the settings panel after the restore")
    j.copy_fen(k)
    s.wait_clipboard(line)
    s.step("d7-d5, then File > Quit (Alt+F, X)")
    j.drag(k, k.sq("d7"), k.sq("d5"))
    k.wait_board(after_d5)
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status after the menu's quit")
    line = j.wrapped(f"{after_d5} w KQkq d6 0 1")
    check_equal(j.read_prefs("LastEditing.dta"), (line + "\r\n").encode("cp932"),
                "LastEditing.dta after the menu's quit")
    s.step("the next start shows it again")
    k = j.start_window()
    k.wait_board(after_d5)
    j.copy_fen(k)
    s.wait_clipboard(line)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def close_without_prefs_folder(j):
    """The preferences folder deleted while kivo runs: closing shows the error
    report and the window stays open; with the folder back, closing stores the
    position and ends kivo."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)
    s.step("the preferences folder goes, then the close box")
    shutil.rmtree(s.prefs)
    s.close_box(k.wid)
    # The standard error report is a box titled "kivo", beside the main window.
    box = wait_until("the error report",
                     lambda: [w for w in s.windows("^kivo$", k.pid) if w != k.wid])[0]
    print("  error report:", s.screenshot("close-error"))
    s.focus(box)
    s.key("Return")
    wait_until("the error report to go",
               lambda: not [w for w in s.windows("^kivo$", k.pid) if w != k.wid])
    check(k.running(), "kivo ended although the position could not be stored")
    check(s.windows("^kivo$", k.pid) == [k.wid], "the main window is gone")
    check(not os.path.exists(s.prefs), "the preferences folder came back by itself")
    s.step("the folder back, the close box again")
    os.makedirs(s.prefs)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    check_equal(j.read_prefs("LastEditing.dta"),
                (j.wrapped(f"{after_e4} b KQkq e3 0 1") + "\r\n").encode("cp932"),
                "LastEditing.dta")


def find_file(root, name):
    for folder, _, files in os.walk(root):
        if name in files:
            return os.path.join(folder, name)
    return None


def check_gif(j, path, placement, art=None):
    art = art or j.art
    with open(path, "rb") as f:
        head = f.read(6)
    check(head in (b"GIF87a", b"GIF89a"), f"{path} does not start like a GIF: {head!r}")
    img = Image.load(path)
    check_equal((img.width, img.height), (art.board.width, art.board.height),
                f"size of {os.path.basename(path)}")
    want = art.compose(placement)
    first, count = img.differences(want)
    if count and len(want.colours()) <= 256:
        raise Failure(f"{path}: {count} pixels differ from the board, first {first}")
    # A picture of more than 256 colours may be reduced: close, not equal.
    worst = max((abs(a - b) for a, b in zip(img.data, want.data)), default=0)
    check(worst <= 64, f"{path}: colours differ from the board by up to {worst}")


def save_picture(j):
    """Saving the board picture: twice with the suggested names into the dialog's
    folder, once under a typed path with another extension, and the numbering
    after a restart."""
    s = j.s
    k = j.start_window()
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)

    def save(keys, answer):
        k.focus()
        for key in keys:
            s.key(key)
        dialog = s.wait_window("^イメージを保存$", pid=k.pid)
        s.focus(dialog)
        if answer:
            s.key("ctrl+a")
            s.type_text(answer)
        s.key("Return")
        s.wait_no_window("^イメージを保存$", pid=k.pid)

    s.step("Ctrl+S, accept the suggested name")
    save(["ctrl+s"], None)
    first = wait_until("ChDiag0001.gif", lambda: find_file(s.root, "ChDiag0001.gif"))
    folder = os.path.dirname(first)
    print(f"  the dialog saved into {folder}")
    check_gif(j, first, after_e4)
    check_equal(j.read_prefs("LstFGName.dta"), b"ChDiag0001\r\n", "LstFGName.dta")
    s.step("File > Save image (Alt+F, S), accept the next suggestion")
    save(["alt+f", "s"], None)
    second = os.path.join(folder, "ChDiag0002.gif")
    wait_until("ChDiag0002.gif in the same folder", lambda: os.path.exists(second))
    check_gif(j, second, after_e4)
    check_equal(j.read_prefs("LstFGName.dta"), b"ChDiag0002\r\n", "LstFGName.dta")
    s.step("a typed path with .png gives a PNG picture board.png there")
    pictures = os.path.join(s.root, "pictures")
    os.makedirs(pictures)
    save(["ctrl+s"], os.path.join(pictures, "board.png"))
    png = os.path.join(pictures, "board.png")
    wait_until("board.png", lambda: os.path.exists(png))
    with open(png, "rb") as f:
        check_equal(f.read(8), b"\x89PNG\r\n\x1a\n", "the start of board.png")
    check(not os.path.exists(os.path.join(pictures, "board.gif")), "board.gif was written")
    first, count = Image.load(png).differences(j.art.compose(after_e4))
    check_equal(count, 0, f"pixels of board.png unlike the board (first {first})")
    check_equal(j.read_prefs("LstFGName.dta"), b"board\r\n", "LstFGName.dta")
    s.step("a typed path with another extension gives a GIF picture: game.bmp -> game.gif")
    save(["ctrl+s"], os.path.join(pictures, "game.bmp"))
    board = os.path.join(pictures, "game.gif")
    wait_until("game.gif", lambda: os.path.exists(board))
    check(not os.path.exists(os.path.join(pictures, "game.bmp")), "game.bmp was written")
    check_gif(j, board, after_e4)
    check_equal(j.read_prefs("LstFGName.dta"), b"game\r\n", "LstFGName.dta")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    s.step("after a restart the suggestion goes on from game: game01.gif")
    k = j.start_window()
    save(["ctrl+s"], None)
    wait_until("game01.gif", lambda: find_file(s.root, "game01.gif"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def window_resized(j):
    """The window made wider and taller: the board and the piece box stay, the
    buttons anchored to the right and bottom edges follow them."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    x, y, w, h = s.geometry(k.wid)
    s.step("100 pixels wider, 60 taller")
    s.xdotool("windowsize", k.wid, w + 100, h + 60)
    wait_until("the new size", lambda: s.geometry(k.wid)[2:] == (w + 100, h + 60))
    k.wait_board(INITIAL)
    s.step("drags still land on their squares, and the box still gives pieces")
    after = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after)
    j.drag(k, k.box("q"), k.sq("a5"))
    after = "rnbqkbnr/pppppppp/8/q7/4P3/8/PPPP1PPP/RNBQKBNR"
    k.wait_board(after)
    s.step("FENのみをコピー moved with the right and bottom edges")
    s.click(*k.at(BTN_COPY_FEN[0] + 100, BTN_COPY_FEN[1] + 60))
    s.wait_clipboard(j.wrapped(f"{after} w KQkq - 0 1"))
    s.step("盤面クリア moved with the bottom edge only")
    s.click(*k.at(BTN_CLEAR[0], BTN_CLEAR[1] + 60))
    k.wait_board("8/8/8/8/8/8/8/8")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def larger_board(j):
    """The 64-pixel picture set copied into the preferences folder, as the README
    tells: a larger window, the board and the piece box at that size, drags, the
    FEN and a picture of the larger board."""
    s = j.s
    os.makedirs(s.prefs)
    theme = os.path.join(j.exe_dir, "themes", "64")
    for f in os.listdir(theme):
        shutil.copy(os.path.join(theme, f), s.prefs)
    art = Art(s.prefs)
    check_equal(art.sqr, 64, "square size of the 64-pixel set")
    k = j.start(art=art)
    k.wait_main_window()
    k.wait_board(INITIAL)
    _, _, w, _ = s.geometry(k.wid)
    ew, eh = w - 551, art.client_h - 456
    check(ew >= art.board.width - 296, f"the window is only {w} pixels wide")
    s.step("a white knight from the box to f3, e7-e5")
    j.drag(k, k.box("N"), k.sq("f3"))
    j.drag(k, k.sq("e7"), k.sq("e5"))
    after = "rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKBNR"
    k.wait_board(after)
    s.click(*k.at(BTN_COPY_FEN[0] + ew, BTN_COPY_FEN[1] + eh))
    s.wait_clipboard(j.wrapped(f"{after} w KQkq e6 0 1"))
    s.step("the picture has the larger board's size")
    k.focus()
    s.key("ctrl+s")
    dialog = s.wait_window("^イメージを保存$", pid=k.pid)
    s.focus(dialog)
    s.key("ctrl+a")
    path = os.path.join(s.root, "large.gif")
    s.type_text(path)
    s.key("Return")
    wait_until("large.gif", lambda: os.path.exists(path))
    check_gif(j, path, after, art)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def expect_fatal_box(j, k):
    """The start-up error box and no main window; OK ends kivo with status 1."""
    s = j.s
    box = s.wait_window("^エラー$", pid=k.pid, timeout=15)
    print("  error box:", s.screenshot("fatal-box"))
    check(not s.windows("^kivo$", k.pid), "the main window is shown behind the error box")
    _, _, w, h = s.geometry(box)
    check(w < 600 and h < 300, f"the error box is {w}x{h}")
    s.focus(box)
    s.key("Return")
    check_equal(k.wait_exit(), 1, "exit status after a start-up failure")
    check(not s.windows("^kivo$"), "a main window is left")


def prefs_folder_is_a_file(j):
    """A file named kivo_Prefs in the documents folder: the fatal box, no main
    window, exit status 1 after Return."""
    s = j.s
    os.makedirs(s.documents)
    with open(s.prefs, "w") as f:
        f.write("not a folder\n")
    k = j.start()
    expect_fatal_box(j, k)
    check(os.path.isfile(s.prefs), "kivo_Prefs is no longer the file it was")


def missing_bitmap(j):
    """An ImgSpec.txt in the preferences folder naming a bitmap that is not
    there: its error box, no main window, exit 1, nothing written."""
    s = j.s
    os.makedirs(s.prefs)
    with open(j.prefs_file("ImgSpec.txt"), "wb") as f:
        f.write(b"BrdImg=missing.bmp\r\nPcsImg=pieces.bmp\r\nSqrSize=32\r\na8Left=25\r\na8Top=16\r\n")
    k = j.start()
    expect_fatal_box(j, k)
    check_equal(sorted(os.listdir(s.prefs)), ["ImgSpec.txt"], "files in the preferences folder")


def documents_from_user_dirs(j):
    """The documents folder that the desktop's user-dirs.dirs names holds the
    preferences folder."""
    s = j.s
    documents = os.path.join(s.home, "書類")
    os.makedirs(documents)
    with open(os.path.join(s.home, ".config", "user-dirs.dirs"), "w") as f:
        f.write('XDG_DOCUMENTS_DIR="$HOME/書類"\n')
    k = j.start_window()
    k.wait_board(INITIAL)
    prefs = os.path.join(documents, "kivo_Prefs")
    check(os.path.isdir(prefs), f"{prefs} was not created")
    check(not os.path.exists(s.prefs), f"{s.prefs} was created as well")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    check(os.path.isfile(os.path.join(prefs, "LastEditing.dta")), "no LastEditing.dta in 書類/kivo_Prefs")


def about_box(j):
    """The About box from the Other menu (Alt+M, A): the "情報" box over the
    window, dismissed with Return; the board is whole again afterwards."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("Alt+M, A")
    s.key("alt+m")
    s.key("a")
    box = s.wait_window("^情報$", pid=k.pid)
    print("  About box:", s.screenshot("about-box"))
    bx, by, bw, bh = s.geometry(box)
    check(bw < 500 and bh < 400, f"the About box is {bw}x{bh}")
    s.step("Return closes it; kivo goes on")
    s.focus(box)
    s.key("Return")
    s.wait_no_window("^情報$", pid=k.pid)
    check(k.running(), "kivo ended with the About box")
    k.wait_board(INITIAL)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def write_script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def help_guide(j):
    """Help opens the guide in the browser named in favbrwsr.txt; a browser that
    does not start gives its error box, then the desktop's opener gets the page;
    a desktop that finds no browser gives the box that says where the guide is."""
    s = j.s
    guide = os.path.join(j.exe_dir, "kivo_guide.html")
    tools = os.path.join(s.root, "tools")
    os.makedirs(tools)
    browser_log = os.path.join(s.root, "browser.log")
    opener_log = os.path.join(s.root, "opener.log")
    write_script(os.path.join(tools, "my browser"), f'printf "%s\\n" "$@" > "{browser_log}"\n')
    write_script(os.path.join(tools, "xdg-open"), f'printf "%s\\n" "$@" > "{opener_log}"\n')
    os.makedirs(s.prefs)
    with open(j.prefs_file("favbrwsr.txt"), "w") as f:
        f.write(f'"{tools}/my browser"\r\nsecond line is ignored\r\n')
    path_env = {"PATH": tools + os.pathsep + os.environ.get("PATH", "")}
    k = j.start(env=path_env)
    k.wait_main_window()
    s.step("Alt+M, H: the browser of favbrwsr.txt gets the guide")
    s.key("alt+m")
    s.key("h")
    wait_until("the browser to start", lambda: os.path.exists(browser_log))
    with open(browser_log) as f:
        check_equal(f.read().splitlines(), [guide], "the browser's arguments")
    check(not os.path.exists(opener_log), "the desktop's opener was asked as well")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    s.step("a browser that does not exist: the error box, then the desktop's opener")
    with open(j.prefs_file("favbrwsr.txt"), "w") as f:
        f.write(f"{tools}/no-such-browser\r\n")
    k = j.start(env=path_env)
    k.wait_main_window()
    s.key("alt+m")
    s.key("h")
    box = s.wait_window("^エラー$", pid=k.pid)
    print("  error box:", s.screenshot("browser-error-box"))
    s.focus(box)
    s.key("Return")
    wait_until("the desktop's opener", lambda: os.path.exists(opener_log)
               and os.path.getsize(opener_log) > 0)
    with open(opener_log) as f:
        opened = f.read().strip()
    check(opened in (guide, "file://" + guide), f"the opener got {opened!r}, not the guide")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    s.step("no favbrwsr.txt and a desktop without a browser: a box says where the guide is")
    os.remove(j.prefs_file("favbrwsr.txt"))
    os.remove(opener_log)
    write_script(os.path.join(tools, "xdg-open"),
                 f'printf "%s\\n" "$@" > "{opener_log}"\nexit 3\n')
    k = j.start(env=path_env)
    k.wait_main_window()
    s.key("alt+m")
    s.key("h")
    box = s.wait_window("^エラー$", pid=k.pid)
    print("  no-browser box:", s.screenshot("no-browser-box"))
    check(os.path.exists(opener_log), "the desktop's opener was not asked")
    s.focus(box)
    s.key("Return")
    s.wait_no_window("^エラー$", pid=k.pid)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def memcheck_tour(j):
    """A short tour of most commands, for the run under valgrind: a paste, drags
    with and without modifier keys, the FEN and the text diagram on the
    clipboard, a picture saved, the About box, and the quit from the menu."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL, timeout=30)
    s.step("paste a position")
    s.set_clipboard("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1")
    k.focus()
    s.key("ctrl+v")
    k.wait_board("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R")
    s.step("drags: a castling, a Ctrl copy, a Shift and an Alt change, one thrown away")
    j.drag(k, k.sq("e1"), k.sq("c1"))
    j.drag(k, k.sq("a2"), k.sq("a4"), ("ctrl",))
    j.drag(k, k.sq("b2"), k.sq("b2"), ("shift",))
    j.drag(k, k.sq("h7"), k.sq("h5"), ("alt",))
    j.drag(k, k.box("N"), k.sq("e4"))
    j.drag(k, k.sq("h8"), k.at(*OFF_BOARD))
    placement = "r3k3/ppppppp1/8/7P/P3N3/8/PKPPPPPP/2KR3R"
    k.wait_board(placement)
    s.step("copy the FEN and the text diagram")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{placement} b q - 0 1"))
    s.key("ctrl+c")
    wait_until("the text diagram", lambda: (s.clipboard() or "").endswith(
        j.wrapped(f"{placement} b q - 0 1") + "\r\n"))
    s.step("save the picture")
    k.focus()
    s.key("ctrl+s")
    dialog = s.wait_window("^イメージを保存$", pid=k.pid)
    s.focus(dialog)
    s.key("ctrl+a")
    s.type_text(os.path.join(s.root, "tour.gif"))
    s.key("Return")
    wait_until("tour.gif", lambda: os.path.exists(os.path.join(s.root, "tour.gif")))
    s.step("the About box")
    k.focus()
    s.key("alt+m")
    s.key("a")
    box = s.wait_window("^情報$", pid=k.pid)
    s.focus(box)
    s.key("Return")
    s.wait_no_window("^情報$", pid=k.pid)
    s.step("quit with the menu")
    j.quit_by_menu(k)
    check_equal(k.wait_exit(timeout=60), 0, "exit status")


def installed_start(j):
    """An installed kivo started through the link on the PATH: it finds its
    shipped files beside the real executable, shows the initial arrangement, and
    stores the position when closed."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    check(os.path.isfile(j.prefs_file("LastEditing.dta")), "no LastEditing.dta")


JOURNEYS = {f.__name__: f for f in (
    first_start, drag_editing, paste_fen, text_diagram, close_and_restart, save_picture,
    prefs_folder_is_a_file, missing_bitmap, documents_from_user_dirs, about_box, help_guide,
    window_resized, larger_board, close_without_prefs_folder)}


def load_topic_journeys():
    """Journeys of one topic each live in journeys_<topic>.py beside this file: each
    such module has a JOURNEYS list of functions that take a Journey."""
    import importlib
    for entry in sorted(os.listdir(os.path.dirname(os.path.abspath(__file__)))):
        if entry.startswith("journeys_") and entry.endswith(".py"):
            module = importlib.import_module(entry[:-3])
            for f in module.JOURNEYS:
                if f.__name__ in JOURNEYS:
                    raise SystemExit(f"journey {f.__name__} is defined twice ({entry})")
                JOURNEYS[f.__name__] = f


load_topic_journeys()


HERE = os.path.dirname(os.path.abspath(__file__))


def valgrind_command(log_pattern):
    return ["valgrind", "--tool=memcheck", "--error-exitcode=99", "--leak-check=full",
            "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
            "--num-callers=40", "--gen-suppressions=all", "--child-silent-after-fork=yes",
            f"--suppressions={os.path.join(HERE, 'valgrind.supp')}",
            f"--log-file={log_pattern}"]


def memcheck_verdict(log_pattern):
    """Every valgrind log of the journey: no error left after the suppressions
    (valgrind.supp: a leak counts only when kivo's own code allocated the block;
    every other error counts wherever it happens)."""
    import glob
    import re
    logs = sorted(glob.glob(log_pattern.replace("%p", "*")))
    check(logs, f"no valgrind log matches {log_pattern}")
    problems = []
    for log in logs:
        with open(log, errors="replace") as f:
            text = f.read()
        summary = re.findall(r"ERROR SUMMARY: (\d+) errors", text)
        if not summary:
            problems.append(f"{log}: no ERROR SUMMARY (valgrind did not finish)")
            continue
        if int(summary[-1]):
            # The error records: the blocks of "==pid== " lines up to the first blank one.
            records = [b for b in re.split(r"\n==\d+== \n", text)
                       if re.search(r"Invalid|uninitialised|definitely lost|Syscall param"
                                    r"|Mismatched|overlap", b)]
            problems.append(f"{log}: {summary[-1]} errors" + "".join("\n" + b for b in records[:3]))
        print(f"  memcheck log: {log} ({summary[-1]} errors)")
    if problems:
        raise Failure("memcheck:\n" + "\n".join(problems))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--build", default="build", help="the build folder (kivo in <build>/bin)")
    ap.add_argument("--artifacts", help="screenshots go here (default <build>/e2e-artifacts)")
    ap.add_argument("--exe", help="the kivo to start (default <build>/bin/kivo)")
    ap.add_argument("--list", action="store_true", help="list the journeys")
    ap.add_argument("--valgrind", action="store_true",
                    help="run kivo under valgrind's memcheck (suppressions: valgrind.supp)")
    ap.add_argument("journey", nargs="?")
    args = ap.parse_args()
    if args.list:
        print("\n".join(JOURNEYS))
        return 0
    journeys = dict(JOURNEYS, memcheck_tour=memcheck_tour, installed_start=installed_start)
    if args.journey not in journeys:
        ap.error(f"unknown journey {args.journey!r}; --list shows them")
    artifacts = args.artifacts or os.path.join(args.build, "e2e-artifacts")
    name = args.journey + ("-memcheck" if args.valgrind else "")
    j = Journey(name, args.build, artifacts, exe=args.exe)
    logs = os.path.join(os.path.abspath(artifacts), f"{name}-%p.valgrind.log")
    if args.valgrind:
        kivoe2e.SLOW = max(kivoe2e.SLOW, 20.0)
        j.wrapper = valgrind_command(logs)
        # Code that PCRE2 compiles at run time (Qt's regular expressions) is beyond
        # what memcheck can follow: it reports conditional jumps on uninitialised
        # values inside it. Qt interprets the expressions instead when told so.
        j.s.env["QT_ENABLE_REGEXP_JIT"] = "0"
    try:
        journeys[args.journey](j)
        if args.valgrind:
            memcheck_verdict(logs)
        print(f"[{name}] passed")
        return 0
    except Exception as e:  # noqa: BLE001 - every failure gets its screenshot
        if args.valgrind:
            try:
                memcheck_verdict(logs)
            except Failure as verdict:
                print(verdict)
        print(f"\n[{name}] FAILED at step {j.s.step_count:02d} '{j.s.step_name}':", flush=True)
        if isinstance(e, Failure):
            print(f"  {e}")
        else:
            traceback.print_exc(file=sys.stdout)
        try:
            print(f"  screen at the failure: {j.s.screenshot('FAILED-' + j.s.step_name)}")
        except Exception as shot:  # noqa: BLE001
            print(f"  (no screenshot: {shot})")
        for p in j.s.programs:
            out = p.output().strip()
            if out:
                print(f"  --- output of {os.path.basename(p.log_path)} ---\n{out}")
        return 1
    finally:
        j.close()


if __name__ == "__main__":
    sys.exit(main())
