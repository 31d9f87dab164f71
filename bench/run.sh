#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
# Runs every benchmark and prints its figures, with the machine they come
# from. Nothing is asserted; the targets are printed beside the figures.
#
#   bash bench/run.sh            (build directory: $BUILD_DIR, or build)
#
# Builds what it needs first, as setup.sh does; needs the test packages of
# setup.sh (Xvfb, xdotool, x11-utils for xmessage, libxcb for the start-up clock).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)

if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DZUMBALO_BENCH=ON >/dev/null
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMBALO_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$jobs" --target zumbalo bench_click_latency bench_game_timing bench_qt_floor \
    bench_startup_clock bench_about_cycles bench_paste_idle >/dev/null

section() { printf '\n== %s\n' "$*"; }

section "Machine"
echo "  $(nproc) cores, $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)"
echo "  Debian $(cat /etc/debian_version), $(uname -sr), build type" \
     "$(awk -F= '/^CMAKE_BUILD_TYPE:/ {print $2}' "$build/CMakeCache.txt")"
echo "  load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"

section "1. Start-up to the first window on screen, and idle memory, beside the smallest" \
        "Qt Widgets program and xmessage (targets: at most 1.25 x the Qt program's time;" \
        "at most 3 MB above its memory)"
bash bench/startup.sh "$build" 15

section "2. Click handling on the board (target: p99 under 4 ms)"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$build/bench/bench_click_latency" 10000 2>/dev/null

section "3. Timer accuracy: countdown, game timer, display timer (target: within 5 ms)"
echo "  (the game lengths are 1 s, 10 s and 61 s: no game lasts exactly 60 s," \
     "the seconds run from 1 to 59)"
"$build/bench/bench_game_timing" 2>/dev/null

section "4. Idle at the start window (target: at most 2 wake-ups per second, CPU under 0.1 %)"
bash bench/idle.sh "$build/shell/zumbalo" 30

section "5. Memory of the About window opened and closed (target: flat after the first rounds)"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$build/bench/bench_about_cycles" 0 1 10 100 1000 2>/dev/null

section "6. A megabyte pasted into the seconds edit (target: no CPU while idle, Start answers at once)"
for kind in digits mixed; do
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$build/bench/bench_paste_idle" "$kind" 1000000 10 2>/dev/null
done

echo
echo "  load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
