#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Plays the end of a game while the program cannot keep up, in a virtual X
server of its own without a window manager (every click reaches the game).

    stall.py SCENARIO PROGRAM REFERENCE ROOTWATCH

PROGRAM is the game, REFERENCE the e2e_reference helper (tests/e2e/play.py),
ROOTWATCH the X client that reports the root window's news with their times
(rootwatch.cpp). SCENARIO is one of:

  freeze  a game of FREEZE_SECONDS. The program is stopped (SIGSTOP) before
          its time runs out, once the test has seen where the target is, and
          goes on (SIGCONT) well after. While it is
          stopped the X server takes clicks on the board for it: three on
          blank buttons and one on the target before the time ran out, and
          three more, one on the target's place, after. The report must count
          the first four, a hit and three misses, and none of the others.
  storm   a game of one second, and clicks back to back on one board button
          from 700 ms after the board is mapped until well after the end. The
          start window must come back no later than END_TOLERANCE_MS after
          one second from the board's mapping, less the time the program
          waited for a processor meanwhile (on a busy machine): input that
          keeps coming does not put off the end.

The times are those at which the X server's news reached ROOTWATCH: the
board's mapping, and the start window's mapping that ends the game. The
clicks are timed from the board's mapping; the script waits for those
moments themselves, since what it tries is what comes at a given time of the
game.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
sys.path.insert(0, os.path.join(HERE, os.pardir, "e2e"))
import play  # noqa: E402
import wmlife  # noqa: E402
from play import (BOARD_TITLE, COLUMNS, LIME, ROWS, START_BUTTON, START_TITLE, Program, Reports,  # noqa: E402
                  board_state, cell_centre, geometry, log, timed_report, wait_report)
from xserver import Failure, stop, wait_for  # noqa: E402

FREEZE_SECONDS = 4
# Moments of the frozen game, in ms after the board was mapped: the clicks
# made in time, from the first to the last at the latest, the first click
# made late, and the program let go on. It is stopped as soon as the test
# has read the board (where the target is), which on a busy machine may take
# a second or two.
# The game timer starts just before the board is mapped, so it runs out a
# little before FREEZE_SECONDS after the mapping.
IN_TIME_FROM = FREEZE_SECONDS * 1000 - 500
IN_TIME_BY = FREEZE_SECONDS * 1000 - 200
LATE_FROM = FREEZE_SECONDS * 1000 + 200
GO_ON_AT = LATE_FROM + 600
STORM_FROM = 700
END_TOLERANCE_MS = 5


def until(moment_ms):
    """Waits until the moment, on the clock of ROOTWATCH's news."""
    pause = moment_ms / 1000 - time.monotonic()
    if pause > 0:
        time.sleep(pause)


def now_ms():
    return time.monotonic() * 1000


def set_game_length(desk, start, seconds):
    # As wmlife.py does: the test focuses the start window itself; Tab moves
    # the focus from Edit1 to Edit2 and selects its text.
    desk.xdotool("windowfocus", "--sync", start.id)
    desk.xdotool("key", "Tab")
    desk.xdotool("type", str(seconds))


def press_start(start):
    top = start.shot().client_top(LIME)
    if top is None:
        raise Failure("the start window's colour is missing from its picture")
    x, y, w, h = START_BUTTON
    start.click(x + w // 2, top + y + h // 2)


def mapped_after(watch, window, after, times=False):
    """When the window was mapped as a child of the root window after the
    given time, waiting for ROOTWATCH to report it; with times, also how
    long the program's main thread had waited for a processor by then (ms)."""
    def seen():
        return next(((t, figures) for t, what, win, figures in watch.news()
                     if what == "map" and win == window and t > after), None)
    t, figures = wait_for(f"rootwatch to report window {window:#x} mapped", seen, 15)
    if not times:
        return t
    if len(figures) != 2:
        raise Failure("rootwatch could not read the times of the program's main thread at the mapping")
    return t, figures[1] / 1e6


def open_board(desk, game, watch, start, seconds, times=False):
    set_game_length(desk, start, seconds)
    pressed = now_ms()
    press_start(start)
    board = game.wait_only(BOARD_TITLE, 15)
    opened = mapped_after(watch, int(board.id), pressed, times)
    log(f"the board was mapped at {(opened[0] if times else opened):.1f} ms")
    return board, opened


def screen_point(desk, board, top, cell):
    x, y, _, _ = geometry(desk, board)
    cx, cy = cell_centre(*cell, top)
    return x + cx, y + cy


def click_at(desk, point):
    # Without --delay 0, xdotool waits 100 ms after the click.
    desk.xdotool("mousemove", point[0], point[1], "click", "--delay", "0", "1")


def stopped(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0] == "T"


def scenario_freeze(desk, game, watch, start, reference):
    reports = Reports()
    board, opened = open_board(desk, game, watch, start, FREEZE_SECONDS)
    top, found = board_state(board)
    if len(found) != 1:
        raise Failure(f"{len(found)} buttons show a caption when the board opens: {found}")
    target = found[0]
    blanks = [(c, r) for r in range(len(ROWS)) for c in range(len(COLUMNS)) if (c, r) != target][:3]
    points = {cell: screen_point(desk, board, top, cell) for cell in [target, *blanks]}

    if now_ms() > opened + IN_TIME_FROM:
        raise Failure("the board took too long to read: the clicks could not be made in time")
    game.process.send_signal(signal.SIGSTOP)
    wait_for("the program to stop", lambda: stopped(game.process.pid), 5)
    log("the program is stopped")
    until(opened + IN_TIME_FROM)
    # In time: the misses first, then the hit, so that the target, which moves
    # only once the hit is handled, cannot come onto a button clicked after.
    for cell in [*blanks, target]:
        click_at(desk, points[cell])
    done = now_ms()
    log(f"four clicks made in time, the last at {done - opened:.0f} ms after the board was mapped")
    if done > opened + IN_TIME_BY:
        raise Failure(f"the clicks in time took until {done - opened:.0f} ms after the mapping; "
                      f"they must be made by {IN_TIME_BY} ms")
    until(opened + LATE_FROM)
    for cell in [blanks[0], target, blanks[1]]:
        click_at(desk, points[cell])
    log(f"three clicks made late, the last at {now_ms() - opened:.0f} ms")
    until(opened + GO_ON_AT)
    if not stopped(game.process.pid):
        raise Failure("the program went on before it was let go")
    game.process.send_signal(signal.SIGCONT)
    log("the program goes on")
    start, _ = wait_report(game, "the frozen game", reports, timed_report(1, 4, FREEZE_SECONDS), 10)
    ended = mapped_after(watch, int(start.id), opened)
    log(f"the start window came back {ended - opened:.1f} ms after the board was mapped")
    # The reference window is closed as a player closes it, through a window
    # manager, which frames it: the report's picture is cut to the width the
    # start window has in that frame (as wmlife.py does).
    desk.wm = desk.start_openbox()
    left, right, _, _ = wait_for("openbox to manage the start window",
                                 lambda: wmlife.managed_by_openbox(desk, start), 10)
    stop(game.process)
    wmlife.narrow_reports(reports, wmlife.OUTER["Form1"][0] - left - right)
    reports.check(desk, reference)


def scenario_storm(desk, game, watch, start, reference):
    stood = geometry(desk, start)
    board, (opened, waited_before) = open_board(desk, game, watch, start, 1, times=True)
    top, _ = board_state(board)
    # A button the start window does not cover when it comes back: the clicks
    # that follow the end land on no window of the game.
    cell = None
    for r in range(len(ROWS)):
        for c in range(len(COLUMNS)):
            x, y = screen_point(desk, board, top, (c, r))
            if not (stood[0] - 5 <= x < stood[0] + stood[2] + 5 and stood[1] - 30 <= y < stood[1] + stood[3] + 5):
                cell = (x, y)
                break
        if cell:
            break
    desk.xdotool("mousemove", *cell)
    until(opened + STORM_FROM)
    began = now_ms()
    storm = subprocess.run(["xdotool", "click", "--repeat", "800", "--delay", "1", "1"], env=desk.env,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    finished = now_ms()
    if storm.returncode != 0:
        raise Failure(f"xdotool failed: {storm.stderr.decode(errors='replace')}")
    ended, waited_after = mapped_after(watch, int(start.id), opened, times=True)
    waited = waited_after - waited_before
    late = ended - opened - 1000
    log(f"the storm ran from {began - opened:.0f} to {finished - opened:.0f} ms after the board was mapped")
    log(f"the start window came back {ended - opened:.1f} ms after the board was mapped "
        f"(the game lasts 1000 ms); meanwhile the program waited {waited:.1f} ms for a processor")
    if began > opened + 1000 - 250 or finished < ended + 100:
        raise Failure("the storm did not run over the end of the game: nothing was shown")
    # The board is mapped just after the game timer starts, and on a busy
    # machine a little later: that only makes the end look early. What the
    # storm could do is put it off; the time other work on the machine kept
    # the program from a processor is not the storm's.
    if late - waited > END_TOLERANCE_MS:
        raise Failure(f"the game ended {late:+.1f} ms off its time")
    stop(game.process)


SCENARIOS = {"freeze": scenario_freeze, "storm": scenario_storm}


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    scenario, program, reference, rootwatch = sys.argv[1:]
    # ctest stops a test that runs too long with a signal: clean up then too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    with tempfile.TemporaryDirectory(prefix="zumbalo-stall-") as workdir:
        with wmlife.Desk(workdir) as desk:
            game = None
            try:
                watch = wmlife.RootWatch(desk, rootwatch)
                game = Program(desk, [program], "zumbalo")
                start = game.wait_only(START_TITLE, 30)
                SCENARIOS[scenario](desk, game, watch, start, reference)
            except Failure as failure:
                wmlife.tell_failure(failure, workdir)
                return 1
            finally:
                if game is not None and game.process.poll() is None:
                    game.process.send_signal(signal.SIGCONT)
                for process in play.RUNNING:
                    stop(process)
    print("PASS", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
