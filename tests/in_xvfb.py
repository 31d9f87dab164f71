#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Runs a command in a virtual X server of its own.

    in_xvfb.py WIDTHxHEIGHT COMMAND [ARGUMENT...]

The server picks a free display number itself (Xvfb -displayfd) and the
command starts once it accepts connections: servers started side by side,
by other tests or other work on the machine, never take the same number, as
xvfb-run -a may. Exits with the command's exit code.
"""

import os
import subprocess
import sys
import tempfile

from xserver import Failure, start_xvfb, stop


def main():
    if len(sys.argv) < 3 or "x" not in sys.argv[1]:
        print(__doc__, file=sys.stderr)
        return 2
    size = tuple(int(v) for v in sys.argv[1].split("x"))
    with tempfile.TemporaryDirectory(prefix="zumbalo-xvfb-") as work:
        try:
            server, display = start_xvfb(size, os.environ.copy(), os.path.join(work, "xvfb.log"))
        except Failure as e:
            print(f"in_xvfb.py: {e}", file=sys.stderr)
            return 1
        try:
            env = dict(os.environ, DISPLAY=display)
            env.pop("XAUTHORITY", None)
            return subprocess.call(sys.argv[2:], env=env)
        finally:
            stop(server)


if __name__ == "__main__":
    sys.exit(main())
