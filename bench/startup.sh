#!/usr/bin/env bash
# Start-up to the start window on screen, and idle resident memory, of
# Zumbalo beside xmessage (the floor for a plain X program), in one Xvfb run.
#
#   bash bench/startup.sh [path/to/zumbalo] [runs]
#
# "On screen" is the moment the X server maps the program's first top-level
# window, seen by xev watching the root window; both programs are measured the
# same way, interleaved, and the medians are printed. Resident memory is VmRSS
# two seconds after the window came up.
set -euo pipefail
zumbalo=${1:-build/shell/zumbalo}
runs=${2:-10}
display=:$((RANDOM % 500 + 200))
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

now_ns() { date +%s%N; }

# Runs one program until its first window maps; prints milliseconds taken.
# With keep=1 the program stays running and its pid goes to $work/pid.
measure_once() {
    local keep=$1; shift
    local marks=$work/marks
    : > "$marks"
    xev -root -event substructure 2>/dev/null | while read -r line; do
        case $line in MapNotify*) now_ns >> "$marks" ;; esac
    done &
    local watcher=$!
    sleep 0.2
    local t0; t0=$(now_ns)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1000); do [ -s "$marks" ] && break; sleep 0.005; done
    local t1; t1=$(head -n1 "$marks")
    pkill -P "$watcher" xev 2>/dev/null || true
    kill "$watcher" 2>/dev/null || true
    if [ "$keep" = 1 ]; then echo "$pid" > "$work/pid"; else kill "$pid"; wait "$pid" 2>/dev/null || true; fi
    # A run whose mapping the watcher missed (it was not listening yet) gives
    # no figure, rather than a time computed from nothing.
    [ -n "$t1" ] && echo $(( (t1 - t0) / 1000000 ))
    return 0
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

: > "$work/zumbalo"; : > "$work/xmessage"
for i in $(seq "$runs"); do
    measure_once 0 "$zumbalo" >> "$work/zumbalo"
    measure_once 0 xmessage -center "Zumbalo" >> "$work/xmessage"
done

rss_kb() {
    measure_once 1 "$@" >/dev/null
    local pid; pid=$(cat "$work/pid")
    sleep 2
    awk '/^VmRSS/ {print $2}' "/proc/$pid/status"
    kill "$pid"; wait "$pid" 2>/dev/null || true
}
z_rss=$(rss_kb "$zumbalo")
x_rss=$(rss_kb xmessage -center "Zumbalo")

z_ms=$(median < "$work/zumbalo")
x_ms=$(median < "$work/xmessage")
echo "start-up to window on screen, median of $runs (ms):"
echo "  zumbalo   $z_ms   (runs: $(paste -sd' ' "$work/zumbalo"))"
echo "  xmessage  $x_ms   (runs: $(paste -sd' ' "$work/xmessage"))"
awk -v z="$z_ms" -v x="$x_ms" 'BEGIN { if (x > 0) printf "  ratio     %.2f x xmessage\n", z / x }'
echo "idle resident memory (MB):"
awk -v z="$z_rss" -v x="$x_rss" 'BEGIN { printf "  zumbalo   %.1f\n  xmessage  %.1f\n", z / 1024, x / 1024 }'
