#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
# Takes the screenshots of the README and the AppStream metainfo: the start
# window and the game board, framed by a window manager, in a virtual X server.
#
#   bash tests/screenshots.sh PROGRAM OUTDIR [REFERENCE_DIR]
#
# Writes OUTDIR/start-window.png and OUTDIR/board.png. Fails unless each
# window comes up at the outer size its definition gives (frame included),
# and, with REFERENCE_DIR, unless the pictures there have the same sizes, so
# that committed screenshots that no longer match the windows are noticed.
# To refresh the committed ones:
#
#   bash tests/screenshots.sh build/shell/zumbalo docs/screenshots
#
# Needs Xvfb, openbox, xdotool, xprop (x11-utils) and ImageMagick.
set -euo pipefail
program=$1
outdir=$2
reference=${3:-}

for tool in Xvfb openbox xdotool xprop import identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshots: $tool is not installed, nothing taken"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "screenshots: $*" >&2
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- ${log##*/}"; cat "$log"; } >&2; done
    exit 1
}

# A display of its own: Xvfb picks a free number and writes it once it answers.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.05; done
grep -q . "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8
unset QT_QPA_PLATFORM QT_SCALE_FACTOR LC_ALL

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

"$program" >"$work/zumbalo.log" 2>&1 &
zumbalo=$!
pids+=("$zumbalo")

# The visible window of the program with this title.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --all --onlyvisible --pid "$zumbalo" --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        kill -0 "$zumbalo" 2>/dev/null || fail "the program ended"
        sleep 0.05
    done
    fail "no window \"$1\""
}

# A picture of the window with its frame, once it has stopped changing.
shoot() {
    local id=$1 out=$2 previous=$work/previous.ppm current=$work/current.ppm
    import -silent -frame -window "$id" "$previous"
    for _ in $(seq 50); do
        sleep 0.1
        import -silent -frame -window "$id" "$current"
        if cmp -s "$previous" "$current"; then
            convert "$current" -strip "$out"
            return
        fi
        mv "$current" "$previous"
    done
    fail "window $id did not settle"
}

# Fails unless the picture is as large as the window's outer size.
expect_size() {
    local picture=$1 size=$2 actual
    actual=$(identify -format '%wx%h' "$picture")
    [ "$actual" = "$size" ] || fail "${picture##*/} is $actual, the window's outer size is $size"
    if [ -n "$reference" ] && [ -f "$reference/${picture##*/}" ]; then
        local committed
        committed=$(identify -format '%wx%h' "$reference/${picture##*/}")
        [ "$committed" = "$size" ] \
            || fail "$reference/${picture##*/} is $committed, no longer the window's $size: refresh it"
    fi
}

# The outer sizes the definitions give, as "WIDTHxHEIGHT".
outer_size() {
    python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import definitions
print("%dx%d" % definitions.outer_sizes()[sys.argv[2]])' "$(dirname "$0")" "$1"
}

mkdir -p "$outdir"
start=$(window "Zumbalo")
shoot "$start" "$outdir/start-window.png"
expect_size "$outdir/start-window.png" "$(outer_size Form1)"

# Start by the keyboard as a player could: the focus is in the minutes edit,
# and Tab, Tab reaches the Start button.
xdotool windowactivate --sync "$start" key --delay 50 Tab Tab space
board=$(window "Давай, быстрей кликай!")
shoot "$board" "$outdir/board.png"
expect_size "$outdir/board.png" "$(outer_size Form2)"

echo "screenshots: $outdir/start-window.png $outdir/board.png"
