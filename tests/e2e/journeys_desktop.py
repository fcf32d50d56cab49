"""Journeys of kivo on an ordinary Linux desktop: Qt's own dialogs in Japanese,
read as a screen reader reads them (the accessibility bus), and copied text
that outlives the program."""

import os

from journeys import INITIAL, check, check_equal, wait_until
from kivoe2e import Program

A11Y_PROPS = "org.freedesktop.DBus.Properties"
ACCESSIBLE = "org.a11y.atspi.Accessible"


class ScreenReader:
    """What a screen reader sees of the session's programs, through the
    accessibility bus of the session's own bus."""

    def __init__(self, session):
        import dbus  # Debian's python3-dbus
        self.dbus = dbus
        bus = self.dbus.bus.BusConnection(session.env["DBUS_SESSION_BUS_ADDRESS"])
        a11y = bus.get_object("org.a11y.Bus", "/org/a11y/bus")
        # A screen reader says it is there; programs started from now on (and
        # those that listen) make their windows readable.
        a11y.Set("org.a11y.Status", "ScreenReaderEnabled", self.dbus.Boolean(True),
                 dbus_interface=A11Y_PROPS)
        a11y.Set("org.a11y.Status", "IsEnabled", self.dbus.Boolean(True), dbus_interface=A11Y_PROPS)
        address = a11y.GetAddress(dbus_interface="org.a11y.Bus")
        self.bus = self.dbus.bus.BusConnection(str(address))

    def _node(self, ref):
        return self.bus.get_object(str(ref[0]), str(ref[1]), introspect=False)

    def name(self, ref):
        return str(self._node(ref).Get(ACCESSIBLE, "Name", dbus_interface=A11Y_PROPS))

    def role(self, ref):
        return str(self._node(ref).GetRoleName(dbus_interface=ACCESSIBLE))

    def children(self, ref):
        return [tuple(c) for c in self._node(ref).GetChildren(dbus_interface=ACCESSIBLE)]

    def application(self, name):
        root = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        for app in self.children(root):
            try:
                if self.name(app) == name:
                    return app
            except self.dbus.DBusException:
                continue  # a program that went away meanwhile
        return None

    def tree(self, ref, depth=0, limit=12):
        """(role, name) of an object and everything below it, depth first."""
        out = [(self.role(ref), self.name(ref))]
        if depth < limit:
            for c in self.children(ref):
                out += self.tree(c, depth + 1, limit)
        return out

    def window(self, app_name, title):
        app = self.application(app_name)
        if app is None:
            return None
        for w in self.children(app):
            if self.name(w) == title:
                return w
        return None


def japanese_save_dialog(j):
    """The save dialog's own buttons and labels are Japanese, as a screen reader
    reads them out."""
    s = j.s
    reader = ScreenReader(s)
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("open the save dialog")
    k.focus()
    s.key("ctrl+s")
    s.wait_window("^イメージを保存$", pid=k.pid)
    dialog = wait_until("the dialog on the accessibility bus",
                        lambda: reader.window("kivo", "イメージを保存"), timeout=15)
    texts = reader.tree(dialog)
    buttons = {name for role, name in texts if role == "push button"}
    labels = {name for role, name in texts if role == "label"}
    print(f"  buttons: {sorted(buttons)}\n  labels: {sorted(labels)}")
    for english in ("Save", "Cancel", "&Save", "Back", "Look in:", "File name:",
                    "Files of type:"):
        check(english not in buttons | labels, f"'{english}' is still English: {sorted(buttons | labels)}")
    check(any(b.startswith("保存") for b in buttons), f"no 保存 button: {sorted(buttons)}")
    check("キャンセル" in buttons, f"no キャンセル button: {sorted(buttons)}")
    check(any(lbl.startswith("ファイル名") for lbl in labels), f"no ファイル名 label: {sorted(labels)}")
    s.key("Escape")
    s.wait_no_window("^イメージを保存$", pid=k.pid)
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status")


def clipboard_servers(s):
    """The xclip processes that serve a selection on the session's display."""
    found = set()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                argv = f.read().split(b"\0")
            if os.path.basename(argv[0]) != b"xclip" or b"-o" in argv:
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                env = f.read().split(b"\0")
            with open(f"/proc/{entry}/stat", "rb") as f:
                state = f.read().rsplit(b")", 1)[1].split()[0]
        except OSError:
            continue  # ended meanwhile
        if b"DISPLAY=" + s.display.encode() in env and state != b"Z":
            found.add(int(entry))
    return found


def copy_and_close(j):
    """Copies the FEN of the initial arrangement with the button, closes the
    window with its close box and gives the text copied."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("copy the FEN, close the window")
    j.copy_fen(k)
    fen = j.wrapped(INITIAL + " w KQkq - 0 1")
    s.wait_clipboard(fen)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    return fen


def clipboard_outlives_kivo(j):
    """Without a clipboard manager: the copied FEN stays readable after kivo has
    ended, served by a detached xclip, which ends as soon as another program
    copies something."""
    s = j.s
    before = clipboard_servers(s)
    fen = copy_and_close(j)
    s.step("the text is still there after kivo ended")
    s.wait_clipboard(fen)
    keepers = clipboard_servers(s) - before
    check_equal(len(keepers), 1, "xclip processes serving kivo's text")
    s.step("another program copies: the keeper ends")
    s.set_clipboard("something else")
    wait_until("kivo's xclip to end", lambda: not (keepers & clipboard_servers(s)))


def clipboard_outlives_kivo_with_manager(j):
    """With a clipboard manager: kivo hands the copied FEN over to it at exit
    and starts nothing of its own."""
    s = j.s
    manager = Program(s, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                      "clipboard_manager.py"), label="manager")
    wait_until("the clipboard manager", lambda: "ready" in manager.output())
    before = clipboard_servers(s)
    fen = copy_and_close(j)
    s.step("the manager took the text over")
    check("saved" in manager.output(), f"the manager saved nothing: {manager.output()!r}")
    s.wait_clipboard(fen)
    check_equal(clipboard_servers(s) - before, set(), "xclip processes started for kivo")


def software_centre_screenshot(j):
    """The screenshot that software centres show (the AppStream metainfo names
    it): the main window with a position from a game, saved as
    <build>/screenshots/main.png, of the size the metainfo declares."""
    import re
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("paste a position from a game")
    fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 3 8"
    s.set_clipboard(fen)
    k.focus()
    s.key("ctrl+v")
    k.wait_board(fen.split()[0])
    s.step("take the window")
    x, y, w, h = s.geometry(k.wid)
    folder = os.path.join(j.build, "screenshots")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "main.png")
    s.grab().crop(x, y, w, h).save(path)
    metainfo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                            "org.example.kivo.metainfo.xml")
    with open(metainfo, encoding="utf-8") as f:
        declared = re.search(r'<image type="source" width="(\d+)" height="(\d+)"', f.read())
    check(declared, "the metainfo declares no screenshot size")
    check_equal((int(declared[1]), int(declared[2])), (w, h), "screenshot size in the metainfo")
    print(f"  screenshot: {path} ({w}x{h})")
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [japanese_save_dialog, software_centre_screenshot, clipboard_outlives_kivo, clipboard_outlives_kivo_with_manager]
