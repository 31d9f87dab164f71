# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""The windows' geometry as their definitions give it (definitions.json), for
the scripts that play the game; the C++ tests read the same file."""

import json
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "definitions.json"), encoding="utf-8") as _f:
    _ALL = json.load(_f)


def window(name):
    """One window's part of the file: "outer" or "client" size, "controls"."""
    return _ALL[name]


def outer_sizes():
    """{form: (width, height)} of the windows whose definition gives the outer size."""
    return {name: tuple(w["outer"]) for name, w in _ALL.items() if isinstance(w, dict) and "outer" in w}


def control(form, name):
    """(x, y, width, height) of a control in its window's client area."""
    return tuple(_ALL[form]["controls"][name])
