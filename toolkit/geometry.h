// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// The arithmetic of a window's size and place, apart from any window: what
// the window system reports goes in, the size and position to ask for come
// out. The placement machine (toolkit/placement.h) calls these; the tests
// feed them frames measured on real window managers.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace toolkit {

// The size a definition asks for, per dimension either as outer size (frame,
// title bar and menu bar included) or as client size (the area below the menu
// bar); a dimension given neither way (-1 in both) keeps the current size.
struct SizeRequest {
    QSize outer{-1, -1};
    QSize client{-1, -1};
};

// The window's own size (below the title bar, menu bar included) for a
// request, given the frame the window system draws around it, the menu bar's
// height and the bounding box of the controls below the menu bar. Where the
// frame leaves less room than an outer size assumed, the window grows to hold
// every control whole.
QSize windowSizeFor(const SizeRequest &asked, const QSize &current, const QMargins &frame,
                    int menuHeight, const QSize &controls);

// The outer size of a window of the given own size inside the given frame.
QSize outerSize(const QSize &windowSize, const QMargins &frame);

// Where a frame of the given outer size stands when centred in an area (the
// screen, or the main window's frame); an odd difference rounds towards the
// top left.
QPoint centredIn(const QSize &outer, const QRect &area);

// The frame's top left moved the least so that the frame lies whole on the
// screen; a frame larger than the screen keeps its top left corner on it.
QPoint wholeOnScreen(const QRect &frame, const QRect &screen);

// Which of the monitors (their rectangles on the desktop) a frame stands on:
// the one that holds its centre, or else the one it overlaps most; -1 where
// it lies on none of them.
int monitorOf(const QRect &frame, const QList<QRect> &monitors);

// The window's own top left for a frame standing at framePosition.
QPoint clientPosition(const QPoint &framePosition, const QMargins &frame);

// Whether a size the window system hands a window right after showing it is
// the window's own size less one decoration: a compositor that takes the
// size of a window drawing its own title bar for the size inside it.
bool isDecorationShrink(const QSize &shown, const QSize &reported, const QMargins &decoration);

} // namespace toolkit
