#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
# Wake-ups per second and CPU use of Zumbalo sitting idle at the start window
# (its one-second display timer keeps running), in a virtual X server.
#
#   bash bench/idle.sh [path/to/zumbalo] [seconds]
#
# Wake-ups are the context switches, voluntary and involuntary, of all the
# program's threads over the window (/proc/PID/task/*/status); CPU is the
# user and system time the kernel charged to the process (/proc/PID/stat),
# as a share of one core. Measuring starts 3 s after the window is mapped.
set -euo pipefail
zumbalo=${1:-build/shell/zumbalo}
seconds=${2:-30}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

"$zumbalo" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
for _ in $(seq 200); do
    xdotool search --all --onlyvisible --pid "$pid" --name '^Zumbalo$' >/dev/null 2>&1 && break
    sleep 0.05
done
sleep 3

# Nanoseconds on a CPU (schedstat) of every thread summed.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Per thread: id, context switches, name.
per_thread() {
    for task in /proc/"$pid"/task/*; do
        printf '%s %s %s\n' "${task##*/}" \
            "$(awk '/ctxt_switches/ {s += $2} END {print s}' "$task/status")" "$(cat "$task/comm")"
    done | sort
}

per_thread > "$work/threads.before"; c0=$(cpu_ticks); n0=$(cpu_ns); t0=$(date +%s%N)
sleep "$seconds"
per_thread > "$work/threads.after"; c1=$(cpu_ticks); n1=$(cpu_ns); t1=$(date +%s%N)
# Threads that ended in the window (Qt's pooled threads expire after 30 s
# idle) count for nothing; threads that started count whole.
switched=$( (join -o 1.2,2.2 "$work/threads.before" "$work/threads.after" | awk '{print $2 - $1}'
            join -v 2 -o 2.2 "$work/threads.before" "$work/threads.after") | awk '{s += $1} END {print s + 0}')
hz=$(getconf CLK_TCK)

elapsed=$(awk -v a="$t0" -v b="$t1" 'BEGIN {print (b - a) / 1e9}')
echo "idle at the start window for ${elapsed%.*} s:"
awk -v s="$switched" -v e="$elapsed" \
    'BEGIN {printf "  wake-ups  %.2f per second (%d context switches, all threads)\n", s / e, s}'
awk -v n="$((n1 - n0))" -v c="$((c1 - c0))" -v hz="$hz" -v e="$elapsed" \
    'BEGIN {printf "  CPU       %.4f %% of one core (%.1f ms on a CPU; utime+stime %d ticks of 1/%d s)\n",
                   100 * n / 1e9 / e, n / 1e6, c, hz}'
echo "  by thread (context switches in the window):"
join -o 1.1,1.2,2.2,2.3 "$work/threads.before" "$work/threads.after" \
    | awk -v e="$elapsed" '{name = $4; for (i = 5; i <= NF; ++i) name = name " " $i;
                            printf "    %-16s %5d  (%.2f/s)\n", name, $3 - $2, ($3 - $2) / e}'
