#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Runs wayland_modal_mark on mutter's headless Wayland compositor with the
program's side of the protocol logged, and checks that the modal window is
marked a modal dialog (gtk_surface1.set_modal) at every showing, on the
surface of that showing, after its toplevel is made and before its first
buffer, and that the mark is let go before the surface goes; that no other
window is marked; and that the program ran to its end (a surface marked
twice is a protocol error that ends its connection).

    wayland_modal_mark.py PROGRAM [--showings N]

ZUMBALO_MARK_LOG=FILE keeps the program's protocol log in FILE.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# One message of the log: "[time]  -> object@id.request(args)" or an event.
MESSAGE = re.compile(r"^\[\s*[\d.]+\]\s+(->\s+)?([\w]+)@(\d+)\.(\w+)\((.*)\)\s*$")


def read_log(text):
    """The surfaces of the log, in the order they were made: for each, the
    toplevel's title and the order of the messages that matter to it."""
    surfaces = []        # each: {"id", "events": [...]} while it lives
    alive = {}           # wl_surface id -> its record
    xdg = {}             # xdg_surface id -> its record
    toplevels = {}       # xdg_toplevel id -> its record
    marks = {}           # gtk_surface1 id -> its record
    for line in text.splitlines():
        m = MESSAGE.match(line)
        if not m or not m.group(1):
            continue
        interface, oid, name, args = m.group(2), m.group(3), m.group(4), m.group(5)
        if interface == "wl_compositor" and name == "create_surface":
            sid = re.search(r"wl_surface@(\d+)", args).group(1)
            alive[sid] = {"id": sid, "title": None, "events": []}
            surfaces.append(alive[sid])
        elif interface == "xdg_wm_base" and name == "get_xdg_surface":
            x, s = re.search(r"xdg_surface@(\d+), wl_surface@(\d+)", args).groups()
            xdg[x] = alive[s]
        elif interface == "xdg_surface" and name == "get_toplevel":
            t = re.search(r"xdg_toplevel@(\d+)", args).group(1)
            toplevels[t] = xdg[oid]
            xdg[oid]["events"].append("toplevel")
        elif interface == "xdg_toplevel" and name == "set_title" and oid in toplevels:
            toplevels[oid]["title"] = args.strip('"')
        elif interface == "gtk_shell1" and name == "get_gtk_surface":
            g, s = re.search(r"gtk_surface1@(\d+), wl_surface@(\d+)", args).groups()
            marks[g] = alive[s]
            alive[s]["events"].append("marked")
        elif interface == "gtk_surface1" and name in ("set_modal", "release"):
            marks[oid]["events"].append(name)
        elif interface == "wl_surface" and oid in alive:
            if name == "attach" and "wl_buffer" in args:
                alive[oid]["events"].append("buffer")
            elif name == "destroy":
                alive.pop(oid)["events"].append("destroyed")
    return surfaces


def problems_of(surfaces, showings):
    problems = []
    dialog = [s for s in surfaces if s["title"] == "MarkDialog" and "buffer" in s["events"]]
    others = [s for s in surfaces if s["title"] != "MarkDialog"]
    if len(dialog) != showings:
        problems.append(f"the dialog went on the screen with {len(dialog)} surfaces, not {showings}")
    for number, surface in enumerate(dialog, 1):
        seen = surface["events"]
        first = {e: seen.index(e) for e in set(seen)}
        order = ["toplevel", "marked", "set_modal", "buffer"]
        if any(e not in first for e in order) or sorted(order, key=first.get) != order:
            problems.append(f"showing {number} of the dialog (wl_surface@{surface['id']}): {seen}, "
                            "not marked modal between its toplevel and its first buffer")
        if seen.count("marked") != 1:
            problems.append(f"showing {number}: marked {seen.count('marked')} times")
        if "destroyed" in first and ("release" not in first or first["release"] > first["destroyed"]):
            problems.append(f"showing {number}: its mark not let go before the surface went: {seen}")
    for surface in others:
        if "marked" in surface["events"]:
            problems.append(f"{surface['title']} (wl_surface@{surface['id']}) marked, though not modal")
    return problems


def wait_for(what, ready, bound):
    """Waits for an event the compositor makes (a file appearing), polling;
    the bound only ends the wait."""
    end = time.monotonic() + bound
    while not ready():
        if time.monotonic() > end:
            raise SystemExit(f"FAIL: timed out waiting for {what}")
        time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--showings", type=int, default=3)
    args = parser.parse_args()
    for tool in ("mutter", "dbus-run-session"):
        if not shutil.which(tool):
            raise SystemExit(f"FAIL: {tool} is not installed (bash setup.sh test installs it)")
    with tempfile.TemporaryDirectory(prefix="zumbalo-modal-mark-") as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=runtime, HOME=runtime, XDG_CONFIG_HOME=runtime, GSETTINGS_BACKEND="memory")
        socket = "wayland-modal-mark"
        log = open(os.path.join(runtime, "mutter.log"), "w")
        compositor = subprocess.Popen(
            ["dbus-run-session", "--", "mutter", "--wayland", "--headless", "--no-x11",
             "--virtual-monitor", "1024x768", "--wayland-display", socket],
            env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            wait_for("mutter's Wayland socket", lambda: os.path.exists(os.path.join(runtime, socket + ".lock"))
                     and os.path.exists(os.path.join(runtime, socket)) or compositor.poll() is not None, 60)
            if compositor.poll() is not None:
                raise SystemExit("FAIL: mutter ended at its start:\n" + open(log.name).read())
            run = subprocess.run([args.program, str(args.showings)], capture_output=True, text=True, timeout=60,
                                 env=dict(env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                                          WAYLAND_DEBUG="client"))
        finally:
            os.killpg(compositor.pid, 15)
            compositor.wait()
    print(run.stdout, end="")
    if run.returncode != 0 or "MARKED" not in run.stdout:
        raise SystemExit(f"FAIL: the program ended with {run.returncode}:\n{run.stderr[-3000:]}")
    if os.environ.get("ZUMBALO_MARK_LOG"):
        open(os.environ["ZUMBALO_MARK_LOG"], "w").write(run.stderr)
    problems = problems_of(read_log(run.stderr), args.showings)
    for p in problems:
        print("FAIL:", p)
    if problems:
        return 1
    print(f"every showing of the modal window marked before its first buffer ({args.showings} showings)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
