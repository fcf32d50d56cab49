"""Drives a built kivo from outside, as a user would, in a real X session.

Each journey gets its own Xvfb server (no window manager: the window has no frame
and its client coordinates are screen coordinates), its own private session bus
(whatever bus, accessibility bus or autolaunch the machine has, a journey sees
the same), a fresh temporary HOME and a kivo process started like a desktop
launcher starts it. Everything happens from
outside the program: xdotool for the mouse and the keyboard, xclip for the X
clipboard, ImageMagick's import for what is on the screen, the files in the
preferences folder, and the window list.

Standard library only; Debian's python3.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import xsession

# Every wait of the journeys is multiplied by this (a run under valgrind is slow).
SLOW = float(os.environ.get("KIVO_E2E_SLOW", "1"))

SCREEN_W, SCREEN_H = 1280, 1024


class Failure(AssertionError):
    """A journey step found the program doing something else than expected."""


def wait_until(what, probe, timeout=5.0, interval=0.03):
    """Polls probe() until it gives a true value and returns that value."""
    deadline = time.monotonic() + timeout * SLOW
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except Failure as e:
            last_error = e
        if time.monotonic() > deadline:
            detail = f" (last: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout * SLOW:.1f}s waiting for {what}{detail}")
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}:\n  expected {expected!r}\n  got      {actual!r}")


# --------------------------------------------------------------------------
# Pictures


class Image:
    """An RGB picture: width, height and 3 bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, bytearray(data)

    @staticmethod
    def from_ppm(raw):
        # P6, with comments allowed in the header as ImageMagick may write them.
        fields, pos = [], 0
        while len(fields) < 4:
            while raw[pos:pos + 1].isspace():
                pos += 1
            if raw[pos:pos + 1] == b"#":
                pos = raw.index(b"\n", pos) + 1
                continue
            end = pos
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise Failure(f"not an 8-bit PPM picture: {fields}")
        w, h = int(fields[1]), int(fields[2])
        return Image(w, h, raw[pos:pos + 3 * w * h])

    @staticmethod
    def load(path):
        """Any picture ImageMagick reads (BMP, GIF, PNG), first frame."""
        out = run(["convert", path + "[0]", "-depth", "8", "ppm:-"], binary=True)
        return Image.from_ppm(out)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        out = bytearray()
        for row in range(y, y + h):
            i = 3 * (row * self.width + x)
            out += self.data[i:i + 3 * w]
        return Image(w, h, out)

    def paste(self, src, sx, sy, w, h, dx, dy):
        """Copies the w x h rectangle of src at (sx, sy) to (dx, dy)."""
        for row in range(h):
            s = 3 * ((sy + row) * src.width + sx)
            d = 3 * ((dy + row) * self.width + dx)
            self.data[d:d + 3 * w] = src.data[s:s + 3 * w]

    def copy(self):
        return Image(self.width, self.height, self.data)

    def colours(self):
        return {bytes(self.data[i:i + 3]) for i in range(0, len(self.data), 3)}

    def differences(self, other):
        """Pixels that differ, as (x, y, mine, other), at most 5; and their count."""
        if (self.width, self.height) != (other.width, other.height):
            raise Failure(f"sizes differ: {self.width}x{self.height} and {other.width}x{other.height}")
        first, count = [], 0
        a, b = self.data, other.data
        if a == b:
            return first, 0
        for i in range(0, len(a), 3):
            if a[i:i + 3] != b[i:i + 3]:
                count += 1
                if len(first) < 5:
                    p = i // 3
                    first.append((p % self.width, p // self.width, tuple(a[i:i + 3]), tuple(b[i:i + 3])))
        return first, count

    def save(self, path):
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + bytes(self.data), check=True)


def run(cmd, env=None, binary=False, timeout=20, check_status=True, input=None):
    p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout * SLOW, input=input)
    if check_status and p.returncode != 0:
        raise Failure(f"{' '.join(cmd)} failed ({p.returncode}): {p.stderr.decode(errors='replace')}")
    return p.stdout if binary else p.stdout.decode("utf-8", errors="replace")


# --------------------------------------------------------------------------
# The program's own files: the board picture and piece sheet, the template keys


def name_values(path):
    """The key=value lines of a code page 932 text file: first match per key,
    keys compared without regard to letter case."""
    values = {}
    with open(path, "rb") as f:
        for line in re.split(rb"\r\n|\r|\n", f.read()):
            if b"=" in line:
                key, value = line.split(b"=", 1)
                values.setdefault(key.decode("latin-1").lower(), value.decode("cp932", errors="replace"))
    return values


def del_quotes(text):
    if text and text[0] in "'\"":
        text = text[1:]
    if text and text[-1] in "'\"":
        text = text[:-1]
    return text


PIECE_CODES = {c: i for i, c in enumerate("kqrbnp PNBRQK") if c != " "}
FILES = "abcdefgh"


def square(name):
    """File 0..7 and rank 1..8 of a square name."""
    return FILES.index(name[0]), int(name[1])


def placement_board(placement):
    """{square name: piece letter} of a FEN placement."""
    board, rank, file = {}, 8, 0
    for ch in placement:
        if ch == "/":
            rank, file = rank - 1, 0
        elif ch.isdigit():
            file += int(ch)
        else:
            board[f"{FILES[file]}{rank}"] = ch
            file += 1
    return board


INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"


class Art:
    """The board picture, the piece sheet and the geometry of an ImgSpec.txt."""

    def __init__(self, folder):
        spec = name_values(os.path.join(folder, "ImgSpec.txt"))
        self.sqr = int(spec["sqrsize"])
        self.a8_left = int(spec["a8left"])
        self.a8_top = int(spec["a8top"])
        self.board = Image.load(os.path.join(folder, spec["brdimg"]))
        self.pieces = Image.load(os.path.join(folder, spec["pcsimg"]))
        # The board seen from Black's side, when the set has one (same size).
        bk = spec.get("brdimgbk")
        self.board_bk = Image.load(os.path.join(folder, bk)) if bk else None
        extra_w = self.board.width - 296
        self.box_left, self.box_top = extra_w + 310, 56
        self.client_h = 456 + max(self.board.height - 304, -100)
        self.client_w = 551 + max(extra_w, -130)

    def compose(self, placement):
        """The board picture as the program shows it for a FEN placement."""
        img = self.board.copy()
        pieces = placement_board(placement)
        s = self.sqr
        for rank in range(1, 9):
            for f in range(8):
                row = 8 - rank
                code = PIECE_CODES.get(pieces.get(f"{FILES[f]}{rank}"), 6)
                dark = (f + row) % 2 == 1
                img.paste(self.pieces, code * s, s if dark else 0, s, s,
                          self.a8_left + f * s, self.a8_top + row * s)
        return img

    def square_centre(self, name):
        f, rank = square(name)
        return (self.a8_left + f * self.sqr + self.sqr // 2,
                self.a8_top + (8 - rank) * self.sqr + self.sqr // 2)

    def box_centre(self, letter):
        """Centre of a piece's cell in the piece box: white left, black right,
        king at the top down to pawn."""
        row = "kqrbnp".index(letter.lower())
        col = 0 if letter.isupper() else 1
        return (self.box_left + col * self.sqr + self.sqr // 2,
                self.box_top + row * self.sqr + self.sqr // 2)


# --------------------------------------------------------------------------
# The X session


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class Session:
    """One Xvfb server, a temporary HOME and the tools that work on them."""

    def __init__(self, name, artifacts):
        self.name = name
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.root = tempfile.mkdtemp(prefix=f"kivo-e2e-{name}-")
        self.home = os.path.join(self.root, "home")
        self.documents = os.path.join(self.home, "Documents")
        self.prefs = os.path.join(self.documents, "kivo_Prefs")
        self.runtime = os.path.join(self.root, "runtime")
        self.xvfb_log = open(os.path.join(self.root, "xvfb.log"), "wb")
        self.xvfb = self.bus = None
        try:
            self.xvfb, self.display = xsession.start_xvfb(SCREEN_W, SCREEN_H, self.xvfb_log)
            self.env = xsession.session_environment(self.display, self.home, self.runtime)
            self.bus = xsession.start_session_bus(self.env, self.xvfb_log)
        except xsession.StartError as e:
            xsession.stop(self.xvfb)
            raise Failure(str(e)) from None
        self.programs = []
        self.step_name = "start"
        self.step_count = 0

    def close(self):
        for p in self.programs:
            p.stop()
        xsession.stop_bus(self.bus)
        xsession.stop(self.xvfb)
        self.xvfb_log.close()
        if os.environ.get("KIVO_E2E_KEEP") != "1":
            shutil.rmtree(self.root, ignore_errors=True)

    # ---- steps and artifacts

    def step(self, name):
        self.step_count += 1
        self.step_name = name
        print(f"[{self.name}] {self.step_count:02d} {name}", flush=True)

    def screenshot(self, label):
        safe = re.sub(r"[^A-Za-z0-9_.-]+", "_", label)[:60]
        path = os.path.join(self.artifacts, f"{self.name}-{self.step_count:02d}-{safe}.png")
        run(["import", "-silent", "-window", "root", path], env=self.env)
        return path

    # ---- tools

    def tool(self, *args, **kw):
        return run(list(args), env=self.env, **kw)

    def xdotool(self, *args, **kw):
        return self.tool("xdotool", *[str(a) for a in args], **kw)

    def grab(self):
        """The whole screen."""
        return Image.from_ppm(self.tool("import", "-silent", "-window", "root", "-depth", "8",
                                        "ppm:-", binary=True))

    def windows(self, title_regex, pid=None):
        """Visible top-level windows whose title matches."""
        args = ["search", "--onlyvisible"]
        if pid:
            args += ["--all", "--pid", str(pid)]
        out = self.xdotool(*args, "--name", title_regex, check_status=False)
        return [int(w) for w in out.split()]

    def title(self, wid):
        return self.xdotool("getwindowname", wid).rstrip("\n")

    def geometry(self, wid):
        out = self.xdotool("getwindowgeometry", "--shell", wid)
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def wait_window(self, title_regex, timeout=10, pid=None):
        found = wait_until(f"a window titled /{title_regex}/",
                           lambda: self.windows(title_regex, pid), timeout)
        return found[0]

    def wait_no_window(self, title_regex, timeout=5, pid=None):
        wait_until(f"no window titled /{title_regex}/",
                   lambda: not self.windows(title_regex, pid), timeout)

    def focus(self, wid):
        self.xdotool("windowfocus", "--sync", wid)

    def key(self, *keys, wid=None):
        """Types key combinations such as ctrl+v, each pressed and released."""
        args = ["key", "--clearmodifiers", "--delay", "30"]
        if wid:
            args += ["--window", wid]
        self.xdotool(*args, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "10", text)

    def mouse(self, *commands):
        """A chain of xdotool commands (mousemove, mousedown, keydown, ...)."""
        self.xdotool(*commands)

    def click(self, x, y, modifiers=()):
        cmd = []
        for m in modifiers:
            cmd += ["keydown", m]
        cmd += ["mousemove", x, y, "click", "1"]
        for m in reversed(modifiers):
            cmd += ["keyup", m]
        self.mouse(*cmd)

    def drag(self, x0, y0, x1, y1, modifiers=()):
        """Presses the left button at (x0, y0), moves in a few steps and releases
        it at (x1, y1), with the modifier keys held from before the press to
        after the release."""
        cmd = []
        for m in modifiers:
            cmd += ["keydown", m]
        cmd += ["mousemove", x0, y0, "mousedown", "1"]
        for i in (1, 2, 3):
            cmd += ["mousemove", x0 + (x1 - x0) * i // 4, y0 + (y1 - y0) * i // 4]
        cmd += ["mousemove", x1, y1, "mouseup", "1"]
        for m in reversed(modifiers):
            cmd += ["keyup", m]
        self.mouse(*cmd)

    # ---- clipboard

    def clipboard(self):
        """The clipboard's text as another program reads it, or None when no
        program offers text."""
        p = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                           env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=10 * SLOW)
        if p.returncode != 0:
            return None
        return p.stdout.decode("utf-8", errors="replace")

    def set_clipboard(self, text):
        """Another program (xclip) takes the clipboard with a text and keeps it
        until some program takes the clipboard over."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env,
                       input=text.encode("utf-8"), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=10)
        wait_until("xclip to own the clipboard", lambda: self.clipboard() == text)

    def wait_clipboard(self, expected, timeout=5):
        try:
            wait_until("the clipboard text", lambda: self.clipboard() == expected, timeout)
        except Failure:
            check_equal(self.clipboard(), expected, "clipboard text")

    # ---- window manager stand-in

    def close_box(self, wid):
        """What a window manager does on a click on the close box: a
        WM_DELETE_WINDOW message to the window."""
        xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = xlib.XOpenDisplay(self.display.encode())
        check(dpy, f"cannot open display {self.display}")
        try:
            ev = _XEvent()
            ev.xclient.type = 33  # ClientMessage
            ev.xclient.window = wid
            ev.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            ev.xclient.format = 32
            ev.xclient.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            ev.xclient.data[1] = 0  # CurrentTime
            xlib.XSendEvent(dpy, wid, 0, 0, ctypes.byref(ev))
            xlib.XFlush(dpy)
        finally:
            xlib.XCloseDisplay(dpy)


class Program:
    """A kivo process in a session."""

    def __init__(self, session, exe, wrapper=(), env=None, label="kivo", args=()):
        self.session = session
        self.exe = exe
        n = len(session.programs) + 1
        self.log_path = os.path.join(session.root, f"{label}-{n}.log")
        self.log = open(self.log_path, "wb")
        e = dict(session.env)
        if env:
            e.update(env)
        self.proc = subprocess.Popen(list(wrapper) + [exe] + list(args), cwd=session.home, env=e,
                                     stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        session.programs.append(self)

    @property
    def pid(self):
        return self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout * SLOW)
        except subprocess.TimeoutExpired:
            raise Failure(f"kivo did not end within {timeout * SLOW:.0f}s")

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.log.close()

    def output(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()


class Kivo(Program):
    """The main window of a running kivo and the places on it."""

    def __init__(self, session, exe, art, **kw):
        super().__init__(session, exe, **kw)
        self.art = art
        self.wid = None

    def wait_main_window(self, timeout=15, title="^kivo$"):
        def probe():
            if not self.running():
                raise Failure(f"kivo ended (status {self.proc.returncode}) before its window showed:\n"
                              + self.output())
            return self.session.windows(title, self.pid)
        self.wid = wait_until("kivo's main window", probe, timeout)[0]
        # The client area lies below the menu bar; below it may come the status
        # line. Its top is where the board picture's left margin (the rank
        # numbers, where no piece is drawn) stands on the screen.
        x, y, w, h = self.session.geometry(self.wid)
        bottom_top = y + h - self.art.client_h
        width = max(1, min(16, self.art.a8_left))
        # The board may be seen from White's side or, remembered, from Black's.
        margins = [b.crop(0, 0, width, b.height) for b in (self.art.board, self.art.board_bk) if b]

        def client_top():
            screen = self.session.grab()
            for top in range(bottom_top, y - 1, -1):
                shown = screen.crop(x, top, width, margins[0].height).data
                if any(shown == m.data for m in margins):
                    return top
            return None
        self.origin = (x, wait_until("the board picture in the window", client_top, timeout))
        self.session.focus(self.wid)
        return self.wid

    def status_line_height(self):
        """The height of the status line under the client area (0 when hidden)."""
        x, y, w, h = self.session.geometry(self.wid)
        return y + h - self.origin[1] - self.art.client_h

    def at(self, x, y):
        """Screen point of a client point."""
        return self.origin[0] + x, self.origin[1] + y

    def sq(self, name):
        return self.at(*self.art.square_centre(name))

    def box(self, letter):
        return self.at(*self.art.box_centre(letter))

    def board_on_screen(self):
        x, y = self.origin
        return self.session.grab().crop(x, y, self.art.board.width, self.art.board.height)

    def wait_board(self, placement, timeout=5):
        """Waits until the window shows the board of a placement, pixel for pixel."""
        expected = self.art.compose(placement)

        def probe():
            first, count = self.board_on_screen().differences(expected)
            if count:
                raise Failure(f"{count} board pixels differ from {placement}, first {first}")
            return True
        wait_until(f"the board {placement}", probe, timeout)

    def focus(self):
        self.session.focus(self.wid)
