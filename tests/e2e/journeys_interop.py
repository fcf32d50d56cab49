"""Positions that travel between kivo and the chess programs players use, XBoard and
ChessX (Debian's packages, installed by scripts/setup.sh), in the same X session and
through the real X clipboard only.

What the peers do with a FEN, as these journeys pin it down:
- XBoard 4.9 (Edit > Paste Position, Ctrl+Shift+V; Edit > Copy Position, Ctrl+Shift+C)
  keeps the placement, the side to move, the castling rights, the en-passant square
  (also when no pawn can take there) and the half-move clock, and rewrites the move
  number: a pasted or loaded position is move 1 to it, so its copy always ends in " 1".
- ChessX 1.4 (Edit > Paste, Ctrl+V; Edit > Copy FEN, Ctrl+Shift+C) keeps all six
  fields. Its "Paste into new game" (Ctrl+Shift+V) is not used: on a changed game it
  asks in a dialog whether to save the game, and that dialog's buttons have no access
  keys of their own. Its position-setup dialog (Ctrl+Shift+E) has copy and paste
  buttons without keys either; the journeys use the Edit menu's commands instead.
- XBoard's Paste Position ignores a FEN wrapped in a PGN tag ([FEN "..."]) and shows an
  error; ChessX's Paste reads it as a PGN game that has only that tag.
- ChessX's Paste does nothing while ChessX shows a game of a PGN file it opened; a
  ChessX started without a file pastes into its own clipboard database.
"""

import ctypes
import ctypes.util
import os
import subprocess
import time

import journeys
from kivoe2e import Failure, Program, check, check_equal, wait_until

XBOARD = "/usr/games/xboard"
CHESSX = "/usr/games/chessx"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(REPO, "tests", "data", "real_games.fen")


def fields(fen):
    return fen.split(" ")


def xboard_view(fen):
    """The FEN as XBoard copies it back: the move number becomes 1."""
    f = fields(fen)
    return " ".join(f[:5] + ["1"])


class _XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xselection", _XSelectionEvent),
                ("pad", ctypes.c_long * 24)]


class Clipboard:
    """The CLIPBOARD selection on an X connection of our own: which window owns it,
    and its text as UTF8_STRING, both read without starting a process (the corpus
    journey reads it three times a position). Every step of a round trip hands the
    clipboard to another program, so a change of owner tells that the copy of that
    step has happened."""

    SELECTION_NOTIFY = 31

    def __init__(self, display):
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        vp, ul = ctypes.c_void_p, ctypes.c_ulong
        x.XOpenDisplay.restype = vp
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ul
        x.XInternAtom.argtypes = [vp, ctypes.c_char_p, ctypes.c_int]
        x.XGetSelectionOwner.restype = ul
        x.XGetSelectionOwner.argtypes = [vp, ul]
        x.XDefaultRootWindow.restype = ul
        x.XDefaultRootWindow.argtypes = [vp]
        x.XCreateSimpleWindow.restype = ul
        x.XCreateSimpleWindow.argtypes = [vp, ul, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_uint, ul, ul]
        x.XConvertSelection.argtypes = [vp, ul, ul, ul, ul, ul]
        x.XCheckTypedWindowEvent.argtypes = [vp, ul, ctypes.c_int, ctypes.c_void_p]
        x.XGetWindowProperty.argtypes = [vp, ul, ul, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                         ul, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
                                         ctypes.c_void_p, ctypes.c_void_p]
        x.XFree.argtypes = [vp]
        x.XFlush.argtypes = [vp]
        x.XCloseDisplay.argtypes = [vp]
        self.x = x
        self.dpy = x.XOpenDisplay(display.encode())
        check(self.dpy, f"cannot open display {display}")
        self.clipboard = x.XInternAtom(self.dpy, b"CLIPBOARD", 0)
        self.utf8 = x.XInternAtom(self.dpy, b"UTF8_STRING", 0)
        self.prop = x.XInternAtom(self.dpy, b"KIVO_E2E_CLIPBOARD", 0)
        self.win = x.XCreateSimpleWindow(self.dpy, x.XDefaultRootWindow(self.dpy),
                                         0, 0, 1, 1, 0, 0, 0)

    def owner(self):
        return self.x.XGetSelectionOwner(self.dpy, self.clipboard)

    def text(self, timeout=5):
        """The clipboard's text, or None when its owner offers none."""
        x = self.x
        x.XConvertSelection(self.dpy, self.clipboard, self.utf8, self.prop, self.win, 0)
        x.XFlush(self.dpy)
        ev = _XEvent()
        wait_until("the clipboard's owner to answer",
                   lambda: x.XCheckTypedWindowEvent(self.dpy, self.win, self.SELECTION_NOTIFY,
                                                    ctypes.byref(ev)),
                   timeout, interval=0.002)
        if ev.xselection.property == 0:
            return None
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, rest, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x.XGetWindowProperty(self.dpy, self.win, self.prop, 0, 1 << 22, 1, 0,
                             ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                             ctypes.byref(rest), ctypes.byref(data))
        if not data.value:
            return None
        raw = ctypes.string_at(data.value, count.value)
        x.XFree(data)
        return raw.decode("utf-8", errors="replace")

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class Input:
    """Focus, keys and clicks sent with the XTEST extension on an X connection of our
    own, as xdotool sends them but without starting a process for each step. The X
    server handles the requests of one connection in order: a key goes to the window
    given the focus before it."""

    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}

    def __init__(self, display):
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        xt = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        vp, ul, ui = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint
        x.XOpenDisplay.restype = vp
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XStringToKeysym.restype = ul
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [vp, ul]
        x.XSetInputFocus.argtypes = [vp, ul, ctypes.c_int, ul]
        x.XSync.argtypes = [vp, ctypes.c_int]
        x.XCloseDisplay.argtypes = [vp]
        xt.XTestFakeKeyEvent.argtypes = [vp, ui, ctypes.c_int, ul]
        xt.XTestFakeButtonEvent.argtypes = [vp, ui, ctypes.c_int, ul]
        xt.XTestFakeMotionEvent.argtypes = [vp, ctypes.c_int, ctypes.c_int, ctypes.c_int, ul]
        self.x, self.xt = x, xt
        self.dpy = x.XOpenDisplay(display.encode())
        check(self.dpy, f"cannot open display {display}")

    def _code(self, name):
        sym = self.x.XStringToKeysym(self.MODIFIERS.get(name, name).encode())
        code = self.x.XKeysymToKeycode(self.dpy, sym) if sym else 0
        check(code, f"no key for {name!r}")
        return code

    def keys(self, wid, *combos):
        """Gives wid the focus and types key combinations such as ctrl+shift+v."""
        self.x.XSetInputFocus(self.dpy, wid, 2, 0)  # RevertToParent, CurrentTime
        for combo in combos:
            codes = [self._code(n) for n in combo.split("+")]
            for c in codes:
                self.xt.XTestFakeKeyEvent(self.dpy, c, 1, 0)
            for c in reversed(codes):
                self.xt.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        self.x.XSync(self.dpy, 0)

    def click(self, x, y):
        self.xt.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xt.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xt.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x.XSync(self.dpy, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class Peer(Program):
    """A peer chess program started with its own arguments."""

    def __init__(self, j, argv, label):
        check(os.access(argv[0], os.X_OK),
              f"{argv[0]} is not installed: scripts/setup.sh installs it")
        super().__init__(j.s, argv[-1], wrapper=argv[:-1], label=label)
        self.label = label
        self.wid = None

    def wait_window(self, title_regex, place, timeout=30):
        """Waits for the peer's window and moves it to place (x, y), off kivo's window:
        without a window manager windows open at the top left, over one another."""
        def probe():
            if not self.running():
                raise Failure(f"{self.label} ended (status {self.proc.returncode}):\n"
                              + self.output())
            return self.session.windows(title_regex, self.pid)
        self.wid = wait_until(f"{self.label}'s window /{title_regex}/", probe, timeout)[0]
        self.session.xdotool("windowmove", "--sync", self.wid, *place)
        return self.wid


class Interop:
    """A journey's kivo, its peers and the clipboard steps between them."""

    def __init__(self, j):
        self.j, self.s = j, j.s
        self.clip = Clipboard(self.s.display)
        self.input = Input(self.s.display)
        self.k = None

    def close(self):
        self.clip.close()
        self.input.close()

    def start_kivo(self):
        self.k = self.j.start_window()
        return self.k

    def xboard(self, *args):
        p = Peer(self.j, [XBOARD, "-ncp", "-saveSettingsOnExit", "false", *args], "xboard")
        p.wait_window(".", (830, 0))
        if not args:
            self.wait_ready(p, "ctrl+shift+v")
        return p

    def chessx(self, *args):
        # Without this the first start asks whether to download a games database.
        conf = os.path.join(self.s.home, ".config", "chessx")
        os.makedirs(conf, exist_ok=True)
        with open(os.path.join(conf, "chessx.ini"), "w") as f:
            f.write("[%General]\nBuiltinDbInstalled=true\n")
        p = Peer(self.j, [CHESSX, *args], "chessx")
        # The title names the games file once ChessX has opened it.
        name = os.path.splitext(os.path.basename(args[-1]))[0] if args else "Clipboard"
        p.wait_window(f"^{name} - ChessX$", (0, 620))
        if not args:
            self.wait_ready(p, "ctrl+v")
        return p

    def handed_over(self, action, what, timeout=10):
        """Runs an action that makes some program copy, waits until the clipboard has
        a new owner and gives its text."""
        before = self.clip.owner()
        action()
        wait_until(f"the clipboard to change hands ({what})",
                   lambda: self.clip.owner() != before, timeout, interval=0.002)
        text = self.clip.text()
        check(text is not None, f"no text on the clipboard after {what}")
        return text

    def give(self, text):
        """Another program (xclip) puts a text on the clipboard."""
        before = self.clip.owner()
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.s.env,
                       input=text.encode("utf-8"), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=10)
        wait_until("xclip to own the clipboard", lambda: self.clip.owner() != before,
                   interval=0.002)

    # ---- kivo

    def kivo_paste_copy(self):
        """Ctrl+V in kivo, then its "FENのみをコピー" button; the text it copied."""
        x, y = self.k.at(*journeys.BTN_COPY_FEN)

        def paste_and_copy():
            self.input.keys(self.k.wid, "ctrl+v")
            self.input.click(x, y)
        return self.handed_over(paste_and_copy, "kivo's paste and FEN copy")

    def kivo_copy(self):
        """Clicks kivo's "FENのみをコピー"; the text it copied. Another program takes
        the clipboard first, so that kivo's copy changes the owner also when kivo
        owned the clipboard already."""
        self.give("-")
        x, y = self.k.at(*journeys.BTN_COPY_FEN)
        return self.handed_over(lambda: self.input.click(x, y), "kivo's FEN copy")

    # ---- the peers

    def wait_ready(self, peer, paste_key):
        """Waits until the peer takes pastes: XBoard loses a paste that comes soon
        after its window shows. Another program offers a position, the peer pastes
        and copies it, again until its copy shows that position."""
        probe = "8/8/8/8/8/8/8/K6k w - - 0 1"

        def ready():
            self.give(probe)
            return self.peer_copy(peer, [paste_key], probe, patience=1) == probe
        wait_until(f"{peer.label} to take a pasted position", ready, 30)

    def peer_copy(self, peer, keys, expected, again=(), patience=5):
        """The peer gets keys (a paste, a move through the game) and copies its
        position (Ctrl+Shift+C in both peers). A peer may finish a paste after it
        has copied (XBoard asks for the clipboard's text and goes on with the next
        key), so its copy is asked for again, after the keys in again, until it
        shows the expected text or a time limit is reached; the text it copied
        last. A paste is never repeated: it would paste the peer's own copy."""
        text = self.handed_over(lambda: self.input.keys(peer.wid, *keys, "ctrl+shift+c"),
                                f"{peer.label}'s {' '.join(keys)} and copy")
        deadline = time.monotonic() + patience
        while text != expected and time.monotonic() < deadline:
            time.sleep(0.02)  # the polling interval, as in wait_until
            self.input.keys(peer.wid, *again, "ctrl+shift+c")
            text = self.clip.text()
        return text


def check_fields(actual, expected, what, compared=6):
    a, e = fields(actual), fields(expected)
    check(len(a) == 6, f"{what}: not six FEN fields: {actual!r}")
    check_equal(a[:compared], e[:compared], f"{what} (fields 1 to {compared})")


# ----------------------------------------------------------------------------
# Journeys


def interop_kivo_xboard(j):
    """kivo -> XBoard -> kivo, and XBoard -> kivo: a position made in kivo by dragging
    and one pasted into kivo from a mail text go to XBoard by Paste Position; XBoard's
    Copy Position gives the same five fields and move 1; a position XBoard loaded from
    a file on its command line comes to kivo as XBoard copied it."""
    s = j.s
    io = Interop(j)
    try:
        s.step("start kivo and XBoard (no chess engine)")
        k = io.start_kivo()
        xb = io.xboard()

        s.step("in kivo: e2-e4 by dragging, then FENのみをコピー")
        k.wait_board(journeys.INITIAL)
        j.drag(k, k.sq("e2"), k.sq("e4"))
        k.wait_board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR")
        made = io.kivo_copy()
        check_equal(made, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                    "kivo's FEN after e2-e4 (a bare FEN with the shipped template)")

        s.step("XBoard: Paste Position, Copy Position")
        back = io.peer_copy(xb, ["ctrl+shift+v"], xboard_view(made))
        check_equal(back, made, "XBoard's copy of kivo's position")

        s.step("a FEN from a mail, pasted into kivo, copied, pasted into XBoard")
        fen = "r3k2r/pp3ppp/2n5/3pP3/8/8/PP3PPP/R3K2R w Kq d6 0 23"
        io.give(f"次の局面です： {fen} （白番）\n")
        mine = io.kivo_paste_copy()
        check_equal(mine, fen, "kivo's copy of the pasted FEN")
        back = io.peer_copy(xb, ["ctrl+shift+v"], xboard_view(mine))
        check_fields(back, mine, "XBoard's copy", compared=5)
        check_equal(fields(back)[5], "1", "XBoard's move number (it rewrites it)")

        s.step("and back into kivo: it takes XBoard's text as it is")
        again = io.kivo_paste_copy()
        check_equal(again, back, "kivo's copy of XBoard's position")
        k.wait_board("r3k2r/pp3ppp/2n5/3pP3/8/8/PP3PPP/R3K2R")

        s.step("XBoard refuses the PGN-tag form: the position stays")
        io.give('[FEN "8/8/8/8/8/8/8/K6k b - - 3 40"]')
        refused = io.peer_copy(xb, ["ctrl+shift+v"], back)
        check_equal(refused, back, "XBoard's position after a tag-wrapped paste")
        xb.stop()

        s.step("XBoard -> kivo: a position XBoard loads from a file, Copy Position")
        fen = "4r1k1/5ppp/8/2pP4/8/8/5PPP/3R2K1 w - c6 0 31"
        path = os.path.join(s.root, "position.fen")
        with open(path, "w") as f:
            f.write(fen + "\n")
        xb2 = io.xboard("-lpf", path)
        theirs = io.peer_copy(xb2, [], xboard_view(fen))
        check_fields(theirs, fen, "XBoard's copy of the loaded position", compared=5)
        s.step("paste into kivo: the board and kivo's copy")
        mine = io.kivo_paste_copy()
        check_equal(mine, theirs, "kivo's copy of XBoard's position")
        k.wait_board("4r1k1/5ppp/8/2pP4/8/8/5PPP/3R2K1")
        s.close_box(k.wid)
        check_equal(k.wait_exit(), 0, "kivo's exit status")
    finally:
        io.close()


# A short game from a set-up position: ChessX plays it through and copies the FEN of
# its last position, which ChessX works out itself (en passant c6, only black's long
# castling left, the counters).
CHESSX_GAME = "\n".join([
    '[Event "kivo"]', '[Site "?"]', '[Date "2026.01.01"]', '[Round "1"]', '[White "A"]',
    '[Black "B"]', '[Result "*"]', '[SetUp "1"]',
    '[FEN "r3k2r/ppp2ppp/8/3P4/8/8/PP3PPP/R3K2R b KQkq - 3 40"]', "",
    "40... Rf8 41. Kd2 c5 *", ""])
CHESSX_END = "r3kr2/pp3ppp/8/2pP4/8/8/PP1K1PPP/R6R w q c6 0 42"


def interop_kivo_chessx(j):
    """ChessX -> kivo and kivo -> ChessX -> kivo: the last position of a game that
    ChessX plays through comes to kivo as ChessX copied it; ChessX pastes kivo's bare
    FEN with Paste and gives all six fields back with Copy FEN."""
    s = j.s
    io = Interop(j)
    try:
        s.step("start kivo; ChessX opens a game from a file, goes to its end, Copy FEN")
        k = io.start_kivo()
        path = os.path.join(s.root, "game.pgn")
        with open(path, "w") as f:
            f.write(CHESSX_GAME)
        cx = io.chessx(path)
        theirs = io.peer_copy(cx, ["End"], CHESSX_END, again=["End"])
        check_equal(theirs, CHESSX_END, "ChessX's FEN of the game's last position")
        s.step("paste into kivo: the board and kivo's copy")
        mine = io.kivo_paste_copy()
        check_equal(mine, theirs, "kivo's copy of ChessX's position")
        k.wait_board(fields(CHESSX_END)[0])
        # While it shows a game of an opened file, ChessX's Paste does nothing; a
        # ChessX started without a file pastes into its own clipboard database.
        cx.stop()

        s.step("kivo -> ChessX: a drag in kivo, FENのみをコピー, ChessX Paste and Copy FEN")
        cx = io.chessx()
        j.drag(k, k.sq("h1"), k.sq("h4"))
        k.wait_board("r3kr2/pp3ppp/8/2pP4/7R/8/PP1K1PPP/R7")
        made = io.kivo_copy()
        check_equal(made, "r3kr2/pp3ppp/8/2pP4/7R/8/PP1K1PPP/R7 b q - 0 42",
                    "kivo's FEN after the drag")
        back = io.peer_copy(cx, ["ctrl+v"], made)
        check_equal(back, made, "ChessX's copy of kivo's position")

        s.step("a FEN with every castling right and high counters, both ways")
        fen = "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 37 120"
        io.give(f"[Event \"通信戦\"] の局面 {fen} です")
        mine = io.kivo_paste_copy()
        check_equal(mine, fen, "kivo's copy")
        back = io.peer_copy(cx, ["ctrl+v"], mine)
        check_equal(back, mine, "ChessX's copy")
        again = io.kivo_paste_copy()
        check_equal(again, back, "kivo's copy of ChessX's text")

        s.step("ChessX's Paste also reads the PGN-tag form, as a game of one tag")
        io.give('[FEN "8/8/8/8/8/8/8/K6k b - - 3 40"]')
        tagged = io.peer_copy(cx, ["ctrl+v"], "8/8/8/8/8/8/8/K6k b - - 3 40")
        check_equal(tagged, "8/8/8/8/8/8/8/K6k b - - 3 40", "ChessX's copy of a tagged FEN")
        s.close_box(k.wid)
        check_equal(k.wait_exit(), 0, "kivo's exit status")
    finally:
        io.close()


def interop_corpus_xboard(j):
    """Every position of tests/data/real_games.fen (from real games: castling rights,
    en-passant squares, move numbers up to the eighties) goes from another program into
    kivo, from kivo's FEN copy into XBoard, from XBoard's Copy Position back into kivo,
    and kivo's last copy is compared with the position."""
    s = j.s
    io = Interop(j)
    try:
        with open(CORPUS) as f:
            corpus = [line.strip() for line in f if line.strip()]
        check(len(corpus) >= 200, f"only {len(corpus)} positions in {CORPUS}")
        s.step("start kivo and XBoard")
        io.start_kivo()
        xb = io.xboard()
        s.step(f"{len(corpus)} positions: other program -> kivo -> XBoard -> kivo")
        started = time.monotonic()
        for n, fen in enumerate(corpus, 1):
            where = f"position {n} ({fen})"
            io.give(f"{n}: {fen}")
            mine = io.kivo_paste_copy()
            check_equal(mine, fen, f"{where}: kivo's copy")
            theirs = io.peer_copy(xb, ["ctrl+shift+v"], xboard_view(fen))
            check_equal(theirs, xboard_view(fen), f"{where}: XBoard's copy")
            back = io.kivo_paste_copy()
            check_equal(back, theirs, f"{where}: kivo's copy of XBoard's text")
        print(f"  {len(corpus)} positions in {time.monotonic() - started:.1f}s")
        s.close_box(io.k.wid)
        check_equal(io.k.wait_exit(), 0, "kivo's exit status")
    finally:
        io.close()


JOURNEYS = [interop_kivo_xboard, interop_kivo_chessx, interop_corpus_xboard]
