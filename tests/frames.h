// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// The frames measured around the game's windows on real window managers, as
// they tell them in _NET_FRAME_EXTENTS (left, right, top, bottom there;
// QMargins takes left, top, right, bottom), and the decoration Qt draws
// itself on Wayland where the compositor draws none. The arithmetic tests and
// the tests that play a window manager take them from here.

#include <QMargins>

namespace frames {

// openbox: a window as placed, maximised, and made full screen.
inline constexpr QMargins openbox(1, 20, 1, 5);
inline constexpr QMargins openboxMaximised(0, 19, 0, 0);
inline constexpr QMargins openboxFullScreen(0, 0, 0, 0);

inline constexpr QMargins xfwm4(5, 29, 5, 5);
inline constexpr QMargins mutter(0, 37, 0, 0);
inline constexpr QMargins kwin(0, 41, 0, 0);

// Qt's own title bar and borders on a Wayland compositor that draws none.
inline constexpr QMargins qtDecoration(3, 30, 3, 3);

// A window not yet framed, or framed by nothing.
inline constexpr QMargins none;

} // namespace frames
