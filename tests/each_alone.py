# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers

"""Runs a Qt Test program once for each of its test functions alone, then
once with all its functions in reverse order, and fails if any run fails.

    each_alone.py COMMAND ...

COMMAND runs the test program, which comes last, after any wrapper (for
example: xvfb-run -a tests/tst_xinput); function names are appended to it.
It is asked for the functions with -functions. The environment is passed on
as it is. A data-driven function run alone runs all its rows. Prints each
failing run with its output, and a summary line with the number of runs and
the time taken.
"""

import subprocess
import sys
import time

# One run of a test program may take long (a real countdown, 200 games), but
# never this long.
RUN_TIMEOUT_S = 300


def run(command):
    """Runs one command; returns (ok, output)."""
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=RUN_TIMEOUT_S, check=False)
    except subprocess.TimeoutExpired as expired:
        output = expired.stdout or b""
        return False, output.decode(errors="replace") + f"\n(timed out after {RUN_TIMEOUT_S} s)"
    return done.returncode == 0, done.stdout.decode(errors="replace") + (
        f"\n(exit code {done.returncode})" if done.returncode else "")


def functions(command):
    """The program's test functions, in its own order."""
    ok, output = run(command + ["-functions"])
    if not ok:
        sys.exit(f"cannot list the test functions of {command[-1]}:\n{output}")
    names = []
    for line in output.splitlines():
        line = line.strip()
        # "-functions" prints one "name()" a line; wrappers may add their own lines.
        if line.endswith("()") and line[:-2].isidentifier():
            names.append(line[:-2])
    if not names:
        sys.exit(f"{command[-1]} lists no test functions:\n{output}")
    return names


def main():
    command = sys.argv[1:]
    if not command:
        sys.exit(__doc__)
    names = functions(command)
    runs = [(name, command + [name]) for name in names]
    runs.append(("all in reverse order", command + list(reversed(names))))

    started = time.monotonic()
    failed = []
    for name, arguments in runs:
        ok, output = run(arguments)
        if not ok:
            failed.append(name)
            print(f"FAIL: {name}\n{output}", flush=True)
    elapsed = time.monotonic() - started
    print(f"{len(runs) - len(failed)} of {len(runs)} runs passed "
          f"({len(names)} functions alone, then all reversed) in {elapsed:.1f} s")
    if failed:
        print("failed: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
