// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// A window modal to its transient parent, told so to a Wayland compositor
// that speaks GTK's shell protocol (mutter, and GNOME Shell on it).
//
// Qt 6.4 tells a Wayland compositor only a window's parent
// (xdg_toplevel.set_parent). mutter places a window over its parent only if
// it is a dialog, and a Wayland window becomes one there only by
// gtk_surface1.set_modal; it then centres the window over its parent (GNOME
// Shell attaches such a dialog to its parent: the two move together, and
// the parent is dimmed while the dialog is open). mutter takes the window's
// type as it is when the surface's first buffer comes, and Qt makes a new
// surface at every showing: the mark is given at every showing, once the
// window has its new surface and its parent, before Qt paints it (which
// waits for the compositor's first configure, on a later pass of the event
// loop). A compositor without the protocol (KWin, sway) is told nothing,
// and neither is anything off Wayland.

class QWindow;

namespace toolkit {

// The window has just gone on the screen with a new surface: if it is modal
// (window or application) and has a transient parent, and the compositor
// speaks the protocol, it is marked a modal dialog. Does nothing otherwise,
// and nothing for a window marked already at this showing.
void markModalDialog(QWindow *window);

// The window is about to hide, and its surface to go: the mark of this
// showing is let go, so that the next showing marks its new surface.
void modalDialogHidden(QWindow *window);

} // namespace toolkit
