# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""The windows' geometry as their definitions give it (resources/TForm*.ui,
one a window, numbered in the order the program creates them), and the figures the tests share that no definition holds
(tests/figures.json), for the scripts that play the game.

    python3 definitions.py OUTPUT

writes the definitions' geometry to OUTPUT as JSON for the C++ tests
(definitionOf() in tests/definitions.h). The build runs it whenever a
definition changes, so that every test compares the windows with the
definitions as they are."""

import glob
import json
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

_HERE = os.path.dirname(os.path.abspath(__file__))
_RESOURCES = os.path.join(_HERE, os.pardir, "resources")

ABOUT = ("The windows' sizes and controls as their definitions (resources/TForm*.ui) lay them out, at "
         "96 dpi, written by tests/definitions.py: the tests compare the built windows with these. "
         "Rectangles are [x, y, width, height] in the client area (below the menu bar), a group box's "
         "controls in the group box; a label (TLabel) sizes itself to its text, so only its place "
         "counts. 'extent' is the bounding box of the controls in the client area, labels left out: "
         "what the window must hold whole. The board's buttons also stand as the grid they form: "
         "'columns' and 'rows' are its lines' x and y, 'grid' the button numbers row by row. "
         "'classes' names each control's class, 'font' is the pixel height of the window's font and "
         "'fonts' that of each control that has a font of its own. 'windows' lists the windows in the "
         "order of their definitions' numbers, the order the program creates them in.")


class DefinitionError(Exception):
    pass


def _number(prop):
    return int(prop.find("number").text)


def _properties(widget):
    return {p.get("name"): p for p in widget.findall("property")}


def _rect(widget):
    prop = _properties(widget).get("geometry")
    if prop is None:
        return None
    rect = prop.find("rect")
    return [int(rect.find(k).text) for k in ("x", "y", "width", "height")]


def _font_pixels(widget):
    """The pixel height of a widget's own Font ("family, -height, ..."), or 0."""
    prop = _properties(widget).get("Font")
    if prop is None:
        return 0
    parts = prop.find("string").text.split(",")
    return abs(int(parts[1])) if len(parts) > 1 else 0


def _controls(widget, found):
    """Every widget with a geometry inside `widget`, outermost first, as
    (name, class, rectangle in its parent, its own font's pixel height or 0)."""
    for child in widget.findall("widget"):
        rect = _rect(child)
        if rect is not None:
            found.append((child.get("name"), child.get("class"), rect, _font_pixels(child)))
        _controls(child, found)
    return found


def _grid(path, controls):
    """The board's buttons Button1..ButtonN as the grid they stand in."""
    buttons = {int(name[len("Button"):]): rect for name, _, rect, _ in controls
               if name.startswith("Button") and name[len("Button"):].isdigit()}
    sizes = {tuple(r[2:]) for r in buttons.values()}
    if len(sizes) != 1:
        raise DefinitionError(f"{path}: the board's buttons differ in size: {sorted(sizes)}")
    columns = sorted({r[0] for r in buttons.values()})
    rows = sorted({r[1] for r in buttons.values()})
    grid = [[0] * len(columns) for _ in rows]
    for number, r in sorted(buttons.items()):
        cell = (rows.index(r[1]), columns.index(r[0]))
        if grid[cell[0]][cell[1]]:
            raise DefinitionError(f"{path}: Button{number} and Button{grid[cell[0]][cell[1]]} share a cell")
        grid[cell[0]][cell[1]] = number
    if sorted(buttons) != list(range(1, len(buttons) + 1)) or any(0 in row for row in grid):
        raise DefinitionError(f"{path}: the board's buttons do not fill a grid, numbered from 1")
    return {"columns": columns, "rows": rows, "buttonSize": list(sizes.pop()), "grid": grid}


def read(path):
    """One window definition's geometry: "outer" or "client" size, "menuBar",
    "controls", "extent", and for the board its grid."""
    root = ElementTree.parse(path).getroot()
    form = root.find("widget")
    props = _properties(form)
    window = {}
    for key, width, height in (("outer", "Width", "Height"), ("client", "ClientWidth", "ClientHeight")):
        if width in props or height in props:
            if not (width in props and height in props):
                raise DefinitionError(f"{path}: {width} and {height} come together")
            window[key] = [_number(props[width]), _number(props[height])]
    window["menuBar"] = any(w.get("class") == "QMenuBar" for w in form.findall("widget"))
    area = next((w for w in form.findall("widget") if w.get("name") == "centralwidget"), None)
    controls = _controls(area, []) if area is not None else []
    window["controls"] = {name: rect for name, _, rect, _ in controls}
    window["classes"] = {name: cls for name, cls, _, _ in controls}
    window["font"] = _font_pixels(form)
    window["fonts"] = {name: font for name, _, _, font in controls if font}
    extent = [0, 0]
    for child in (area.findall("widget") if area is not None else []):
        rect = _rect(child)
        if rect is not None and child.get("class") not in ("TLabel", "QLabel"):
            extent = [max(extent[0], rect[0] + rect[2]), max(extent[1], rect[1] + rect[3])]
    window["extent"] = extent
    if form.get("name") == "Form2":
        window.update(_grid(path, controls))
    return form.get("name"), window


def definition_paths(resources=_RESOURCES):
    """The window definitions TForm1.ui, TForm2.ui, ... by number."""
    numbered = {}
    for path in glob.glob(os.path.join(resources, "TForm*.ui")):
        number = os.path.basename(path)[len("TForm"):-len(".ui")]
        if not number.isdigit():
            raise DefinitionError(f"{path}: a window definition is named TForm<number>.ui")
        numbered[int(number)] = path
    if sorted(numbered) != list(range(1, len(numbered) + 1)):
        raise DefinitionError(f"{resources}: the window definitions are not numbered from 1 without a gap")
    return [numbered[n] for n in sorted(numbered)]


def read_all(resources=_RESOURCES):
    everything = {"about": ABOUT, "windows": []}
    for n, path in enumerate(definition_paths(resources), start=1):
        read_name, window = read(path)
        if read_name != f"Form{n}":
            raise DefinitionError(f"{path} defines {read_name}, not Form{n}")
        everything["windows"].append(read_name)
        everything[read_name] = window
    return everything


_ALL = read_all()
with open(os.path.join(_HERE, "figures.json"), encoding="utf-8") as _f:
    _FIGURES = json.load(_f)


def windows():
    """The windows' names ("Form1" ...), in the order the program creates them."""
    return list(_ALL["windows"])


def window(name):
    """One window's part: "outer" or "client" size, "controls", ..."""
    return _ALL[name]


def outer_sizes():
    """{form: (width, height)} of the windows whose definition gives the outer size."""
    return {name: tuple(w["outer"]) for name, w in _ALL.items() if isinstance(w, dict) and "outer" in w}


def control(form, name):
    """(x, y, width, height) of a control in its window's client area."""
    return tuple(_ALL[form]["controls"][name])


def countdown_widths():
    """The countdown window's outer widths as the program sets them:
    {"start": at Start, "go": at the "GO! " tick, "end": at the last tick}."""
    return dict(_FIGURES["countdownWidths"])


def test_screen():
    """(width, height) of the screen the window-manager tests and the desktop
    matrix run on."""
    return tuple(_FIGURES["screen"])


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    text = json.dumps(_ALL, indent=2, ensure_ascii=False) + "\n"
    # One rectangle, size or grid row to a line.
    text = re.sub(r"\[([-\d\s,]*)\]", lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]",
                  text)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
