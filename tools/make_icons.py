#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Writes Zumbalo's pixel-art pictures as XPM files.

    python3 tools/make_icons.py            # writes into resources/
    python3 tools/make_icons.py /tmp/out   # writes into another folder

Every picture is kept below as a grid of characters, one character per pixel,
so it can be edited by eye. The files written are plain text and come out the
same byte for byte on every run.
"""

import os
import sys

# Key character -> (colour as XPM writes it, name for the comment).
# The two icons stick to the classic 16-colour palette; the button glyphs
# use two extra greens of their own.
COLOURS = {
    ".": ("None", "transparent"),
    "k": ("#000000", "black"),
    "m": ("#800000", "maroon"),
    "n": ("#000080", "navy"),
    "r": ("#FF0000", "red"),
    "g": ("#00FF00", "lime"),
    "y": ("#FFFF00", "yellow"),
    "b": ("#0000FF", "blue"),
    "f": ("#FF00FF", "fuchsia"),
    "w": ("#FFFFFF", "white"),
    "c": ("#00C000", "glyph green"),
    "d": ("#005000", "glyph dark green"),
}

# Application icon. "Click" and the exclamation mark across the top, "OK"
# bottom left, and the mouse pointer aiming at the word from the corner.
#   g lime   r red   b blue   n navy   y yellow   k black   w white
ZUMBALO = """
gggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggg
grrrrggrrgrrgggggggrrgggggggbbgg
rrrrrrgrrgrrgggggggrrgggggggbbgg
rrggrrgrrggggggggggrrgggggggbbgg
rrgggggrrgrrggrrrrgrrggrrgggbbgg
rrgggggrrgrrgrrrrrgrrgrrggggbbgg
rrgggggrrgrrgrrggggrrrrgggggbbgg
rrgggggrrgrrgrrggggrrrrggggggggg
rrggrrgrrgrrgrrggggrrgrrgggggggg
rrrrrrgrrgrrgrrrrrgrrggrrgggbbgg
grrrrggrrgrrggrrrrgrrggrrgggbbgg
gggggggggggggggggggggggggggggggg
gggggggggggggggggggkgggggggggggg
gggggggggggggggggggkkggggggggggg
gggggggggggggggggggkwkgggggggggg
gggggggggggggggggggkwwkggggggggg
gggggggggggggggggggkwwwkgggggggg
gggggggggggggggggggkwwwwkggggggg
gggggggggggggggggggkwwwwwkgggggg
gnnnnnggnngggnnggggkwwwwwwkggggg
nnnnnnngnnggnngggggkwwwwwwwkgggg
nngggnngnngnnggggggkwwwwwwwwkggg
nngggnngnnnngggggggkwwwwwwwwwkgg
nngygnngnnnggggggggkwwwwwwkkkkkg
nngggnngnnnggggggggkwwwkwwkggggg
nngggnngnnnngggggggkwwkkwwkggggg
nngggnngnngnnggggggkwkgkwwkggggg
nnnnnnngnnggnngggggkkgggkwwkgggg
gnnnnnggnngggnnggggkggggkwwkgggg
gggggggggggggggggggggggggkwwkggg
ggggggggggggggggggggggggggkkgggg
"""

# About box icon: a magenta oval with a red rim, dotted with maroon and
# chipped here and there (transparent), on a blue field.
#   b blue   f fuchsia   r red   m maroon   . transparent
ABOUT = """
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbr.mrrbbbbbbbbbbbbbb
bbbbbbbbbbbrmrrrrmrrbbbbbbbbbbbb
bbbbbbbbbb.rfffffffrmbbbbbbbbbbb
bbbbbbbbbbrfffffffffrbbbbbbbbbbb
bbbbbbbbbrrfffffffffmrbbbbbbbbbb
bbbbbbbbbmfffffffffffrbbbbbbbbbb
bbbbbbbbbrfffffffffff.bbbbbbbbbb
bbbbbbbbbrfffffffffffmbbbbbbbbbb
bbbbbbbbb.fffffffffffrbbbbbbbbbb
bbbbbbbbbrmfffffffffrrbbbbbbbbbb
bbbbbbbbbbrfffffffffrbbbbbbbbbbb
bbbbbbbbbbrrfffffffr.bbbbbbbbbbb
bbbbbbbbbbbrrmrrrrmrbbbbbbbbbbbb
bbbbbbbbbbbbbrr.rmbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
"""

# Start button glyph: a little figure striding off to the right.
#   c green   d dark green outline   . transparent
GLYPH_IGNORE = """
..........ddd.....
.........dcccd....
........dcccccd...
........dcccccd...
.........dcccd....
........dccdd.....
.......dcccccdd...
......dccccccccd..
.....dccdcccddccd.
....dccddcccd.dcd.
...dccd.dcccd..d..
....dd..dcccd.....
.......dccdccd....
......dccd.dccd...
.....dccd...dccd..
...ddccd.....dccd.
..dcccd......dcccd
...ddd........ddd.
"""

# OK button glyph: a check mark.
#   c green   d dark green outline   . transparent
GLYPH_OK = """
..................
..................
..............dd..
.............dccd.
............dcccd.
...........dcccd..
..........dcccd...
.........dcccd....
.ddd....dcccd.....
.dccd..dcccd......
.dcccddcccd.......
..dcccccccd.......
...dcccccd........
....dcccd.........
.....dcd..........
......d...........
..................
..................
"""

PICTURES = [
    # file name, C array name, width, height, grid
    ("zumbalo.xpm", "zumbalo_xpm", 32, 32, ZUMBALO),
    ("about.xpm", "about_xpm", 32, 32, ABOUT),
    ("glyph_ignore.xpm", "glyph_ignore_xpm", 18, 18, GLYPH_IGNORE),
    ("glyph_ok.xpm", "glyph_ok_xpm", 18, 18, GLYPH_OK),
]


def xpm_text(array_name, width, height, grid):
    rows = grid.split()
    if len(rows) != height or any(len(row) != width for row in rows):
        raise ValueError(f"{array_name}: grid is not {width} x {height}")
    # Colours in the order the palette lists them, only the ones used.
    used = [key for key in COLOURS if any(key in row for row in rows)]
    unknown = set("".join(rows)) - set(used)
    if unknown:
        raise ValueError(f"{array_name}: unknown keys {sorted(unknown)}")

    lines = ["/* XPM */", f"static const char *const {array_name}[] = {{",
             "/* width height colours chars-per-pixel */",
             f'"{width} {height} {len(used)} 1",']
    for key in used:
        value, name = COLOURS[key]
        lines.append(f'"{key} c {value}",  /* {name} */')
    lines.append("/* pixels */")
    lines += [f'"{row}",' for row in rows[:-1]]
    lines.append(f'"{rows[-1]}"')
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    os.makedirs(out_dir, exist_ok=True)
    for file_name, array_name, width, height, grid in PICTURES:
        path = os.path.join(out_dir, file_name)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(xpm_text(array_name, width, height, grid))
        print(os.path.normpath(path))


if __name__ == "__main__":
    main()
