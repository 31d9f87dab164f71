#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
# Builds the Debian package once more, from a copy of the source made now at
# another path, and fails unless it is byte for byte the package of BUILD.
#
#   bash tests/reproducible.sh BUILD      (cpack -G DEB has been run in BUILD)
#
# The copy holds the source's files as they stand, changes not yet committed
# included: the files git tracks or would track (not the ignored build
# folders), or outside git every file but the build folders. So each file of
# it has a new time, and every path a new folder. It has no git to read the
# source's time from, and is given the one BUILD was configured with
# (BUILD/source_date_epoch), as a builder gives SOURCE_DATE_EPOCH. It is
# built the way BUILD was (its build type) in a build folder inside it, as
# setup.sh builds, but only what the package holds: no tests, no benchmarks.
# Where the packages differ, diffoscope (package diffoscope-minimal) shows
# how, or else cmp where.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=("$build"/zumbalo_*.deb)
[ -f "${packages[0]}" ] || { echo "no package in $build: run cpack -G DEB there first" >&2; exit 2; }
first=${packages[0]}
epoch=$(cat "$build/source_date_epoch")
[ -n "$epoch" ] || { echo "$build was configured without a source time: set SOURCE_DATE_EPOCH" >&2; exit 1; }
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

copy=$(mktemp -d "${TMPDIR:-/tmp}/zumbalo-again.XXXXXX")
trap 'rm -rf "$copy"' EXIT
mkdir "$copy/zumbalo"
cd "$source"
if git rev-parse --show-toplevel >/dev/null 2>&1 \
   && [ "$(git rev-parse --show-toplevel)" = "$source" ]; then
    # Files deleted but not yet committed are listed too, and left out.
    git ls-files -z --cached --others --exclude-standard \
        | tar --null --files-from=- --ignore-failed-read --warning=no-failed-read -cf - \
        | tar -xf - -C "$copy/zumbalo"
else
    tar --exclude='./build*' -cf - . | tar -xf - -C "$copy/zumbalo"
fi

export SOURCE_DATE_EPOCH=$epoch
cmake -S "$copy/zumbalo" -B "$copy/zumbalo/build" -DCMAKE_BUILD_TYPE="$type" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$copy/zumbalo/build" -j "$jobs" >/dev/null
# cpack says on standard error that it asks dpkg-shlibdeps for the
# dependencies. It packs with the umask setup.sh packs with (the modes of the
# package's three parts are the umask's).
(cd "$copy/zumbalo/build" && umask 022 && cpack -G DEB 2>&1 >/dev/null \
    | { grep -vx 'CPackDeb: - Generating dependency list' || true; } >&2)
second=$(ls "$copy"/zumbalo/build/zumbalo_*.deb)

if cmp -s "$first" "$second"; then
    echo "the same package from $copy/zumbalo: $(basename "$first"), $(stat -c %s "$first") bytes"
    exit 0
fi
echo "FAIL: the package differs when built from $copy/zumbalo" >&2
if command -v diffoscope >/dev/null; then
    diffoscope --text - "$first" "$second" | head -200 >&2 || true
else
    cmp "$first" "$second" >&2 || true
fi
exit 1
