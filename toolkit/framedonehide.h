// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// Hiding a window whose frame the compositor still owes it (native Wayland).
//
// A window that paints asks the compositor for a frame callback along with
// the buffers it hands over, and Qt reads the callback's "done" on an event
// thread of its own. Qt's Wayland plugin before 6.4.3 destroys that callback
// on the thread that hides the window, and on the event thread as the "done"
// comes in, with nothing between them: when both happen at once the callback
// is destroyed twice and libwayland aborts the program (wl_proxy_unref's
// assertion). 6.4.3 takes a lock there; Debian 12 has 6.4.2.
//
// So there, a window asked to hide first stops painting, which asks for no
// more frames, and then asks Qt for an update request. Qt delivers it once it
// has handled the "done" of the window's frame (on the next pass of the event
// loop if no frame is outstanding), but it may deliver one it queued for the
// "done" of an earlier frame after the window painted its last, which is then
// still outstanding. So the window asks once more when the first request
// comes, and hides when the second does. A frame left unanswered for 100 ms
// (as under load) has Qt take the window for not exposed, and its "done" then
// exposes the window again instead of delivering a request: that counts as an
// answer too. A compositor that sends the window no frames at all (as for a
// surface it does not show) delivers no "done" to race with either: after a
// bound the window hides anyway.
//
// Meanwhile the window is still shown (isVisible() is true) though the program
// has hidden it: the window layer counts it as hidden (hidePending()). Off
// Wayland, or with a later Qt, a window hides at once and nothing here waits.

#include <functional>

class QWidget;

namespace toolkit {

// How long a hide waits for the window's outstanding frame at most. A
// compositor that shows the window sends its frames every 16 ms or so.
constexpr int kHideFrameBoundMs = 500;

// Hides the window now, or (native Wayland, Qt < 6.4.3) once no frame of it is
// outstanding; true if the hide was put off. hideNow does the hide itself (it
// is the window layer's own hide); it is called once, now or later, and not
// at all if the hide is cancelled or the window destroyed first. A window
// whose hide is put off already keeps that one, and this call changes nothing.
bool hideWhenNoFrameOutstanding(QWidget *window, std::function<void()> hideNow);

// The hide put off for the window, if any, does not happen: the window is
// shown again first. It paints again as before.
void cancelPendingHide(QWidget *window);

// Whether a hide of the window is put off (the window is still on the screen).
bool hidePending(const QWidget *window);

// Whether hides wait for the window's frames: on native Wayland with a Qt
// before 6.4.3, unless set otherwise below.
bool hidesWaitForFrames();

// Makes every hide wait for the window's frames, or none, wherever the program
// runs: for the tests (offscreen, where the wait is otherwise never taken) and
// for measuring the abort with and without the wait.
void setHidesWaitForFrames(bool wait);

} // namespace toolkit
