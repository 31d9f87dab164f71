#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Hides and shows windows that repaint without pause, many times, on sway's
headless backend (started as the desktop matrix starts it), with the client's
side of the Wayland protocol logged (WAYLAND_DEBUG=client), and counts how
the hides went.

    wayland_hide_stress.py PROGRAM [--cycles N] [--runs N] [--modes wait,direct]
                           [--load] [--no-protocol-log] [--check]

PROGRAM is wayland_hide_stress.cpp's program. Each run is one process doing
N hides (--cycles, 150 by default) over its two windows; --runs runs (1) of
each mode, the modes taking turns: "wait" as the window layer hides (on
native Wayland with Qt before 6.4.3 it hides once no frame of the window is
outstanding), "direct" hiding at once, as it did before. --load keeps two
busy loops on the machine's two cores meanwhile. --no-protocol-log runs
without the log, which slows the program: only the ends are counted.

From the protocol log, for every frame callback the windows asked for
(wl_surface.frame): whether its "done" came before the surface was taken
down, at the first destroy of the surface or of an object made for it (its
decoration, toplevel, xdg_surface). A teardown with a callback outstanding
is the moment Qt 6.4.2 can destroy the callback twice. A "done" that comes
later is dropped by libwayland ("discarded"), or, when its handling had
begun as the teardown began, printed after it: that is the race under way.
And how each run ended: an abort (libwayland's assertion in wl_proxy_unref)
or any other signal.

--check: fails (exit 1) unless every run ended normally and no surface was
taken down with a frame callback outstanding: the window layer's hides wait.
"""

import argparse
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import matrix  # noqa: E402
from xserver import Failure  # noqa: E402

# An event libwayland dropped, its object destroyed; one message's start:
# "-> iface@id.message(" for a request, without the arrow for an event; a new
# object among its arguments; an object argument.
TOKEN = re.compile(r"discarded \S+?@(?P<did>\d+)\."
                   r"|(?P<arrow>->\s+)?(?P<iface>[A-Za-z_]\w*)@(?P<id>\d+)\.(?P<msg>\w+)\("
                   r"|new id (?P<niface>[A-Za-z_]\w*|\[unknown\])@(?P<nid>\d+)"
                   r"|(?P<oiface>[A-Za-z_]\w*)@(?P<oid>\d+)(?![.\d])")
# The time libwayland puts before each message: two on a line, two threads' messages.
STAMP = re.compile(r"\[\s*\d+\.\d+\]")


class Surface:
    def __init__(self):
        self.outstanding = set()  # frame callbacks asked for, no "done" yet
        self.torn_down = False


def read_protocol(text):
    """Counts from a WAYLAND_DEBUG=client log. Qt prints from two threads (the
    frame callbacks' "done" comes on an event thread of its own) and libwayland
    prints a message in several pieces, so a line may hold parts of two
    messages: the log is read as a stream of pieces, and a "done" read in the
    middle of a request leaves the request's arguments to the request."""
    counts = dict(frames=0, done=0, teardowns=0, teardowns_with_frame_outstanding=0,
                  frames_outstanding_at_teardown=0, done_after_teardown=0, done_discarded=0,
                  interleaved_lines=sum(1 for line in text.splitlines() if len(STAMP.findall(line)) > 1))
    objects = {}    # object id -> the Surface it was made for (a wl_surface: its own)
    callbacks = {}  # frame callback id -> its Surface
    request = None  # (iface, id, msg, ids made by it) while its arguments are read

    def forget(object_id):
        objects.pop(object_id, None)
        callbacks.pop(object_id, None)

    def tear_down(surface):
        if surface.torn_down:
            return
        surface.torn_down = True
        counts["teardowns"] += 1
        if surface.outstanding:
            counts["teardowns_with_frame_outstanding"] += 1
            counts["frames_outstanding_at_teardown"] += len(surface.outstanding)

    for m in TOKEN.finditer(text):
        if m.group("did"):
            surface = callbacks.pop(int(m.group("did")), None)
            if surface is not None:
                counts["done_discarded"] += 1
                surface.outstanding.discard(int(m.group("did")))
        elif m.group("iface"):
            iface, oid, msg = m.group("iface"), int(m.group("id")), m.group("msg")
            if not m.group("arrow"):
                if iface == "wl_callback" and msg == "done":
                    surface = callbacks.pop(oid, None)
                    if surface is not None:
                        counts["done"] += 1
                        surface.outstanding.discard(oid)
                        if surface.torn_down:
                            counts["done_after_teardown"] += 1
                    continue  # the frame thread's: a request may be half printed
                request = None
                continue
            request = (iface, oid, msg, [])
            if msg == "destroy" and oid in objects:
                tear_down(objects[oid])
                if iface == "wl_surface":
                    objects.pop(oid)
        elif m.group("nid") and request:
            iface, oid, msg, made = request
            nid = int(m.group("nid"))
            forget(nid)
            if iface == "wl_compositor" and msg == "create_surface":
                objects[nid] = Surface()
            elif iface == "wl_surface" and msg == "frame":
                if oid in objects:
                    callbacks[nid] = objects[oid]
                    objects[oid].outstanding.add(nid)
                    counts["frames"] += 1
            elif oid in objects:
                objects[nid] = objects[oid]
            else:
                made.append(nid)
        elif m.group("oid") and request:
            surface = objects.get(int(m.group("oid")))
            if surface is not None:
                for nid in request[3]:
                    objects[nid] = surface
    return counts


def run_once(row, program, mode, cycles, index, protocol_log=True):
    log = f"stress-{mode}-{index}.log"
    env = dict(row.env, QT_QPA_PLATFORM="wayland")
    if protocol_log:
        env["WAYLAND_DEBUG"] = "client"
    args = [program, str(cycles)] + (["--direct"] if mode == "direct" else [])
    started = time.monotonic()
    p = row.spawn(args, env, log)
    try:
        p.wait(60 + cycles)
    except Exception:
        p.kill()
        p.wait()
        raise Failure(f"{mode} run {index} did not end within {60 + cycles} s")
    text = row.log(log)
    result = read_protocol(text)
    result.update(mode=mode, seconds=round(time.monotonic() - started, 1), exit=p.returncode)
    if p.returncode < 0:
        result["signal"] = signal.Signals(-p.returncode).name
    result["assertion"] = next((line for line in text.splitlines() if "Assertion" in line), None)
    stress = [line for line in text.splitlines() if line.startswith("STRESS ")]
    result.update(json.loads(stress[-1][7:]) if stress else {})
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--cycles", type=int, default=150)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--modes", default="wait")
    parser.add_argument("--load", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--no-protocol-log", dest="protocol_log", action="store_false")
    args = parser.parse_args()
    modes = args.modes.split(",")

    workdir = tempfile.mkdtemp(prefix="zumbalo-hide-stress-")
    os.chmod(workdir, 0o755)
    row = matrix.Row("sway-wayland", workdir)
    runs = []
    try:
        if args.load:
            row.load()
        row.start_sway()
        program = os.path.join(workdir, "stress")
        shutil.copy(args.program, program)
        row.hand_over()
        for index in range(args.runs):
            for mode in modes:
                result = run_once(row, program, mode, args.cycles, index, args.protocol_log)
                print(json.dumps(result), flush=True)
                runs.append(result)
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    finally:
        row.stop()
        if os.environ.get("ZUMBALO_KEEP_WORKDIR"):
            print("work directory kept:", workdir)
        else:
            shutil.rmtree(workdir, ignore_errors=True)

    problems = []
    for mode in modes:
        mine = [r for r in runs if r["mode"] == mode]
        total = {key: sum(r.get(key) or 0 for r in mine)
                 for key in ("hides", "putOff", "boundReached", "frames", "done", "teardowns",
                             "teardowns_with_frame_outstanding", "frames_outstanding_at_teardown",
                             "done_after_teardown", "done_discarded", "interleaved_lines")}
        total["runs"] = len(mine)
        total["ended by a signal"] = sum(1 for r in mine if r["exit"] < 0)
        total["aborts"] = sum(1 for r in mine if r.get("signal") == "SIGABRT")
        print(f"{mode}: " + json.dumps(total))
        if args.check and mode == "wait":
            if total["ended by a signal"] or any(r["exit"] != 0 for r in mine):
                problems.append("a run did not end normally")
            if total["teardowns_with_frame_outstanding"]:
                problems.append(f"{total['teardowns_with_frame_outstanding']} surfaces were taken down "
                                "with a frame callback outstanding")
            if not total["frames"] or total["teardowns"] < total["hides"]:
                problems.append("the log holds fewer teardowns than hides: it was not read right")
    for p in problems:
        print("problem: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
