#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
#
# Start-up to the first window on screen, and idle resident memory, of Zumbalo
# beside the smallest Qt Widgets program (one label, Qt's own floor) and
# xmessage (the floor for a plain X program), interleaved in one run on one
# Xvfb with no window manager.
#
#   bash bench/startup.sh [build dir] [runs]
#
# bench_startup_clock, a small X client, forks each program and stops the
# clock at the MapNotify of its first top-level window; nothing else sits
# between the program and the clock. It prints the medians, Zumbalo's ratio
# to each of the other two, and the resident memory.
set -euo pipefail
build=${1:-build}
runs=${2:-15}
clock=$build/bench/bench_startup_clock
for f in "$clock" "$build/shell/zumbalo" "$build/bench/bench_qt_floor"; do
    [ -x "$f" ] || { echo "startup.sh: $f is not built" >&2; exit 1; }
done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$clock" "$runs" \
    zumbalo "$build/shell/zumbalo" -- \
    qt-floor "$build/bench/bench_qt_floor" -- \
    xmessage xmessage -center Zumbalo
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
