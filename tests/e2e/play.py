#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Plays Zumbalo as a player would, in a virtual X server of its own.

    play.py PROGRAM REFERENCE SCENARIO

PROGRAM is the game, REFERENCE the e2e_reference helper (the start window
showing given texts), SCENARIO one of:

  timed    a 4-second game with hits and one miss, then a second game with no
           click at all; each report is checked; Alt+F4 ends the program.
  aborts   4-second games: two aborted by the stop picture, after one hit
           and right after opening, two aborted by the board's close box right
           after opening, then a game that runs out; Alt+F4 ends the program.

How the screen is read: windows are found by the program's process id and
their titles (xdotool); their contents are taken with ImageMagick's import.
On the board, the one button that shows the target caption is the one with
dark pixels inside its face: every other button is blank. The start window's
report is compared pixel for pixel with the start window of the helper, which
is built from the same window definition and shows the texts the report must
have; this checks every letter and number of the four lines and the group
box caption without reading anything back from the program.

What is verified, in every scenario:
  - the countdown window replaces the start window after Start, and the board
    replaces the countdown window;
  - exactly one button shows the target when the board opens (so the end of
    the last game blanked the board), and exactly one after every hit;
  - a click on the target moves it, and counts as a hit; a click on a blank
    button counts as a miss (both read from the report);
  - at the end of every game only the start window is visible, and its
    results area and group box read exactly the expected report;
  - after an abort, no timed end follows: the next game starts at once, and
    the start window must not come back before its board opens (see
    ABORT_ROUNDS); the report stays the abort report until Start;
  - closing the board keeps the program running, and the board serves the
    next game, opening where the player had moved it;
  - closing the start window through the window manager ends the program with
    exit code 0 (under the sanitizer build this includes a clean leak check).

The decimal separator is a comma here (LC_NUMERIC=ru_RU.UTF-8).
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
from decimal import ROUND_HALF_UP, Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import definitions  # noqa: E402
from xserver import Failure, private_home, read_text, spawn, start_xvfb, stop, wait_for  # noqa: E402

START_TITLE = "Zumbalo"
COUNTDOWN_TITLE = "Идет отсчёт, приготовьтесь!"
BOARD_TITLE = "Давай, быстрей кликай!"

# The board, in client coordinates (below the menu bar).
BOARD = definitions.window("Form2")
COLUMNS = tuple(BOARD["columns"])
ROWS = tuple(BOARD["rows"])
BUTTON_SIZE = tuple(BOARD["buttonSize"])
STOP_PICTURE = definitions.control("Form2", "Image1")
RED = (255, 0, 0)

# The start window, in client coordinates.
START_BUTTON = definitions.control("Form1", "BitBtn1")
LIME = (0, 255, 0)
# Rows of the client area that hold the results area and the group box
# caption, and nothing that changes while the window sits idle.
REPORT_ROWS = (0, 125)
# The four labels of the results area, top to bottom, by their top row.
LABEL_ROWS = tuple((name, definitions.control("Form1", name)[1]) for name in ("Label1", "Label5", "Label2", "Label6"))

HITS_LINE = "Количество кликнутых кнопок: "
MISSES_LINE = "Количество ошибок: "
AVERAGE_LINE = "Среднее время между нажатиями: "
LENGTH_LINE = "Игра длилась: "
SECONDS = " сек."
NO_DATA = "Остальных данных нет!!!!"
ABORTED = "Игра была прервана пользователем!!!!"
NEW_GAME = "Новая игра продлится"
INSTRUCTION = (
    "При нажатии кнопки <Начать> запустится игра,",
    "      в которой Вы будите как можно быстрее",
    "            кликать кнопки (одну за другой).",
    "    ",
    "Игра продлится",
)

SCREEN = (1024, 768)
GAME_SECONDS = 4
# Each way to abort is taken in two games in a row, each followed at once by
# the next game. Had an abort left the game timer running, the timed end
# would come while the start window waits (the report changes) or while the
# next countdown shows (the start window comes back), unless the next Start
# came less than 4000 - 3 x 1056 = 832 ms after the board opened: the
# countdown's "GO! " tick then sets the timer afresh, and the board opens
# with it due 2944 ms later. The second abort leaves it running again, and
# 2944 ms after the board opened is before the next "GO! " tick, however
# soon the test presses Start.
ABORT_ROUNDS = 2
SEPARATOR = ","
# Time after the board is seen open in which the test clicks the target (after
# the miss, where the game has one). The rest of the game, three seconds, is
# left for the abort and for the clicks to be handled, so that no click can
# land on the start window once the board is gone, even on a busy machine
# where finding the board, taking its picture and each click take a good
# part of a second.
CLICK_BUDGET = 1.0


def log(message):
    print(f"[{time.monotonic() - T0:7.2f}] {message}", flush=True)


T0 = time.monotonic()


# ---------------------------------------------------------------- processes

class Session:
    """A virtual X server on a free display, with openbox managing it."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.xvfb = None
        self.wm = None
        self.env = None

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__()
            raise

    def _start(self):
        self.start_server()
        self.wm = self.start_openbox()
        return self

    def start_server(self):
        """Starts the X server, and sets the environment of the programs that
        run in it."""
        self.xvfb, display = start_xvfb(SCREEN, os.environ.copy(), os.path.join(self.workdir, "xvfb.log"))

        env = os.environ.copy()
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                     "LC_ALL", "LANGUAGE"):
            env.pop(name, None)
        env.update(private_home(self.workdir))
        env.update(DISPLAY=display, LC_NUMERIC="ru_RU.UTF-8")
        self.env = env
        wait_for("the X server to answer", lambda: self.run(["xdpyinfo"], check=False) is not None, 20)
        log(f"X server on {display}")

    def start_openbox(self, *args, log_name="openbox.log", replacing=None):
        """Starts openbox with the given further arguments; returns it once
        it manages the screen (with the check window of the window manager
        it replaces, once it has taken over from that one)."""
        wm_env = dict(self.env)
        del wm_env["LC_NUMERIC"]  # a locale only Qt knows; openbox would complain of it
        wm = spawn(["openbox", "--sm-disable", *args], wm_env, os.path.join(self.workdir, log_name))

        def managed():
            if wm.poll() is not None:
                raise Failure(f"openbox ended with code {wm.returncode}:\n{self.read_log(log_name)}")
            return self.running_wm_check() not in (None, replacing)
        wait_for("openbox to manage the screen", managed, 20)
        return wm

    def running_wm_check(self):
        """The check window of the window manager that runs: the one the
        root window's _NET_SUPPORTING_WM_CHECK names, if that window exists
        and names itself (one a killed window manager left named is gone)."""
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False) or ""
        if "window id" not in out:
            return None
        window = out.split("#")[-1].strip()
        own = self.run(["xprop", "-id", window, "_NET_SUPPORTING_WM_CHECK"], check=False) or ""
        return window if own.split("#")[-1].strip() == window else None

    def __exit__(self, *exc):
        stop(self.wm)
        stop(self.xvfb)

    def read_log(self, name):
        return read_text(os.path.join(self.workdir, name))

    def run(self, args, check=True, binary=False):
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=30)
        if result.returncode != 0:
            if check:
                raise Failure(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
            return None
        return result.stdout if binary else result.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.run(["xdotool", *map(str, args)])


# ---------------------------------------------------------------- pictures

class Picture:
    def __init__(self, data):
        # Binary PPM: "P6", width, height, maxval, then RGB bytes.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure(f"unexpected picture format {fields}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:pos + 1 + self.width * self.height * 3]
        self.raw = data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def rows(self, top, bottom):
        return self.pixels[top * self.width * 3:bottom * self.width * 3]

    def dark_pixels(self, x, y, w, h):
        count = 0
        for row in range(y, y + h):
            i = (row * self.width + x) * 3
            line = self.pixels[i:i + w * 3]
            for j in range(0, len(line), 3):
                if line[j] + line[j + 1] + line[j + 2] < 330:
                    count += 1
        return count

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.raw)

    def client_top(self, colour):
        """First row of the client area: where the window's colour begins
        below the menu bar."""
        for y in range(self.height):
            if self.pixel(2, y) == colour:
                return y
        return None


class Window:
    def __init__(self, session, wid):
        self.session = session
        self.id = wid

    def shot(self):
        data = self.session.run(["import", "-silent", "-window", self.id, "-depth", "8", "ppm:-"],
                                binary=True)
        return Picture(data)

    def stable_shot(self, colour, timeout=5.0):
        """A picture of the window once it is painted and has stopped changing."""
        previous = None
        deadline = time.monotonic() + timeout
        while True:
            picture = self.shot()
            if picture.client_top(colour) is not None and previous is not None \
                    and picture.pixels == previous.pixels:
                return picture
            previous = picture
            if time.monotonic() > deadline:
                raise Failure(f"window {self.id} did not settle within {timeout} s")
            # A short pause between pictures, in a wait whose deadline only a
            # fault reaches.
            time.sleep(0.05)

    def click(self, x, y):
        self.session.xdotool("mousemove", "--window", self.id, x, y, "click", "1")


class Program:
    """A program under test, seen through its windows."""

    def __init__(self, session, args, name):
        self.session = session
        self.name = name
        self.process = spawn(args, session.env, os.path.join(session.workdir, name + ".log"))
        RUNNING.append(self.process)

    def output(self):
        return self.session.read_log(self.name + ".log")

    def visible(self):
        """Titles of the program's visible windows, by window id."""
        if self.process.poll() is not None:
            raise Failure(f"{self.name} ended with code {self.process.returncode}:\n{self.output()}")
        out = self.session.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               check=False) or ""
        windows = {}
        for wid in out.split():
            title = self.session.run(["xdotool", "getwindowname", wid], check=False)
            if title is not None:
                windows[wid] = title.rstrip("\n")
        return windows

    def wait_only(self, title, timeout):
        """Waits until the window with this title is the program's only visible
        window, and returns it."""
        def check():
            windows = self.visible()
            if list(windows.values()) == [title]:
                return Window(self.session, next(iter(windows)))
            return None
        try:
            return wait_for(f"'{title}' to be the only window of {self.name}", check, timeout)
        except Failure as failure:
            raise Failure(f"{failure}; visible: {list(self.visible().values())}") from None

    def close_with_alt_f4(self, window):
        # The window manager's shortcut: openbox sends the window a
        # WM_DELETE_WINDOW close request.
        self.session.xdotool("windowactivate", "--sync", window.id)
        self.session.xdotool("key", "alt+F4")

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.name} did not end within {timeout} s") from None


RUNNING = []


def geometry(session, window):
    """The window's client position on the screen and its size."""
    info = session.run(["xwininfo", "-id", window.id])
    def field(name):
        return int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


def click_close_box(session, window):
    """Clicks the close box in the frame openbox draws around the window: the
    last button of its default title layout, at the right end of the title
    bar."""
    x, y, width, _ = geometry(session, window)
    extents = session.run(["xprop", "-id", window.id, "_NET_FRAME_EXTENTS"])
    left, right, top, bottom = map(int, re.findall(r"\d+", extents.split("=", 1)[1]))
    frame_right = x + width + right - 1
    frame_top = y - top
    session.xdotool("mousemove", frame_right - 11, frame_top + top // 2, "click", "1")


# ---------------------------------------------------------------- the board

def cell_centre(column, row, top):
    return COLUMNS[column] + BUTTON_SIZE[0] // 2, top + ROWS[row] + BUTTON_SIZE[1] // 2


def targets(picture, top):
    """Cells (column, row) whose button shows a caption. Only the inside of the
    face counts, away from the frame, the focus mark and the hover mark."""
    found = []
    for row, y in enumerate(ROWS):
        for column, x in enumerate(COLUMNS):
            if picture.dark_pixels(x + 6, top + y + 5, BUTTON_SIZE[0] - 12, BUTTON_SIZE[1] - 10) >= 8:
                found.append((column, row))
    return found


def board_state(board):
    """The settled board: its client top and the cells that show a caption."""
    picture = board.stable_shot(RED)
    top = picture.client_top(RED)
    return top, targets(picture, top)


def opening_target(board):
    top, found = board_state(board)
    if len(found) != 1:
        raise Failure(f"{len(found)} buttons show a caption when the board opens: {found}")
    return top, found[0]


def play_board(board, want_hits, miss, budget=CLICK_BUDGET):
    """Clicks once on a blank button if miss is set, then the target up to
    want_hits times within the budget. Returns (hits, clicks, client top)."""
    opened = time.monotonic()
    top, current = opening_target(board)
    hits = clicks = 0
    if miss:
        # First, while the opening picture says for sure where the target
        # is: after a hit whose target the pictures did not see move, it may
        # stand anywhere, on the blank button chosen too. The report shows
        # whether the click counted as a miss.
        blank = next((c, r) for r in range(len(ROWS)) for c in range(len(COLUMNS)) if (c, r) != current)
        board.click(*cell_centre(*blank, top))
        clicks += 1
        log(f"miss on {blank}; the target is on {current}")
    while hits < want_hits and time.monotonic() - opened < budget:
        board.click(*cell_centre(*current, top))
        hits += 1
        clicks += 1
        moved = None
        # Pictures until the target shows elsewhere. The game's time runs
        # meanwhile, so the search is short, and its end is no failure: it
        # only ends the hits (the draw may have put the target back on the
        # same button, which no picture can tell).
        deadline = time.monotonic() + 0.5
        while time.monotonic() < deadline:
            found = targets(board.shot(), top)
            if len(found) == 1 and found[0] != current:
                moved = found[0]
                break
            time.sleep(0.02)
        if len(found) != 1:
            raise Failure(f"{len(found)} buttons show a caption after hit {hits}: {found}")
        if moved is None:
            # The draw put the target on the same button again, or the screen
            # has not followed yet: no further click could be sure to be a
            # hit, so the hits end here.
            log(f"hit {hits}: the target stayed on {current}")
            break
        log(f"hit {hits}: the target moved from {current} to {moved}")
        current = moved
    return hits, clicks, top


def click_stop_picture(board, top):
    x, y, w, h = STOP_PICTURE
    board.click(x + w // 2, top + y + h // 2)


# ---------------------------------------------------------------- the start window

def set_game_length(session, start):
    # Edit1 has the focus at the first showing; Tab moves it to Edit2 and
    # selects Edit2's text, which the typed seconds then replace.
    session.xdotool("windowactivate", "--sync", start.id)
    session.xdotool("key", "Tab")
    session.xdotool("type", str(GAME_SECONDS))


def press_start(game, start, after_abort=None):
    """Presses Start; returns the board once it has replaced the countdown.
    The start window must not come back while the countdown shows.

    after_abort: (what, picture) of the abort the start window reports: a
    timed end that followed it would change the report before Start or bring
    the start window back during the countdown (see ABORT_ROUNDS)."""
    picture = start.stable_shot(LIME)
    if after_abort is not None and report_area(picture) != report_area(after_abort[1]):
        raise Failure(f"{after_abort[0]}: the report changed after the abort: a timed end followed")
    top = picture.client_top(LIME)
    x, y, w, h = START_BUTTON
    start.click(x + w // 2, top + y + h // 2)
    game.wait_only(COUNTDOWN_TITLE, 5)

    def board_alone():
        windows = game.visible()
        titles = list(windows.values())
        if START_TITLE in titles:
            raise Failure("the start window came back during the countdown"
                          + (f": a timed end followed {after_abort[0]}" if after_abort else ""))
        if titles == [BOARD_TITLE]:
            return Window(game.session, next(iter(windows)))
        return None
    board = wait_for("the board to replace the countdown", board_alone, 15)
    log("the board is open")
    if after_abort is not None:
        log(f"{after_abort[0]}: no timed end followed")
    return board


def fixed3(value):
    text = str(Decimal(value).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP))
    return text.replace(".", SEPARATOR)


def timed_report(hits, clicks, seconds=GAME_SECONDS):
    if hits == 0:
        return (HITS_LINE + "0", "", NO_DATA, "", NEW_GAME)
    return (HITS_LINE + str(hits), MISSES_LINE + str(clicks - hits),
            AVERAGE_LINE + fixed3(Decimal(seconds) / hits) + SECONDS,
            LENGTH_LINE + str(seconds) + SECONDS, NEW_GAME)


def abort_report(hits):
    return (HITS_LINE + str(hits), ABORTED, "", "", NEW_GAME)


def report_area(picture):
    top = picture.client_top(LIME)
    if top is None:
        raise Failure("the start window's colour is missing from its picture")
    return picture.rows(top + REPORT_ROWS[0], top + REPORT_ROWS[1])


def describe(picture):
    """Which lines of the results area carry text, for failure messages."""
    top = picture.client_top(LIME)
    parts = []
    for name, y in LABEL_ROWS:
        ink = any(picture.pixel(x, row) != LIME
                  for row in range(top + y, top + y + 13) for x in range(picture.width))
        parts.append(f"{name} {'text' if ink else 'empty'}")
    return ", ".join(parts)


class Reports:
    """Pictures of the start window taken during the run, with the texts they
    must show; compared with the helper's window once the game has ended, so
    that no second program shares the screen while the game runs."""

    def __init__(self):
        self.taken = []

    def add(self, what, picture, texts):
        log(f"{what}: {describe(picture)}")
        self.taken.append((what, picture, texts))

    def check(self, session, reference):
        failures = []
        for index, (what, picture, texts) in enumerate(self.taken):
            helper = Program(session, [reference, *texts], f"reference{index}")
            window = helper.wait_only(START_TITLE, 30)
            want = window.stable_shot(LIME)
            helper.close_with_alt_f4(window)
            code = helper.wait_exit()
            if code != 0:
                raise Failure(f"the reference window ended with code {code}:\n{helper.output()}")
            if picture.width != want.width or report_area(picture) != report_area(want):
                stem = os.path.join(os.getcwd(), "e2e-" + re.sub(r"\W+", "-", what).strip("-"))
                picture.save(stem + "-shown.ppm")
                want.save(stem + "-expected.ppm")
                failures.append(f"{what}: the start window does not read {list(texts)}\n"
                                f"    shown:    {describe(picture)}\n"
                                f"    expected: {describe(want)}\n"
                                f"    pictures: {stem}-shown.ppm, {stem}-expected.ppm")
            else:
                log(f"{what}: the start window reads {list(texts)}")
        if failures:
            raise Failure("\n".join(failures))


def wait_report(game, what, reports, texts, timeout):
    start = game.wait_only(START_TITLE, timeout)
    picture = start.stable_shot(LIME)
    reports.add(what, picture, texts)
    return start, picture


def end_program(game, start):
    game.close_with_alt_f4(start)
    code = game.wait_exit()
    if code != 0:
        raise Failure(f"closing the start window ended the program with code {code}:\n{game.output()}")
    log("closing the start window ended the program with code 0")


# ---------------------------------------------------------------- scenarios

def scenario_timed(session, program, reference):
    reports = Reports()
    game = Program(session, [program], "zumbalo")
    start = game.wait_only(START_TITLE, 30)
    # The instruction the window starts with: also proves that the comparison
    # with the helper's window sees the same pixels for the same texts.
    reports.add("at start-up", start.stable_shot(LIME), INSTRUCTION)
    set_game_length(session, start)

    board = press_start(game, start)
    hits, clicks, _ = play_board(board, want_hits=5, miss=True)
    if hits == 0:
        raise Failure("no hit could be made in the first game")
    start, _ = wait_report(game, f"game 1, timed end after {hits} hits and {clicks} clicks",
                           reports, timed_report(hits, clicks), 10)

    # The second game in a row: not a click; its report replaces every line.
    board = press_start(game, start)
    opening_target(board)
    start, _ = wait_report(game, "game 2, timed end without a click", reports, timed_report(0, 0), 10)

    end_program(game, start)
    reports.check(session, reference)


def scenario_aborts(session, program, reference):
    reports = Reports()
    game = Program(session, [program], "zumbalo")
    start = game.wait_only(START_TITLE, 30)
    set_game_length(session, start)
    number = 0
    aborted = None

    for _ in range(ABORT_ROUNDS):
        number += 1
        board = press_start(game, start, after_abort=aborted)
        hits, _, top = play_board(board, want_hits=1 if number == 1 else 0, miss=False)
        click_stop_picture(board, top)
        what = f"game {number}, stop picture after {hits} hits"
        start, picture = wait_report(game, what, reports, abort_report(hits), 5)
        aborted = (what, picture)

    place = None
    for _ in range(ABORT_ROUNDS):
        number += 1
        board = press_start(game, start, after_abort=aborted)
        opening_target(board)
        if place is None:
            # The player moves the board aside before closing it; the next
            # games must open it there again.
            session.xdotool("windowmove", board.id, 40, 30)
            wait_for("the board to move", lambda: geometry(session, board)[:2] == (40, 30), 5)
            place = geometry(session, board)
        elif geometry(session, board) != place:
            raise Failure(f"after the close the board opens at {geometry(session, board)}, "
                          f"not where it stood: {place}")
        click_close_box(session, board)
        what = f"game {number}, close box right after opening"
        try:
            start, picture = wait_report(game, what, reports, abort_report(0), 5)
        except Failure as failure:
            raise Failure(f"{failure} (did the click reach openbox's close box?)") from None
        aborted = (what, picture)

    # The closed board was only hidden: it serves a whole game again, from
    # where it stood.
    number += 1
    board = press_start(game, start, after_abort=aborted)
    if geometry(session, board) != place:
        raise Failure(f"after the close the board opens at {geometry(session, board)}, "
                      f"not where it stood: {place}")
    hits, clicks, _ = play_board(board, want_hits=3, miss=True)
    wait_report(game, f"game {number}, timed end after {hits} hits and {clicks} clicks", reports,
                timed_report(hits, clicks), 10)

    end_program(game, start)
    reports.check(session, reference)


SCENARIOS = {"timed": scenario_timed, "aborts": scenario_aborts}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        print(f"usage: {sys.argv[0]} PROGRAM REFERENCE {{{'|'.join(SCENARIOS)}}}", file=sys.stderr)
        return 2
    program, reference, scenario = sys.argv[1:]
    # ctest stops a test that runs too long with a signal: clean up then too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    with tempfile.TemporaryDirectory(prefix="zumbalo-e2e-") as workdir:
        with Session(workdir) as session:
            try:
                SCENARIOS[scenario](session, program, reference)
            except Failure as failure:
                print(f"FAIL: {failure}", flush=True)
                for name in ("zumbalo.log", "openbox.log", "xvfb.log"):
                    text = session.read_log(name).strip()
                    if text:
                        print(f"--- {name}\n{text}", flush=True)
                return 1
            finally:
                for process in RUNNING:
                    stop(process)
    print("PASS", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
