#!/usr/bin/python3
"""A minimal X11 clipboard manager, as desktops run one (freedesktop.org's
ClipboardManager convention): it owns the CLIPBOARD_MANAGER selection; when a
program that owns the clipboard ends and asks it to SAVE_TARGETS, it fetches the
clipboard's text (UTF8_STRING) from that program, takes the clipboard over and
serves the text itself from then on.

    clipboard_manager.py   (DISPLAY from the environment; prints "ready" when it
                            owns CLIPBOARD_MANAGER, "saved N bytes" after a save)

Standard library only: Xlib through ctypes.
"""

import ctypes
import ctypes.util
import sys

xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")

Atom = Window = Time = ctypes.c_ulong
SELECTION_REQUEST, SELECTION_NOTIFY, SELECTION_CLEAR, PROPERTY_NOTIFY = 30, 31, 29, 28


class XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", Window), ("requestor", Window),
                ("selection", Atom), ("target", Atom), ("property", Atom), ("time", Time)]


class XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", Window), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", Time)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xselectionrequest", XSelectionRequestEvent),
                ("xselection", XSelectionEvent), ("pad", ctypes.c_long * 24)]


xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = Window
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XCreateSimpleWindow.restype = Window
xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_ulong, ctypes.c_ulong]
xlib.XInternAtom.restype = Atom
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, Time]
xlib.XGetSelectionOwner.restype = Window
xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, Atom]
xlib.XConvertSelection.argtypes = [ctypes.c_void_p, Atom, Atom, Atom, Window, Time]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
xlib.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long,
                            ctypes.POINTER(XEvent)]
xlib.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int,
                                 ctypes.c_void_p, ctypes.c_int]
xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long,
                                    ctypes.c_int, Atom, ctypes.POINTER(Atom),
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_void_p)]
xlib.XDeleteProperty.argtypes = [ctypes.c_void_p, Window, Atom]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]


def main():
    dpy = xlib.XOpenDisplay(None)
    if not dpy:
        sys.exit("clipboard_manager: cannot open the display")

    def atom(name):
        return xlib.XInternAtom(dpy, name.encode(), 0)

    CLIPBOARD, MANAGER, SAVE_TARGETS = atom("CLIPBOARD"), atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS")
    TARGETS, UTF8, ATOM = atom("TARGETS"), atom("UTF8_STRING"), 4
    MINE = atom("_KIVO_TEST_MANAGER")
    win = xlib.XCreateSimpleWindow(dpy, xlib.XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0)
    xlib.XSetSelectionOwner(dpy, MANAGER, win, 0)
    if xlib.XGetSelectionOwner(dpy, MANAGER) != win:
        sys.exit("clipboard_manager: another manager runs")
    print("ready", flush=True)

    saved = None      # the text taken over, served from then on
    pending = None    # the SAVE_TARGETS request being answered

    def notify(req, prop):
        ev = XEvent()
        ev.xselection.type = SELECTION_NOTIFY
        ev.xselection.requestor = req.requestor
        ev.xselection.selection = req.selection
        ev.xselection.target = req.target
        ev.xselection.property = prop
        ev.xselection.time = req.time
        xlib.XSendEvent(dpy, req.requestor, 0, 0, ctypes.byref(ev))
        xlib.XFlush(dpy)

    def read_property():
        actual, fmt = Atom(), ctypes.c_int()
        n, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        xlib.XGetWindowProperty(dpy, win, MINE, 0, 1 << 24, 1, 0, ctypes.byref(actual),
                                ctypes.byref(fmt), ctypes.byref(n), ctypes.byref(after),
                                ctypes.byref(data))
        if not data.value:
            return None
        raw = ctypes.string_at(data.value, n.value)  # format 8: n bytes
        xlib.XFree(data)
        return raw

    ev = XEvent()
    while True:
        xlib.XNextEvent(dpy, ctypes.byref(ev))
        if ev.type == SELECTION_REQUEST:
            req = XSelectionRequestEvent.from_buffer_copy(ev.xselectionrequest)
            if req.selection == MANAGER and req.target == SAVE_TARGETS:
                # The owner of the clipboard is ending: fetch its text.
                pending = req
                xlib.XConvertSelection(dpy, CLIPBOARD, UTF8, MINE, win, req.time)
                xlib.XFlush(dpy)
            elif req.selection == CLIPBOARD and saved is not None:
                prop = req.property or req.target
                if req.target == TARGETS:
                    targets = (ctypes.c_long * 2)(TARGETS, UTF8)
                    xlib.XChangeProperty(dpy, req.requestor, prop, ATOM, 32, 0, targets, 2)
                    notify(req, prop)
                elif req.target == UTF8:
                    buf = ctypes.create_string_buffer(saved, len(saved))
                    xlib.XChangeProperty(dpy, req.requestor, prop, UTF8, 8, 0, buf, len(saved))
                    notify(req, prop)
                else:
                    notify(req, 0)
            else:
                notify(req, 0)
        elif ev.type == SELECTION_NOTIFY and pending is not None:
            text = read_property() if ev.xselection.property else None
            if text is not None:
                saved = text
                xlib.XSetSelectionOwner(dpy, CLIPBOARD, win, 0)
                print(f"saved {len(saved)} bytes", flush=True)
            # Tell the ending program it may go (the property names the request).
            notify(pending, pending.property)
            pending = None
        elif ev.type == SELECTION_CLEAR:
            saved = None  # another program took the clipboard


if __name__ == "__main__":
    main()
