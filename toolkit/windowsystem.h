// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// What the window layer says to and asks of the window system apart from
// Qt's own API, on X11: the frame a window manager will draw around a window
// not yet shown (_NET_REQUEST_FRAME_EXTENTS), the news that it set or changed
// a window's frame (_NET_FRAME_EXTENTS) or its state, the state itself
// (_NET_WM_STATE), a window's size and place sent in one request, and
// whether the window manager may move or minimise a window (the Motif
// hints). Qt reads the frame itself (QWindow::frameMargins()); this asks for
// it and says when to read it again. Elsewhere (Wayland, offscreen) there is
// nothing to ask: Qt knows the frame it draws, and every function here does
// nothing or answers false.

#include <QtCore/QRect>
#include <QtCore/qglobal.h>
#include <QtGui/QColor>
#include <QtGui/qwindowdefs.h>

#include <functional>

class QWindow;

namespace toolkit {

// Asks the window manager to set the frame extents of the window, whose
// native window exists and is not mapped yet. Returns whether an answer may
// come: only on X11, where the root window's _NET_SUPPORTED lists the request
// and a window manager runs (one that died leaves that list behind). A window
// manager may still never answer: the wait for it needs a bound.
bool requestFrameExtents(QWindow *window);

// Whether the window manager has the window maximised or full screen now, as
// its _NET_WM_STATE says (X11; false elsewhere). Qt may learn of the state
// only after the frame that goes with it.
bool enlargedByWindowManager(QWindow *window);

// Whether a maximised state of the window can only be the window manager's
// own doing: it tells no list of the actions the player may take on a window
// (_NET_WM_ALLOWED_ACTIONS), as every desktop's window manager does, and
// still marks windows maximised. sway's Xwayland marks so every window it
// tiles, and hands it the tile. False off X11.
bool maximisedOnlyByWindowManager(QWindow *window);

// Tells the X server the window's geometry (the client's place and size),
// whatever Qt believes the window has: Qt sends no geometry it thinks the
// window has already. Does nothing off X11.
void sendGeometry(QWindow *window, const QRect &geometry);

// Gives the native window a background of the colour: the X server fills the
// window with it wherever the program has not painted yet (as it is mapped,
// and where it grows), instead of leaving what lay beneath or black there.
// Does nothing off X11.
void setBackground(QWindow *window, const QColor &colour);

// Makes the native window's frames known to a compositing manager, which
// then shows each showing of the window only once its first frame is
// drawn: the window's _NET_WM_SYNC_REQUEST_COUNTER names a second SYNC
// counter after Qt's own (the extended frame-sync protocol of EWMH, which
// mutter honours), odd while a frame is being drawn and even once it is.
// Qt makes the first counter, which answers the window manager's sync
// requests, and paints the window; it knows nothing of frames. Does nothing
// off X11, or where Qt made no counter (an X server without SYNC).
void countFrames(QWindow *window);

// Marks the window's frame counter odd: a frame is being drawn. Called
// before the window is mapped, so that a compositing manager that manages
// it then holds its picture back until frameDrawn(). A counter odd already
// (a showing hidden before it was drawn) stays as it is.
void frameStarted(QWindow *window);

// Marks the window's frame counter even: the frame is drawn. Called once
// Qt has put the window's painting on the X connection, which the counter's
// change follows; the compositing manager then shows the window with it.
void frameDrawn(QWindow *window);

// What the window manager told of one of the program's native windows.
enum class WindowNews {
    FrameSet,      // it set or changed the window's frame extents
    FrameRemoved,  // it took them away, as some do when a window is hidden
    StateChanged,  // it changed the window's state (maximised, full screen, ...)
    ManagerChanged,  // (the root window) a window manager started, or says it runs
    Released,      // it let the window go: put it back on the root window,
                   // where it ended or was killed (told before Qt hears of it)
};

// Calls told(window, news) whenever the window manager sets, changes or takes
// away the frame extents of a native window of the program, or changes its
// state, and told(root window, ManagerChanged) when a window manager sets
// the root window's check property, as one does when it starts (X11 only).
// Released is told before Qt has taken in the window's new parent and place. A window manager may tell the frame that goes with a new
// state before the state itself, or after it. It is called before Qt has seen
// the change; read the frame after returning to the event loop.
void watchFrameExtents(std::function<void(WId, WindowNews)> told);

// Tells the window manager whether the player may move and minimise the
// window (the Motif hints' functions, which xfwm4 and KWin honour where they
// let a window blocked by a modal one be dragged). Qt writes the hints anew
// from the window's flags whenever those change. Does nothing off X11.
void setMovableByWindowManager(QWindow *window, bool movable);

// The X server's clock, read in the stream of events the server sends
// (X11 only). A time mark is a change of a property of a window of the
// program's own, which no one sees; the server tells it back as an event
// stamped with its time when it handled the change. Every event the server
// sent before it handled the mark reaches the program before the mark comes
// back, and is handled by Qt before it. watchTimeMarks() says whether marks
// can be sent (false off X11), and calls told(serverTime) as each comes back,
// in the order sent, before Qt handles what follows it.
bool watchTimeMarks(std::function<void(quint32)> told);
// Sends one mark; false where none can be sent.
bool sendTimeMark();

// Whether the windows are on an X server, whose window manager activates a
// window on a click on it unless the window takes no focus.
bool onX11();

// Whether the frames are told by the window manager's frame extents, which
// watchFrameExtents() follows (X11). Elsewhere the window's frame is what Qt
// says along with its geometry.
bool frameExtentsWatched();

// Whether the windows are on a Wayland display, where the decorations a
// window has, if any, are Qt's own, made anew at every showing once the
// compositor has told how it wants them: the window's first buffer at a
// showing has none.
bool onWayland();

} // namespace toolkit
