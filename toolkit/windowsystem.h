// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// What the window layer asks the window system apart from Qt's own API: on
// X11, the frame a window manager will draw around a window not yet shown
// (_NET_REQUEST_FRAME_EXTENTS) and the news that it set or changed a
// window's frame (_NET_FRAME_EXTENTS). Qt reads the frame itself
// (QWindow::frameMargins()); this only asks for it and says when to read it
// again. Elsewhere (Wayland, offscreen) there is nothing to ask: Qt knows
// the frame it draws, and every function here does nothing.

#include <QtCore/QRect>
#include <QtGui/qwindowdefs.h>

#include <functional>

class QWindow;

namespace toolkit {

// Asks the window manager to set the frame extents of the window, whose
// native window exists and is not mapped yet. Returns whether an answer is
// to come: only on X11, where the root window's _NET_SUPPORTED lists the
// request.
bool requestFrameExtents(QWindow *window);

// Whether the window manager has the window maximised or full screen now, as
// its _NET_WM_STATE says (X11; false elsewhere). Qt may learn of the state
// only after the frame that goes with it.
bool enlargedByWindowManager(QWindow *window);

// Tells the X server the geometry of a window that is not mapped, whatever
// Qt believes it has: a window manager that stopped managing the window may
// have left it elsewhere, and Qt does not send a geometry it thinks the
// window has already. Does nothing off X11.
void setUnmappedGeometry(QWindow *window, const QRect &geometry);

// Calls changed(window, set) whenever the window manager sets or changes
// (set true) or takes away (set false, as some do when a window is hidden)
// the frame extents of a native window of the program (X11 only). It is
// called before Qt has seen the change; read the frame after returning to
// the event loop.
void watchFrameExtents(std::function<void(WId, bool)> changed);

// Tells the window manager whether the player may move and minimise the
// window (the Motif hints' functions, which xfwm4 and KWin honour where they
// let a window blocked by a modal one be dragged). Qt writes the hints anew
// from the window's flags whenever those change. Does nothing off X11.
void setMovableByWindowManager(QWindow *window, bool movable);

// Whether the windows are on an X server, whose window manager activates a
// window on a click on it unless the window takes no focus.
bool onX11();

// Whether the frames are told by the window manager's frame extents, which
// watchFrameExtents() follows (X11). Elsewhere the window's frame is what Qt
// says along with its geometry.
bool frameExtentsWatched();

} // namespace toolkit
