#!/usr/bin/python3
"""Whole-process start-up of kivo next to its floor, as a user feels it.

Starts one Xvfb server and one session bus, then, ROUNDS times and in turn
(the order swapped every round), kivo and the floor program (build/bench/
startup_floor: a bare Qt main window with one Japanese label in kivo's face).
For each start it measures the time from starting the process to the first
drawing into its first mapped top-level window (X DAMAGE), and the resident
memory (VmRSS) and the processor time used (all threads, from the scheduler's
count) at that moment; then it ends the process. The processor time is what to
compare on a machine busy with other work, where the wall time mostly measures
the wait for a processor. The medians, the load average and the ratios come
last. A first start of each is not counted, so that both find their files in
the page cache.

    bench/startup.py [--build build] [--rounds 15]

Needs Xvfb, dbus-daemon and python3-xlib (scripts/setup.sh).
"""
import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import xsession  # noqa: E402  (the X session the end-to-end journeys use too)


def environment(root, disp):
    home = os.path.join(root, "home")
    os.makedirs(os.path.join(home, "Documents"), exist_ok=True)
    env = xsession.session_environment(disp, home, os.path.join(root, "runtime"))
    env["QT_QPA_PLATFORM"] = "xcb"
    return env, home


def vm_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """Processor time the process has used so far, all its threads, in seconds
    (the scheduler's own count: not stretched by waiting for a busy processor)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def measure(conn, exe, env, cwd, timeout=30.0):
    """Seconds to the first drawing into the first mapped top-level window,
    VmRSS in KiB and the processor seconds used at that moment."""
    root = conn.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    while conn.pending_events():
        conn.next_event()
    damaged = set()  # top-level windows with a DAMAGE object
    mapped = set()
    t0 = time.monotonic()
    proc = subprocess.Popen([exe], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        deadline = t0 + timeout
        while True:
            if not conn.pending_events():
                left = deadline - time.monotonic()
                if left <= 0 or proc.poll() is not None:
                    sys.exit(f"{exe}: no window drawn (exit status {proc.poll()})")
                select.select([conn.fileno()], [], [], min(left, 0.5))
                continue
            ev = conn.next_event()
            if ev.type == X.CreateNotify and ev.window.id not in damaged:
                # Watched from its creation on, so that no drawing is missed.
                ev.window.damage_create(damage.DamageReportNonEmpty)
                damaged.add(ev.window.id)
                conn.flush()
            elif ev.type == X.MapNotify:
                mapped.add(ev.window.id)
            elif ev.type == conn.extension_event.DamageNotify and ev.drawable.id in mapped:
                t1 = time.monotonic()
                rss = vm_rss_kib(proc.pid)
                return t1 - t0, rss, cpu_seconds(proc.pid)
    finally:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        root.change_attributes(event_mask=0)
        conn.sync()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build"))
    ap.add_argument("--rounds", type=int, default=15)
    args = ap.parse_args()
    build = os.path.abspath(args.build)  # the programs run in a home folder of their own
    programs = {"kivo": os.path.join(build, "bin", "kivo"),
                "floor": os.path.join(build, "bench", "startup_floor")}
    for name, exe in programs.items():
        if not os.access(exe, os.X_OK):
            sys.exit(f"{name}: {exe} is missing; build the targets kivo and startup_floor")

    root = tempfile.mkdtemp(prefix="kivo-startup-")
    xvfb = bus = None
    log = open(os.path.join(root, "xvfb.log"), "wb")
    try:
        try:
            xvfb, disp = xsession.start_xvfb(1280, 1024, log)
            env, home = environment(root, disp)
            bus = xsession.start_session_bus(env, log)
        except xsession.StartError as e:
            sys.exit(str(e))
        conn = display.Display(disp)
        if not conn.has_extension("DAMAGE"):
            sys.exit("the X server has no DAMAGE extension")
        conn.damage_query_version()

        times = {n: [] for n in programs}
        rss = {n: [] for n in programs}
        cpu = {n: [] for n in programs}
        order = list(programs)
        for r in range(args.rounds + 1):
            for name in order:
                t, kib, c = measure(conn, programs[name], env, home)
                if r > 0:  # the first round only fills the page cache
                    times[name].append(t)
                    rss[name].append(kib)
                    cpu[name].append(c)
                    print(f"round {r:2d} {name:5s} {t * 1000:7.1f} ms  VmRSS {kib / 1024:6.1f} MiB"
                          f"  processor {c * 1000:6.1f} ms", flush=True)
            order.reverse()

        mt = {n: statistics.median(times[n]) for n in programs}
        mr = {n: statistics.median(rss[n]) for n in programs}
        mc = {n: statistics.median(cpu[n]) for n in programs}
        for n in programs:
            print(f"median {n:5s} {mt[n] * 1000:7.1f} ms  VmRSS {mr[n] / 1024:6.1f} MiB"
                  f"  processor {mc[n] * 1000:6.1f} ms")
        print(f"load average: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
        print(f"time: kivo takes {mt['kivo'] / mt['floor']:.2f} times the floor's")
        print(f"processor time: kivo uses {mc['kivo'] / mc['floor']:.2f} times the floor's")
        print(f"memory: kivo holds {(mr['kivo'] - mr['floor']) / 1024:.1f} MiB more than the floor")
    finally:
        xsession.stop_bus(bus)
        xsession.stop(xvfb)
        log.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
