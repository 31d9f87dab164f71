# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""What the scripts that play the game in a virtual X server share: child
processes that go with the script, waiting for a condition, a home of the
game's own, and an Xvfb on a free display."""

import ctypes
import os
import select
import signal
import subprocess
import time


class Failure(Exception):
    pass


def die_with_parent():
    # The X server, the window manager and the game go when the script goes,
    # even if it is killed without a chance to clean up.
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(args, env, log_path, **kwargs):
    """Starts a child whose standard output and error go to log_path."""
    with open(log_path, "wb") as out:
        return subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, preexec_fn=die_with_parent, **kwargs)


def stop(process, grace=3.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for(what, predicate, timeout, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        # A short pause between looks, in a wait whose deadline only a fault
        # reaches.
        time.sleep(interval)


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return ""


def private_home(workdir):
    """The environment for a home and a runtime folder of the game's own under
    workdir, so that no setting of the user's reaches the game."""
    home = os.path.join(workdir, "home")
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return dict(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                XDG_CACHE_HOME=os.path.join(home, ".cache"), LANG="C.UTF-8")


def start_xvfb(size, env, log_path, timeout=20, launch=spawn):
    """Starts Xvfb with one screen of size (width, height) on a display it
    picks itself; returns the process and the display (":N") once the server
    accepts connections. launch(args, env, log_path, pass_fds=...) starts it."""
    read_end, write_end = os.pipe()
    # -displayfd: the server picks a free display number itself and writes it
    # to the pipe once it accepts connections.
    process = launch(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                      f"{size[0]}x{size[1]}x24", "-nolisten", "tcp", "-noreset"],
                     env, log_path, pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + timeout
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise Failure("Xvfb did not start:\n" + read_text(log_path))
            number += chunk
    finally:
        os.close(read_end)
    return process, ":" + number.decode().strip()
