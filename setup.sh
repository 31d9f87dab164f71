#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
# Sets up a fresh Debian 12 machine and builds Zumbalo.
#   bash setup.sh play   install what is missing, build, start the game
#   bash setup.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
build=${BUILD_DIR:-build}

# Debian packages: the compiler and Qt to build with, the fonts the windows
# ask for, and libxcb's headers (the window layer asks an X11 window manager
# for a window's frame, and tells a compositing manager by a SYNC counter
# when a window is drawn); Qt's Wayland client library with its protocol
# scanners and Qt GUI's private headers (on native Wayland the window layer
# marks a modal window a dialog of its parent through GTK's shell protocol,
# on Qt's Wayland connection, and asks Qt's platform plugin for the window's
# surface); the tests add a virtual X server (with xrandr, which
# divides its screen into monitors), a window manager and a mouse driver.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev pkg-config libxcb1-dev libxcb-sync-dev
          qt6-wayland-dev qt6-base-private-dev fonts-liberation fonts-urw-base35 fonts-dejavu-core)
if [ "$mode" = test ]; then
    packages+=(xvfb xauth x11-xserver-utils openbox xdotool x11-utils imagemagick python3)
    # The desktops the matrix plays on: window managers of Xfce (with its
    # panel), GNOME and KDE (with KDE's Breeze title bars), GNOME Shell and
    # KWin as Wayland compositors, and sway, with Xwayland and Qt's Wayland
    # plugin; a session bus for them, gdbus to ask GNOME Shell and KWin,
    # wmctrl to ask them to close a window, and grim to read what sway shows.
    packages+=(xfwm4 xfce4-panel mutter kwin-x11 kwin-style-breeze gnome-shell kwin-wayland
               sway xwayland qt6-wayland dbus libglib2.0-bin wmctrl grim)
    # The desktop entry and metainfo validators, what builds and checks the .deb
    # (hardening-check is in devscripts; diffoscope shows how two builds of
    # the package differ), and the check of every file's licence lines.
    packages+=(desktop-file-utils appstream dpkg-dev file lintian devscripts
               diffoscope-minimal reuse)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# Most tests spend their time waiting, for the game's timers, a window
# manager's answer or a virtual X server, and keep a core busy for well under
# half of it: ctest runs two of them per core. Each is written to pass on a
# busy machine.
tests_at_once=$((2 * jobs))

case "$mode" in
play)
    # The game alone: the tests, benchmarks and package files are built by
    # the test command.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j "$jobs" --target zumbalo
    exec "$build/shell/zumbalo"
    ;;
test)
    # Everything, the benchmarks too, so that they keep compiling.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMBALO_BENCH=ON
    cmake --build "$build" -j "$jobs"
    ctest --test-dir "$build" --output-on-failure -j "$tests_at_once"
    # The Debian package, built from this build and checked by lintian. cpack
    # gives the three parts of the package the modes of the files it makes
    # them in, which the umask decides.
    rm -f "$build"/zumbalo_*.deb
    (cd "$build" && umask 022 && cpack -G DEB)
    lintian --fail-on error,warning "$build"/zumbalo_*.deb
    # The same package once more, from a copy of the source made now at
    # another path: it must be the same, byte for byte.
    bash tests/reproducible.sh "$build"
    # The whole suite once more, built with the address and undefined-behaviour
    # sanitizers; leaks inside Qt's own libraries are listed in tests/lsan.supp.
    # GCC 12's sanitizer runtime watches the thread-local blocks of libraries
    # loaded at run time (Qt's xcb plugin), and takes one whose address ends in
    # 0x010 for a block of glibc before 2.25: it reads a made-up place and
    # length from the 16 bytes before it, and the leak check at exit reads
    # that range and its tracer dies ("Tracer caught signal 11"). Newer
    # runtimes ask their own allocator instead; here the watch is left off.
    cmake -S . -B "$build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZUMBALO_SANITIZE=ON
    cmake --build "$build-sanitize" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
        ctest --test-dir "$build-sanitize" --output-on-failure -j "$tests_at_once"
    ;;
*)
    echo "usage: bash setup.sh play|test" >&2
    exit 2
    ;;
esac
