"""Journeys of the board without a mouse: what a screen reader finds of the board,
the piece box and the status line on the accessibility bus, and an ending set
up, finished in the settings panel and copied with keys alone."""

import os
import re
import subprocess

from journeys import INITIAL, Failure, check, check_equal, wait_until
from journeys_desktop import A11Y_PROPS, ACCESSIBLE, ScreenReader

TABLE = "org.a11y.atspi.Table"
TEXT = "org.a11y.atspi.Text"
# AtspiRole and AtspiStateType numbers, as a screen reader goes by them.
ROLE_LIST, ROLE_LIST_ITEM, ROLE_TABLE, ROLE_TABLE_CELL = 31, 32, 55, 56
STATE_FOCUSED = 12


class BoardReader(ScreenReader):
    """The screen reader's view, with the tables, states and texts the board and
    the status line need."""

    def role_number(self, ref):
        return int(self._node(ref).GetRole(dbus_interface=ACCESSIBLE))

    def description(self, ref):
        return str(self._node(ref).Get(ACCESSIBLE, "Description", dbus_interface=A11Y_PROPS))

    def states(self, ref):
        words = self._node(ref).GetState(dbus_interface=ACCESSIBLE)
        return {32 * i + bit for i, word in enumerate(words) for bit in range(32) if word >> bit & 1}

    def text(self, ref):
        return str(self._node(ref).GetText(0, -1, dbus_interface=TEXT))

    def table_size(self, ref):
        node = self._node(ref)
        return (int(node.Get(TABLE, "NRows", dbus_interface=A11Y_PROPS)),
                int(node.Get(TABLE, "NColumns", dbus_interface=A11Y_PROPS)))

    def cell_at(self, ref, row, column):
        return tuple(self._node(ref).GetAccessibleAt(row, column, dbus_interface=TABLE))

    def find_all(self, ref, wanted, limit=14):
        """Every object below `ref` (breadth first) for which wanted(role, name)
        holds; the cells of tables and lists are not walked into."""
        found, level = [], [ref]
        for _ in range(limit):
            below = []
            for r in level:
                for c in self.children(r):
                    role, name = self.role(c), self.name(c)
                    if wanted(role, name):
                        found.append((c, role, name))
                    if role not in ("table", "list", "menu bar"):
                        below.append(c)
            if not below:
                break
            level = below
        return found

    def find(self, ref, role, name):
        found = self.find_all(ref, lambda r, n: r == role and n == name)
        check(found, f"no {role} named {name!r} on the accessibility bus")
        return found[0][0]


class Announcements:
    """The events a screen reader hears: it registers for them with the registry
    (programs send only what someone listens to) and dbus-monitor writes them down
    as they pass on the accessibility bus."""

    EVENTS = ("object:state-changed:focused", "object:property-change:accessible-name",
              "object:property-change:accessible-description", "object:text-changed")

    def __init__(self, session, reader):
        dbus = reader.dbus
        bus = dbus.bus.BusConnection(session.env["DBUS_SESSION_BUS_ADDRESS"])
        address = str(bus.get_object("org.a11y.Bus", "/org/a11y/bus")
                      .GetAddress(dbus_interface="org.a11y.Bus"))
        registry = reader.bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
        for event in self.EVENTS:
            registry.RegisterEvent(event, dbus.Array([], signature="s"), "",
                                   dbus_interface="org.a11y.atspi.Registry")
        self.log_path = os.path.join(session.root, "a11y-events.log")
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(
            ["dbus-monitor", "--address", address,
             "type='signal',interface='org.a11y.atspi.Event.Object'"],
            env=session.env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        session.programs.append(self)  # ended with the session

    def heard(self):
        """(member, path, the string arguments) of every event so far."""
        with open(self.log_path, "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
        events = []
        for block in re.split(r"\n(?=signal )", text):
            head = re.match(r"signal .*?path=([^;]+);.*?member=(\w+)", block)
            if head:
                events.append((head[2], head[1], re.findall(r'string "(.*)"', block)))
        return events

    def wait(self, what, member, paths=None, argument=None):
        """Waits for an event of `member` on one of `paths` (any object when None)
        with a string argument that holds `argument`."""
        def probe():
            return any(m == member and (paths is None or p in paths)
                       and (argument is None or any(argument in a for a in args))
                       for m, p, args in self.heard())
        wait_until(f"the event {member} of {what}", probe)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.log.close()

    def output(self):
        return ""


def wait_board_with_cursor(k, placement, cursor, timeout=5):
    """Waits until the window shows the board of a placement, pixel for pixel, but
    for the square under the keyboard's cursor, whose frame the screen shows."""
    art = k.art
    expected = art.compose(placement)
    cx, cy = art.square_centre(cursor)
    left, top = cx - art.sqr // 2, cy - art.sqr // 2

    def probe():
        shown = k.board_on_screen()
        wanted = expected.copy()
        wanted.paste(shown, left, top, art.sqr, art.sqr, left, top)
        first, count = shown.differences(wanted)
        if count:
            raise Failure(f"{count} board pixels differ from {placement}, first {first}")
        return True
    wait_until(f"the board {placement} with the cursor on {cursor}", probe, timeout)


def kivo_window(reader):
    return wait_until("kivo's window on the accessibility bus",
                      lambda: reader.window("kivo", "kivo"), timeout=15)


def screen_reader_board(j):
    """With a screen reader on the session's own accessibility bus: the board is a
    table 「盤面」 of 64 cells named by square and content in reading order; after
    F2 the cursor's cell is the focused one; a piece typed renames its cell; the
    piece box is a list 「駒箱」 of twelve named pieces; the status line's FEN is a
    readable text that follows the position, and a warning's full sentence is
    there to be read. Each change is announced: the focus, the new name, the
    changed text and the new sentences."""
    s = j.s
    reader = BoardReader(s)
    heard = Announcements(s, reader)
    k = j.start_window()
    k.wait_board(INITIAL)
    window = kivo_window(reader)

    s.step("the board: a table of 64 named cells in reading order")
    board = reader.find(window, "table", "盤面")
    check_equal(reader.table_size(board), (8, 8), "rows and columns of the board")
    cells = reader.children(board)
    check_equal(len(cells), 64, "cells of the board")
    names = [reader.name(c) for c in cells]
    check_equal(names[0], "a8 黒のルーク", "the first cell")
    check_equal(names[4], "e8 黒のキング", "cell 4")
    check_equal(names[28], "e5 空き", "cell 28")
    check_equal(names[52], "e2 白のポーン", "cell 52")
    check_equal(names[63], "h1 白のルーク", "the last cell")
    check_equal(reader.role_number(board), ROLE_TABLE, "role of the board")
    check_equal({reader.role_number(c) for c in cells}, {ROLE_TABLE_CELL}, "role of the cells")
    check_equal(reader.name(reader.cell_at(board, 4, 4)), "e4 空き", "the cell at row 4, column 4")

    s.step("F2: the cursor's cell (e4) is the focused one")
    k.focus()
    s.key("F2")

    def focused_cells():
        return [reader.name(c) for c in reader.children(board)
                if STATE_FOCUSED in reader.states(c)]
    wait_until("the focused cell e4", lambda: focused_cells() == ["e4 空き"])
    heard.wait("e4", "StateChanged", paths={cells[36][1]}, argument="focused")
    s.key("Up")
    wait_until("the focused cell e5", lambda: focused_cells() == ["e5 空き"])

    s.step("a white pawn typed on e5: its cell is renamed")
    s.key("P")
    wait_board_with_cursor(k, "rnbqkbnr/pppppppp/8/4P3/8/8/PPPPPPPP/RNBQKBNR", "e5")
    wait_until("the new name of e5",
               lambda: reader.name(reader.cell_at(board, 3, 4)) == "e5 白のポーン")
    check_equal(focused_cells(), ["e5 白のポーン"], "the focused cell after the edit")
    heard.wait("e5", "PropertyChange", paths={cells[28][1]}, argument="accessible-name")

    s.step("the piece box: a list of twelve named pieces")
    box = reader.find(window, "list", "駒箱")
    items = [reader.name(c) for c in reader.children(box)]
    check_equal(len(items), 12, "pieces in the piece box")
    check_equal(items[0], "駒箱 白のキング", "the first piece")
    check_equal(items[10], "駒箱 黒のナイト", "piece 10")
    check_equal(reader.role_number(box), ROLE_LIST, "role of the piece box")
    check_equal({reader.role_number(c) for c in reader.children(box)}, {ROLE_LIST_ITEM},
                "role of its pieces")

    s.step("the status line: the FEN as a text, the warnings with their sentences")
    fen = reader.find(window, "text", "FEN")
    wait_until("the FEN on the bus", lambda: reader.text(fen)
               == "rnbqkbnr/pppppppp/8/4P3/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1")
    s.key("alt+e")
    s.key("n")  # 盤面クリア
    wait_board_with_cursor(k, "8/8/8/8/8/8/8/8", "e5")
    wait_until("the FEN of the empty board",
               lambda: reader.text(fen) == "8/8/8/8/8/8/8/8 w - - 0 1")
    heard.wait("the FEN", "TextChanged", paths={fen[1]},
               argument="8/8/8/8/8/8/8/8 w - - 0 1")

    def warnings():
        """The objects named 「警告 n 件」 and their sentences."""
        found = reader.find_all(window, lambda role, name: name.startswith("警告 "))
        return {ref[1]: reader.description(ref) for ref, _, _ in found}
    wait_until("the warnings' sentences", lambda: any(
        "白のキングが盤上にありません。" in d for d in warnings().values()))
    # The bridge announces a new description without its text: the reader asks.
    heard.wait("the warnings", "PropertyChange", argument="accessible-description",
               paths={p for p, d in warnings().items() if "白のキング" in d})
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status")


def keyboard_ending(j):
    """King and rook against king, set up with keys only: the board cleared from
    the menu, the pieces typed at the cursor, the side to move and castling set in
    the settings panel with Tab and Space, the FEN copied with
    Ctrl+Shift+C and read by another program; then a FEN typed into the status
    line."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    k.focus()
    s.step("Alt+E, N: 盤面クリア")
    s.key("alt+e")
    s.key("n")
    k.wait_board("8/8/8/8/8/8/8/8")

    s.step("F2, then the pieces typed at the cursor (e4 at first)")
    s.key("F2")
    s.key("Up", "Up", "Up", "Up", "k")                # e8: the black king
    s.key("Page_Down", "K")                           # e1: the white king
    s.key("Right", "Right", "Right", "R")             # h1: the white rook
    wait_board_with_cursor(k, "4k3/8/8/8/8/8/8/4K2R", "h1")

    s.key("ctrl+shift+c")
    # The rook dropped last: Black to move, and 0-0 by the king and rook at home.
    s.wait_clipboard(j.wrapped("4k3/8/8/8/8/8/8/4K2R b K - 0 1"))

    s.step("Tab to the side-to-move buttons: Space turns White on")
    s.key("Tab", "space")
    s.step("Tab to White's 0-0: Space turns it off (the rook has moved)")
    s.key("Tab", "Tab", "Tab", "Tab", "space")

    s.step("Ctrl+Shift+C copies the FEN; another program reads it")
    s.key("ctrl+shift+c")
    s.wait_clipboard(j.wrapped("4k3/8/8/8/8/8/8/4K2R w - - 0 1"))

    s.step("Ctrl+L: a FEN typed into the status line, Enter")
    s.key("ctrl+l")
    s.type_text("8/8/8/3k4/8/3K4/8/R7 b - - 0 60")
    s.key("Return")
    k.wait_board("8/8/8/3k4/8/3K4/8/R7")
    s.key("ctrl+shift+c")
    s.wait_clipboard(j.wrapped("8/8/8/3k4/8/3K4/8/R7 b - - 0 60"))
    s.step("text typed over it and Escape: the position's FEN again, the board unchanged")
    s.type_text("junk")
    s.key("Escape")
    s.key("ctrl+shift+c")
    s.wait_clipboard(j.wrapped("8/8/8/3k4/8/3K4/8/R7 b - - 0 60"))
    k.wait_board("8/8/8/3k4/8/3K4/8/R7")
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [screen_reader_board, keyboard_ending]
