"""A private X session for programs driven from outside: one Xvfb server, a
temporary HOME with the XDG folders, and a session bus of its own.

The end-to-end journeys (kivoe2e.py) and the start-up benchmark
(bench/startup.py) both start their programs in one. Standard library only.
"""

import os
import select
import signal
import subprocess
import time


class StartError(RuntimeError):
    """Xvfb or the session bus did not start; the text holds the server's log."""


def _read_line(fd, what, log_path, timeout=20):
    got, deadline = b"", time.monotonic() + timeout
    while not got.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(fd, 256) if ready else b""
        if not chunk:
            os.close(fd)
            raise StartError(f"{what} did not start: " + open(log_path, errors="replace").read())
        got += chunk
    os.close(fd)
    return got.decode().strip()


def start_xvfb(width, height, log):
    """Starts Xvfb on a free display (the server picks it); gives the process and
    the display name. `log` is an open binary file for the server's output."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24",
         "-nolisten", "tcp", "-noreset", "-dpi", "96"],
        pass_fds=(w,), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    os.close(w)
    try:
        return xvfb, ":" + _read_line(r, "Xvfb", log.name)
    except StartError:
        stop(xvfb)
        raise


def session_environment(display, home, runtime):
    """The environment of a program in the session: the caller's, without anything
    of its desktop session, with HOME, the XDG folders (made here) and the display."""
    dirs = {"XDG_CONFIG_HOME": ".config", "XDG_DATA_HOME": ".local/share",
            "XDG_CACHE_HOME": ".cache", "XDG_STATE_HOME": ".local/state"}
    for d in dirs.values():
        os.makedirs(os.path.join(home, d), exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "QT_", "KDE_", "GNOME_", "DBUS_", "WAYLAND_",
                                "SESSION_MANAGER", "DESKTOP_SESSION", "LC_", "GTK_"))}
    env.pop("XAUTHORITY", None)
    env.update(DISPLAY=display, HOME=home, LANG="C.UTF-8", XDG_RUNTIME_DIR=runtime,
               **{k: os.path.join(home, d) for k, d in dirs.items()})
    return env


def start_session_bus(env, log):
    """A session bus of the session's own, as dbus-run-session starts one: services
    it activates (the accessibility bus) see this session's display and HOME, and
    everything on it ends with stop_bus. Sets DBUS_SESSION_BUS_ADDRESS in `env`;
    gives the process."""
    r, w = os.pipe()
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={w}"],
        pass_fds=(w,), env=env, stdin=subprocess.DEVNULL, stdout=log,
        stderr=subprocess.STDOUT, start_new_session=True)
    os.close(w)
    try:
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(r, "dbus-daemon", log.name)
    except StartError:
        stop_bus(bus)
        raise
    return bus


def stop_bus(bus):
    """Ends the bus's own process group: the daemon and the services it started."""
    if bus is None or bus.poll() is not None:
        return
    os.killpg(bus.pid, signal.SIGTERM)
    try:
        bus.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(bus.pid, signal.SIGKILL)
        bus.wait()


def stop(process):
    """Ends a process (the X server), forcibly after ten seconds."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
