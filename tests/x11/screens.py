#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Where the game's windows stand on a desktop of two monitors and on a short
screen with a panel: the real program in a virtual X server of its own with a
real window manager, driven by xdotool as a player would.

    screens.py PROGRAM DOCK CASE

PROGRAM is the game, DOCK the x11_dock helper (a panel with a strut). CASE:

  monitors-openbox  two monitors of 1280x1024 side by side (two RandR
                    monitors on one Xvfb screen), the right one primary, then,
                    on a fresh server, the left one; under openbox
  monitors-kwin     the same under KWin
  panel-top         a 1280x500 screen with a 60 px panel along its top edge,
                    under openbox
  panel-bottom      the same with the panel along the bottom edge

In each, the start window comes up, Start opens the countdown and then the
board, a close request to the board (what its close box sends) ends the game,
the player moves the start window against the edge of a monitor or of the
panel and opens the About window from the menu bar. Checked:

  - the start window, the countdown and the board first show centred on the
    primary monitor, the About window centred over the start window, each
    moved the least distance that keeps its frame whole inside the work area
    (the monitor less the panels' struts) of the monitor it stands on: the
    About window opened over a start window standing against the seam stays
    on the start window's monitor, against the seam;
  - on two monitors, no frame lies across the seam;
  - with a panel, every frame, its title bar included, lies whole inside the
    work area that openbox computes (_NET_WORKAREA);
  - closing the About window and then the start window ends the program with
    exit code 0.

The places are the settled frames the X server reports (the client window's
place and the window manager's _NET_FRAME_EXTENTS); each is printed with the
time from the program's start to the start window's mapping.
"""

import contextlib
import os
import re
import signal
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
sys.path.insert(0, os.path.join(HERE, os.pardir, "e2e"))
sys.path.insert(0, os.path.join(HERE, os.pardir, "desktops"))
import play  # noqa: E402
from matrix import X_ROWS  # noqa: E402
from play import BOARD_TITLE, COUNTDOWN_TITLE, LIME, START_BUTTON, START_TITLE, Program, Window, log  # noqa: E402
from xserver import Failure, private_home, spawn, start_xvfb, stop, wait_for  # noqa: E402

ABOUT_TITLE = 'Об игре "Zumbalo"'
# Start sets the countdown window's outer width to 355 before showing it; it
# keeps its left edge when the width changes later in the countdown.
COUNTDOWN_WIDTH = 355
# Long enough for a loaded machine; only a fault waits this long.
TIMEOUT = 30

MONITOR = (1280, 1024)
SHORT_SCREEN = (1280, 500)
PANEL_HEIGHT = 60


class Rect(tuple):
    """x, y, width, height."""

    def __new__(cls, x, y, w, h):
        return super().__new__(cls, (x, y, w, h))

    x = property(lambda r: r[0])
    y = property(lambda r: r[1])
    w = property(lambda r: r[2])
    h = property(lambda r: r[3])
    right = property(lambda r: r[0] + r[2])
    bottom = property(lambda r: r[1] + r[3])

    def holds(self, other):
        return other.x >= self.x and other.y >= self.y and other.right <= self.right \
            and other.bottom <= self.bottom

    def holds_point(self, x, y):
        return self.x <= x < self.right and self.y <= y < self.bottom

    def __str__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


# ---------------------------------------------------------------- placement rules

def half_down(difference):
    return difference // 2  # rounds towards the top left, also when negative


def centred(size, area):
    """The top left of a frame of this size centred in the area."""
    return area.x + half_down(area.w - size[0]), area.y + half_down(area.h - size[1])


def kept_inside(at, size, area):
    """The top left moved the least so that the frame lies whole in the area;
    a frame larger than the area keeps its top left corner in it."""
    x = max(area.x, min(at[0], area.right - size[0]))
    y = max(area.y, min(at[1], area.bottom - size[1]))
    return x, y


def monitor_of(frame, monitors):
    """The monitor holding the frame's centre (QRect::center() rounds down)."""
    cx, cy = frame.x + (frame.w - 1) // 2, frame.y + (frame.h - 1) // 2
    for name, monitor in monitors.items():
        if monitor.holds_point(cx, cy):
            return name
    return None


# ---------------------------------------------------------------- the desktop

class Desktop:
    """A virtual X server with its monitors or its panel, and a window manager."""

    def __init__(self, workdir, size, wm):
        self.workdir = workdir
        self.size = size
        self.wm_name = wm
        self.processes = []
        self.bus_pid = None
        self.env = None

    def __enter__(self):
        xvfb, display = start_xvfb(self.size, os.environ.copy(), os.path.join(self.workdir, "xvfb.log"))
        self.processes.append(xvfb)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND", "XDG_", "DBUS_", "LC_"))
               and k not in ("XAUTHORITY", "LANGUAGE", "LD_PRELOAD")}
        env.update(private_home(self.workdir))
        env["DISPLAY"] = display
        self.env = env
        log(f"X server on {display}, {self.size[0]}x{self.size[1]}")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop(process, grace=5)
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except OSError:
                pass

    # Reading a log, running a command and xdotool in this server's
    # environment, as the end-to-end session does.
    read_log = play.Session.read_log
    run = play.Session.run
    xdotool = play.Session.xdotool

    def spawn(self, args, env, name):
        process = spawn(args, env, os.path.join(self.workdir, name))
        self.processes.append(process)
        return process

    # ------------------------------------------------------------ monitors

    def set_monitors(self, monitors, primary):
        """Divides the screen into the given RandR monitors ({name: Rect}).
        The first one takes over the screen's one output, which puts the
        automatic monitor of the whole screen out of the list."""
        outputs = re.findall(r"^(\S+) connected", self.run(["xrandr"]), re.MULTILINE)
        if len(outputs) != 1:
            raise Failure(f"the X server has outputs {outputs}, not one")
        for index, (name, r) in enumerate(monitors.items()):
            # A monitor's size in millimetres, at 96 pixels per inch.
            mm = (round(r.w * 25.4 / 96), round(r.h * 25.4 / 96))
            flag = "*" if name == primary else ""
            self.run(["xrandr", "--setmonitor", flag + name, f"{r.w}/{mm[0]}x{r.h}/{mm[1]}+{r.x}+{r.y}",
                      outputs[0] if index == 0 else "none"])
        listed = self.run(["xrandr", "--listactivemonitors"])
        found = {m.group(2): (bool(m.group(1)), Rect(*map(int, m.group(5, 6, 3, 4))))
                 for m in re.finditer(r"^\s*\d+: \+?(\*?)(\S+) (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)",
                                      listed, re.MULTILINE)}
        wanted = {name: (name == primary, r) for name, r in monitors.items()}
        if found != wanted:
            raise Failure(f"the X server lists the monitors {found}, not {wanted}:\n{listed}")

    # ------------------------------------------------------------ window manager and panel

    def start_wm(self):
        command = X_ROWS[self.wm_name]
        if not shutil.which(command[0]):
            raise Failure(f"{command[0]} is not installed (bash setup.sh test installs it)")
        wm_env = dict(self.env)
        if self.wm_name == "kwin":
            # KWin wants a session bus of its own, and runs on Qt's X platform.
            bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                                 env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
            lines = bus.stdout.split()
            if bus.returncode != 0 or len(lines) < 2:
                raise Failure("cannot start a session bus: " + bus.stderr)
            self.bus_pid = int(lines[1])
            wm_env.update(DBUS_SESSION_BUS_ADDRESS=lines[0], QT_QPA_PLATFORM="xcb")
        wm = self.spawn(command, wm_env, "wm.log")

        def ready():
            if wm.poll() is not None:
                raise Failure(f"{command[0]} ended with {wm.returncode}:\n" + self.read_log("wm.log"))
            told = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                             "_NET_CLIENT_LIST"], check=False) or ""
            # openbox tells its list of clients (with the work area) some
            # 30-40 ms after it announces itself; a window mapped in between
            # may be left unmanaged.
            return "_NET_SUPPORTING_WM_CHECK(WINDOW): window id" in told and "_NET_WM_STATE" in told \
                and "_NET_CLIENT_LIST(" in told
        wait_for(f"{command[0]} to manage the screen", ready, TIMEOUT)
        log(f"{command[0]} manages the screen")

    def work_area(self):
        out = self.run(["xprop", "-root", "_NET_WORKAREA"], check=False) or ""
        values = [int(v) for v in re.findall(r"-?\d+", out.split("=", 1)[-1])] if "=" in out else []
        return Rect(*values[:4]) if len(values) >= 4 else None

    def start_panel(self, dock, edge):
        """The panel along the screen's edge, mapped before the window
        manager starts, which then takes it over with the other windows on
        the screen, as it does at a restart."""
        panel = self.spawn([dock, edge, str(PANEL_HEIGHT)], self.env, "dock.log")

        def mapped():
            if panel.poll() is not None:
                raise Failure("the panel ended:\n" + self.read_log("dock.log"))
            return "ready" in self.read_log("dock.log")
        wait_for("the panel to be mapped", mapped, TIMEOUT)

    def panel_work_area(self, edge):
        """The work area, once the window manager has taken the panel out of
        it."""
        top = PANEL_HEIGHT if edge == "top" else 0
        want = Rect(0, top, self.size[0], self.size[1] - PANEL_HEIGHT)
        try:
            wait_for(f"the window manager's work area to be {want}", lambda: self.work_area() == want, TIMEOUT)
        except Failure as failure:
            raise Failure(f"{failure}; it is {self.work_area()}") from None
        log(f"panel along the {edge} edge; work area {want}")
        return want


# ---------------------------------------------------------------- windows

def frame_of(desktop, wid):
    """The window's frame on the screen: its client window's place and size
    grown by the frame the window manager says it draws."""
    x, y, w, h = play.geometry(desktop, Window(desktop, wid))
    out = desktop.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], check=False) or ""
    extents = [int(v) for v in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else [0, 0, 0, 0]
    left, right, top, bottom = extents
    return Rect(x - left, y - top, w + left + right, h + top + bottom), extents


def window_titled(game, title):
    """The program's visible window of this title."""
    def find():
        return next((wid for wid, t in game.visible().items() if t == title), None)
    try:
        return wait_for(f"'{title}' to show", find, TIMEOUT)
    except Failure as failure:
        raise Failure(f"{failure}; visible: {list(game.visible().values())}") from None


class Placements:
    """Where the windows' rules put them on the monitors, and the checks that
    each frame stands there, whole on one monitor and out of the panels."""

    def __init__(self, desktop, monitors, work_areas):
        self.desktop = desktop
        self.monitors = monitors  # {name: Rect}
        self.work_areas = work_areas  # {name: Rect}: each monitor less the panels

    def expect(self, what, wid, rule):
        """Waits until the window's frame stands where rule(size) says its top
        left belongs (the rule's place, moved the least into the work area of
        the monitor the frame stands on there), and checks that it lies whole
        in that work area: across no seam between monitors, under no panel.
        Returns the frame."""
        readings = []  # the frames read, each once, in their order

        def wanted(frame):
            at = rule((frame.w, frame.h))
            monitor = monitor_of(Rect(*at, frame.w, frame.h), self.monitors)
            if monitor is None:
                raise Failure(f"{what}: its rule puts it at {at}, on no monitor")
            return at, monitor, kept_inside(at, (frame.w, frame.h), self.work_areas[monitor])

        def placed():
            frame, _ = frame_of(self.desktop, wid)
            if not readings or readings[-1] != frame:
                readings.append(frame)
            return frame if (frame.x, frame.y) == wanted(frame)[2] else None
        try:
            frame = wait_for(f"{what} to stand where its rule puts it", placed, 10)
        except Failure:
            # The first frame read is where the window showed: by the deadline
            # the game may have hidden it, and the window manager let it go.
            at, monitor, want = wanted(readings[0])
            raise Failure(f"{what}: frame {readings[0]}, not at {want[0]},{want[1]} (its rule puts it "
                          f"at {at[0]},{at[1]}, on the monitor {monitor}, work area "
                          f"{self.work_areas[monitor]}); frames read: "
                          f"{', '.join(map(str, readings))}") from None
        on = monitor_of(frame, self.monitors)
        if on is None or not self.work_areas[on].holds(frame):
            raise Failure(f"{what}: frame {frame} is not whole in the work area of a monitor "
                          f"({self.work_areas})")
        log(f"{what}: frame {frame}, on the monitor {on}")
        return frame


def centred_on(area):
    return lambda size: centred(size, area)


def press_start(start):
    top = start.stable_shot(LIME).client_top(LIME)
    x, y, w, h = START_BUTTON
    start.click(x + w // 2, top + y + h // 2)


def open_about(game, start):
    """A click on the menu bar's only item, "Об игре"."""
    top = start.stable_shot(LIME).client_top(LIME)
    start.click(20, top // 2)
    return window_titled(game, ABOUT_TITLE)


def close(desktop, wid):
    # A close request through the window manager, as its close box sends.
    desktop.run(["wmctrl", "-i", "-c", wid])


def play_to_about(desktop, program, places, primary, move_start):
    """The road every case takes: the program started, its start window,
    countdown and board, the board closed, the start window moved by
    move_start(frame) -> (x, y) and the About window opened over it; the
    program ended."""
    started = time.monotonic()
    game = Program(desktop, [program], "zumbalo")
    start = game.wait_only(START_TITLE, TIMEOUT)
    log(f"the start window is mapped {(time.monotonic() - started) * 1000:.0f} ms after the program's start")
    on_primary = centred_on(places.monitors[primary])
    first = places.expect("start window", start.id, on_primary)

    press_start(start)
    countdown = window_titled(game, COUNTDOWN_TITLE)
    places.expect("countdown", countdown, lambda size: centred((COUNTDOWN_WIDTH, size[1]),
                                                               places.monitors[primary]))
    board = game.wait_only(BOARD_TITLE, TIMEOUT)
    places.expect("board", board.id, on_primary)
    close(desktop, board.id)

    start = game.wait_only(START_TITLE, TIMEOUT)
    back, _ = frame_of(desktop, start.id)
    if back != first:
        raise Failure(f"the start window came back at {back}, not where it stood: {first}")

    # The player moves the start window; its client window goes where the
    # frame's top left is wanted plus the frame's left and top edges.
    x, y = move_start(first)
    _, (left, _, top, _) = frame_of(desktop, start.id)
    desktop.xdotool("windowmove", start.id, x + left, y + top)
    try:
        wait_for("the start window to move", lambda: frame_of(desktop, start.id)[0][:2] == (x, y), 10)
    except Failure as failure:
        raise Failure(f"{failure}: it stands at {frame_of(desktop, start.id)[0]}, not at {x},{y}") from None
    moved = places.expect("start window, moved", start.id, lambda size: (x, y))

    about = open_about(game, start)
    places.expect("About window", about, lambda size: centred(size, moved))

    close(desktop, about)
    game.wait_only(START_TITLE, TIMEOUT)
    close(desktop, start.id)
    code = game.wait_exit(TIMEOUT)
    if code != 0:
        raise Failure(f"closing the start window ended the program with code {code}:\n{game.output()}")
    log("closing the start window ended the program with code 0")


# ---------------------------------------------------------------- cases

@contextlib.contextmanager
def desktop(size, wm):
    """A desktop of this size under this window manager, for one run of the
    program; the logs are printed if a check fails."""
    with tempfile.TemporaryDirectory(prefix="zumbalo-screens-") as workdir:
        with Desktop(workdir, size, wm) as d:
            try:
                yield d
            except Failure:
                dump_logs(d)
                raise
            finally:
                for process in play.RUNNING:
                    stop(process)
                play.RUNNING.clear()


def two_monitors(program, wm):
    monitors = {"L": Rect(0, 0, *MONITOR), "R": Rect(MONITOR[0], 0, *MONITOR)}
    seam = MONITOR[0]
    # The start window is moved onto the other monitor, flush against the
    # seam: the About window centred over it would cross the seam by 28 px
    # (it is 56 px wider), and must stay whole on the start window's monitor.
    against_seam = {"R": lambda f: (seam - f.w, f.y - 200),  # onto the left monitor
                    "L": lambda f: (seam, f.y + 200)}  # onto the right monitor
    for primary in ("R", "L"):
        with desktop((2 * MONITOR[0], MONITOR[1]), wm) as d:
            d.set_monitors(monitors, primary)
            log(f"monitors {', '.join(f'{n} {r}' for n, r in monitors.items())}; {primary} is primary")
            d.start_wm()
            # No panel: each monitor's work area is the whole monitor.
            places = Placements(d, monitors, monitors)
            play_to_about(d, program, places, primary, against_seam[primary])


def panel(program, dock, edge):
    with desktop(SHORT_SCREEN, "openbox") as d:
        d.start_panel(dock, edge)
        d.start_wm()
        work_area = d.panel_work_area(edge)
        places = Placements(d, {"screen": Rect(0, 0, *SHORT_SCREEN)}, {"screen": work_area})
        # The start window is moved flush against the panel: the About window
        # centred over it would reach 11 px under the panel (it is 22 px
        # taller).
        if edge == "top":
            def against_panel(f):
                return f.x, work_area.y
        else:
            def against_panel(f):
                return f.x, work_area.bottom - f.h
        play_to_about(d, program, places, "screen", against_panel)


def dump_logs(desktop):
    for name in ("zumbalo.log", "wm.log", "dock.log", "xvfb.log"):
        text = desktop.read_log(name).strip()
        if text:
            print(f"--- {name}\n{text}", flush=True)


CASES = {
    "monitors-openbox": lambda program, dock: two_monitors(program, "openbox"),
    "monitors-kwin": lambda program, dock: two_monitors(program, "kwin"),
    "panel-top": lambda program, dock: panel(program, dock, "top"),
    "panel-bottom": lambda program, dock: panel(program, dock, "bottom"),
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    program, dock, case = sys.argv[1:]
    # ctest stops a test that runs too long with a signal: clean up then too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    try:
        CASES[case](program, dock)
    except Failure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    print("PASS", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
