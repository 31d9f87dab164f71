#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Plays Zumbalo where the window manager cannot answer, then under one
started afterwards, in a virtual X server of its own.

    wmlife.py SCENARIO PROGRAM REFERENCE ROOTWATCH SILENTWM

PROGRAM is the game, REFERENCE the e2e_reference helper (tests/e2e/play.py),
ROOTWATCH the X client that reports the root window's news with their times
(rootwatch.cpp), SILENTWM the window manager that never answers a frame
request (silentwm.cpp). SCENARIO is one of:

  dead    openbox is started and killed with SIGKILL, as when a window manager
          crashes, the X server staying up: its _NET_SUPPORTED, which lists
          _NET_REQUEST_FRAME_EXTENTS, and its _NET_SUPPORTING_WM_CHECK stay on
          the root window, the check window they name gone. Nobody would
          answer a frame request: the game asks none, and maps the start
          window without waiting: the program sleeps less than half a frame
          bound between the window's making and its mapping.
  silent  SILENTWM runs: it owns WM_S0, keeps its check window, lists the
          request, maps windows as they ask, and never answers. The start
          window asks for its frame and is mapped once the wait for the
          answer is over: the program sleeps less than one and a half bounds
          between the window's making and its mapping.

Then, in both, a whole game is played with no frame on any window (the game
length set to a few seconds in the seconds edit, Start, the countdown, the
board, a click on the target, the report). Then openbox is started (dead) or
replaces SILENTWM (openbox --replace, silent), and manages the windows: the
start window, shown, and the countdown and the board, hidden until a second
game shows them, each get openbox's WM_STATE, a frame it reparents them into
and _NET_FRAME_EXTENTS. Each window fits its size to that frame; the frame
stands whole on the screen, its top left where the window stood with no
frame. The countdown and the board, which asked openbox for their frames when
it started, are mapped at the size they have in them, not fitted afterwards.
Closing the start window through openbox ends the program with code 0. Each
report is compared with the reference helper's window, as tests/e2e/play.py
does.

The times printed are those the X server's news reached ROOTWATCH, on the
clock of the script's own log lines. How long the program slept is read from
its main thread's times (rootwatch.cpp): on a loaded machine the program
takes longer to map a window, but it sleeps only where it waits.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
sys.path.insert(0, os.path.join(HERE, os.pardir, "e2e"))
import definitions  # noqa: E402
import play  # noqa: E402
from play import (BOARD_TITLE, COUNTDOWN_TITLE, INSTRUCTION, LIME, RED, SCREEN, START_BUTTON,  # noqa: E402
                  START_TITLE, Program, Reports, cell_centre, end_program, geometry, log, targets,
                  timed_report, wait_report)
from xserver import Failure, read_text, spawn, stop, wait_for  # noqa: E402

# How long a window waits for its frame at most (TForm::kFrameAnswerBoundMs).
FRAME_BOUND_MS = 1000
# A game of a few seconds, with one click on the target. The click is made
# within CLICK_BUDGET of the board being seen open, the checks of the board
# included; the rest of the game is left for the click to be handled, so that
# no click can land on the start window once the board is gone. On a loaded
# machine one picture of the board can take a second or more.
GAME_SECONDS = 6
CLICK_BUDGET = 3.5
OUTER = definitions.outer_sizes()
FORMS = {"the start window": "Form1", "the countdown": "Form3", "the board": "Form2"}
# The countdown's definition gives its client height; its outer width is set
# by Start to that of its client at creation, and changes only at "GO! ".
COUNTDOWN_CLIENT = tuple(definitions.window("Form3")["client"])


class Desk(play.Session):
    """The X server, with the window managers the scenario starts and stops."""

    def __init__(self, workdir):
        super().__init__(workdir)
        self.others = []

    def __enter__(self):
        try:
            self.start_server()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for process in self.others:
            stop(process)
        super().__exit__(*exc)

    def spawn(self, args, name):
        process = spawn(args, self.env, os.path.join(self.workdir, name + ".log"))
        self.others.append(process)
        return process

    def root_property(self, name):
        return self.run(["xprop", "-root", name], check=False) or ""


class RootWatch:
    """The root window's news as ROOTWATCH reports them."""

    def __init__(self, desk, program):
        self.desk = desk
        self.process = desk.spawn([program], "rootwatch")
        wait_for("the root window's news to be watched", lambda: self.lines()[:1] == ["ready"], 20)

    def lines(self):
        """The lines written so far, each whole."""
        if self.process.poll() is not None:
            raise Failure(f"rootwatch ended with code {self.process.returncode}:\n"
                          + self.desk.read_log("rootwatch.log"))
        text = self.desk.read_log("rootwatch.log")
        return text[:text.rfind("\n") + 1].splitlines()

    def news(self):
        """(time in ms of time.monotonic(), what, window, figures) in the
        order reported."""
        found = []
        for line in self.lines()[1:]:
            fields = line.split()
            if len(fields) >= 3:
                found.append((float(fields[0]), fields[1], int(fields[2], 16),
                              tuple(int(v) for v in fields[3:])))
        return found

    def first(self, what, window):
        """The time of the first news of this kind for the window, waiting
        for it to be reported."""
        def seen():
            return next((t for t, w, win, _ in self.news() if w == what and win == window), None)
        return wait_for(f"rootwatch to report '{what}' of window {window:#x}", seen, 10)

    def size_when_shown(self, window, after):
        """The window's size when it was last mapped (in a frame or not), if
        that was after the given time."""
        size = None
        shown = None
        for t, what, win, figures in self.news():
            if win != window:
                continue
            if what == "size":
                size = figures
            elif what == "shown":
                shown = size if t >= after else None
        return shown


def since(t_ms):
    """A time of ROOTWATCH's, on the clock of the log lines."""
    return t_ms / 1000 - play.T0


# ---------------------------------------------------------------- the game

def set_game_length(desk, start):
    """The seconds edit gets GAME_SECONDS. No window manager focuses the
    start window here: the test does, as any X client may. Edit1 has the
    focus at the first showing; Tab moves it to Edit2 and selects its text,
    which the typed seconds replace."""
    desk.xdotool("windowfocus", "--sync", start.id)
    desk.xdotool("key", "Tab")
    desk.xdotool("type", str(GAME_SECONDS))


def play_game(desk, game, start, reports, what, check=None):
    """Start, the countdown, the board, a click on the target, and the
    report; check(window, name), where given, is called on the countdown and
    the board while they show. Returns the start window once it is back."""
    # One picture is enough to find the client area below the menu bar: a
    # caret may blink in the seconds edit, where the player typed.
    top = start.shot().client_top(LIME)
    if top is None:
        raise Failure(f"{what}: the start window's colour is missing from its picture")
    x, y, w, h = START_BUTTON
    start.click(x + w // 2, top + y + h // 2)
    countdown = game.wait_only(COUNTDOWN_TITLE, 5)
    log(f"{what}: the countdown shows")
    if check:
        check(countdown, "the countdown")
    board = game.wait_only(BOARD_TITLE, 15)
    seen = time.monotonic()
    log(f"{what}: the board shows")
    if check:
        check(board, "the board")
    click_target(board, seen + CLICK_BUDGET)
    start, _ = wait_report(game, f"{what}, timed end after a hit", reports, timed_report(1, 1, GAME_SECONDS),
                           GAME_SECONDS + 5)
    return start


def click_target(board, deadline):
    """Clicks the button that shows the target, once, before the deadline.
    The board is painted at once: a picture of it that shows its colour
    shows the one target. Whether the click counted is read from the report."""
    while True:
        if time.monotonic() > deadline:
            raise Failure("the board's target could not be clicked in time for the click to land on the board")
        picture = board.shot()
        top = picture.client_top(RED)
        if top is not None:
            break
    found = targets(picture, top)
    if len(found) != 1:
        raise Failure(f"{len(found)} buttons show a caption when the board opens: {found}")
    board.click(*cell_centre(*found[0], top))
    log(f"clicked the target on {found[0]}")


# ---------------------------------------------------------------- frames

def managed_by_openbox(desk, window):
    """The frame extents (left, right, top, bottom) openbox gave the window,
    once it manages it: WM_STATE set, the window reparented into a frame, and
    _NET_FRAME_EXTENTS set; None before."""
    props = desk.run(["xprop", "-id", window.id, "WM_STATE", "_NET_FRAME_EXTENTS"], check=False) or ""
    extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
    if "window state: Normal" not in props or not extents:
        return None
    tree = desk.run(["xwininfo", "-id", window.id, "-tree"], check=False) or ""
    parent = re.search(r"Parent window id: 0x[0-9a-f]+ (.*)", tree)
    if not parent or "(the root window)" in parent.group(1):
        return None
    return tuple(int(v) for v in extents.groups())


def frame_rect(client, extents):
    x, y, width, height = client
    left, right, top, bottom = extents
    return (x - left, y - top, width + left + right, height + top + bottom)


def whole_on_screen(rect):
    x, y, width, height = rect
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


def fits(form, client, frame):
    """Whether the window has the size it is to show at in its frame: the
    outer size its definition gives, or, the countdown, its outer width and
    client height before "GO! "."""
    if form in OUTER:
        return tuple(frame[2:]) == OUTER[form]
    return (frame[2], client[3]) == COUNTDOWN_CLIENT


def check_managed(desk, window, name, stood):
    """openbox manages the window, the window fits its size to openbox's
    frame, and the frame stands where the window stood with no frame (its
    top left), whole on the screen. Returns the client's size."""
    extents = wait_for(f"openbox to manage {name}", lambda: managed_by_openbox(desk, window), 10)
    seen = {}

    def fitted():
        seen["client"] = geometry(desk, window)
        seen["frame"] = frame_rect(seen["client"], extents)
        return fits(FORMS[name], seen["client"], seen["frame"])
    try:
        wait_for(f"{name} to fit its size to openbox's frame", fitted, 10)
    except Failure as failure:
        raise Failure(f"{failure}: client {seen['client']}, frame {extents}") from None
    frame = seen["frame"]
    if not whole_on_screen(frame):
        raise Failure(f"{name}'s frame {frame} is not whole on the {SCREEN[0]}x{SCREEN[1]} screen")
    if frame[:2] != stood:
        raise Failure(f"{name}'s frame stands at {frame[:2]}, not where the window stood with no frame, "
                      f"{stood}")
    log(f"{name} managed by openbox: frame {extents}, frame on the screen at {frame}")
    return seen["client"][2:]


def check_mapped_in_frame(watch, window, name, size, after):
    """The window, hidden when openbox started and shown after the given
    time, was mapped at the size it has in openbox's frame: it had asked
    openbox for its frame before it showed."""
    mapped = wait_for(f"rootwatch to report {name} mapped", lambda: watch.size_when_shown(int(window.id), after),
                      10)
    if mapped != size:
        raise Failure(f"{name} was mapped at {mapped[0]}x{mapped[1]} and fitted to openbox's frame only "
                      f"then, at {size[0]}x{size[1]}: it did not ask openbox for its frame when openbox "
                      f"started")
    log(f"{name} was mapped at its size in openbox's frame, {size[0]}x{size[1]}")


def narrow_reports(reports, width):
    """The start window's pictures taken with no frame, cut to the width its
    client has in openbox's frame, so that they compare with the reference
    helper's window, which openbox frames: with no frame the client is as
    wide as the frame would be. The results area and the group box keep
    their places in the client; the columns cut off must show nothing but
    the window's colour."""
    for index, (what, picture, texts) in enumerate(reports.taken):
        if picture.width == width:
            continue
        top = picture.client_top(LIME)
        rows = range(top + play.REPORT_ROWS[0], top + play.REPORT_ROWS[1])
        if picture.width < width or any(picture.pixel(x, y) != LIME
                                         for y in rows for x in range(width, picture.width)):
            raise Failure(f"{what}: the start window, {picture.width} px wide with no frame, shows more "
                          f"than its colour beyond the {width} px it has in openbox's frame")
        lines = [picture.pixels[y * picture.width * 3:(y * picture.width + width) * 3]
                 for y in range(picture.height)]
        header = f"P6\n{width} {picture.height}\n255\n".encode()
        reports.taken[index] = (what, play.Picture(header + b"".join(lines)), texts)


# ---------------------------------------------------------------- scenarios

def start_dead_wm(desk):
    """openbox started, then killed with SIGKILL: what it said on the root
    window stays there, naming a check window that is gone."""
    wm = desk.start_openbox()
    check = desk.running_wm_check()
    wm.send_signal(signal.SIGKILL)
    wm.wait(20)
    if "_NET_REQUEST_FRAME_EXTENTS" not in desk.root_property("_NET_SUPPORTED") \
            or check not in desk.root_property("_NET_SUPPORTING_WM_CHECK"):
        raise Failure("the killed openbox's _NET_SUPPORTED and _NET_SUPPORTING_WM_CHECK are not left "
                      "on the root window: this is not the situation under test")
    if desk.running_wm_check() is not None:
        raise Failure("a window manager still runs after openbox was killed")
    log(f"openbox killed; the root window still names its check window {check}")
    return check


def start_silent_wm(desk, program):
    wm = desk.spawn([program], "silentwm")

    def ready():
        if wm.poll() is not None:
            raise Failure(f"silentwm ended with code {wm.returncode}:\n{desk.read_log('silentwm.log')}")
        return "ready" in desk.read_log("silentwm.log").splitlines()
    wait_for("the silent window manager to manage the screen", ready, 20)
    check = desk.running_wm_check()
    if check is None:
        raise Failure("the silent window manager shows no sign of life on the root window")
    log(f"the silent window manager runs, check window {check}")
    return wm, check


def first_showing(scenario, desk, watch, window):
    """Checks when the start window was mapped, and prints the figures: the
    time from its making to its mapping, and how long the program's main
    thread slept in between (its time neither on a processor nor waiting for
    one: on a loaded machine the program is slow, but only a wait makes it
    sleep for long)."""
    wid = int(window.id)
    made = watch.first("create", wid)
    named = watch.first("named", wid)
    mapped = watch.first("map", wid)
    times = {what: f for _, what, win, f in watch.news() if win == wid and what in ("named", "map")}
    if len(times.get("map", ())) != 2:
        raise Failure("rootwatch could not read the times of the program's main thread at the mapping")
    running, waiting = (times["map"][i] - times["named"][i] for i in (0, 1))
    slept = mapped - named - (running + waiting) / 1e6
    asked = [t for t, what, _, _ in watch.news() if what == "frame-request"]
    log(f"the start window {wid:#x}: made at {since(made):.3f} s, mapped at {since(mapped):.3f} s, "
        f"{mapped - made:.0f} ms after it was made; from its naming the program ({named - made:.0f} ms "
        f"after it was made) to then, the program's main thread ran {running / 1e6:.0f} ms, waited "
        f"{waiting / 1e6:.0f} ms for a processor and slept {slept:.0f} ms")
    if scenario == "dead":
        if asked:
            raise Failure(f"{len(asked)} frame requests sent with no window manager running")
        # A wait for an answer would be a bound of sleep, less the time the
        # other windows take to build while it lasts.
        if slept >= FRAME_BOUND_MS / 2:
            raise Failure(f"the program slept {slept:.0f} ms before it mapped the start window, with no "
                          f"window manager running: it waited for something "
                          f"(the frame bound is {FRAME_BOUND_MS} ms)")
        return
    request = watch.first("frame-request", wid)
    if f"unanswered {wid:#x}" not in desk.read_log("silentwm.log").splitlines():
        raise Failure("the silent window manager got no frame request for the start window")
    log(f"the start window asked for its frame at {since(request):.3f} s, "
        f"{request - made:.0f} ms after it was made, and was mapped {mapped - request:.0f} ms "
        f"after it asked (the bound is {FRAME_BOUND_MS} ms)")
    # One wait for the answer, a bound long at most; a second one would
    # make it sleep for two.
    if slept >= 1.5 * FRAME_BOUND_MS:
        raise Failure(f"the program slept {slept:.0f} ms before it mapped the start window: more than "
                      f"one wait for an answer (the frame bound is {FRAME_BOUND_MS} ms)")


def run(scenario, desk, program, reference, rootwatch, silentwm):
    if scenario == "dead":
        previous = start_dead_wm(desk)
    else:
        silent, previous = start_silent_wm(desk, silentwm)
    watch = RootWatch(desk, rootwatch)

    reports = Reports()
    game = Program(desk, [program], "zumbalo")
    start = game.wait_only(START_TITLE, 30)
    first_showing(scenario, desk, watch, start)
    reports.add("at start-up", start.stable_shot(LIME), INSTRUCTION)
    set_game_length(desk, start)
    # Where each window stands with no frame: openbox's frame must stand
    # there later. The countdown and the board show again where they stood.
    stood = {}
    def note_place(window, name):
        stood[name] = geometry(desk, window)[:2]
        log(f"{name} stands at {geometry(desk, window)} with no frame")
    start = play_game(desk, game, start, reports, "game 1, no frame", check=note_place)
    note_place(start, "the start window")

    if scenario == "dead":
        desk.wm = desk.start_openbox(log_name="openbox-again.log")
        log("openbox started again")
    else:
        desk.wm = desk.start_openbox("--replace", replacing=previous)
        try:
            code = silent.wait(20)
        except subprocess.TimeoutExpired:
            raise Failure("the silent window manager did not leave when openbox replaced it") from None
        if code != 0 or "replaced" not in desk.read_log("silentwm.log").splitlines():
            raise Failure(f"the silent window manager ended with code {code}:\n{desk.read_log('silentwm.log')}")
        log("openbox replaced the silent window manager")
    openbox_started = time.monotonic() * 1000
    check_managed(desk, start, "the start window", stood["the start window"])
    narrow_reports(reports, geometry(desk, start)[2])

    # The countdown and the board, hidden while openbox started, show now.
    def framed(window, name):
        size = check_managed(desk, window, name, stood[name])
        check_mapped_in_frame(watch, window, name, size, openbox_started)
    start = play_game(desk, game, start, reports, "game 2, under openbox", check=framed)
    check_managed(desk, start, "the start window", stood["the start window"])
    end_program(game, start)
    reports.check(desk, reference)


def tell_failure(failure, workdir):
    """Prints the failure and every log of the run but ROOTWATCH's."""
    print(f"FAIL: {failure}", flush=True)
    for name in sorted(os.listdir(workdir)):
        text = read_text(os.path.join(workdir, name)).strip() if name.endswith(".log") else ""
        if text and name != "rootwatch.log":
            print(f"--- {name}\n{text}", flush=True)


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in ("dead", "silent"):
        print(__doc__, file=sys.stderr)
        return 2
    scenario, program, reference, rootwatch, silentwm = sys.argv[1:]
    # ctest stops a test that runs too long with a signal: clean up then too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    with tempfile.TemporaryDirectory(prefix="zumbalo-wmlife-") as workdir:
        with Desk(workdir) as desk:
            try:
                run(scenario, desk, program, reference, rootwatch, silentwm)
            except Failure as failure:
                tell_failure(failure, workdir)
                return 1
            finally:
                for process in play.RUNNING:
                    stop(process)
    print("PASS", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
