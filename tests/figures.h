// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// Figures the tests share that no window definition holds. The countdown's
// widths and the test screen are kept in tests/figures.json, which CMake
// reads and hands to the C++ tests as the macros below, and which the
// scripts read through tests/definitions.py.

#include <QSize>

namespace figures {

// The countdown window's outer widths as its handlers set them: at Start, at
// the "GO! " tick, and at the last tick, which it keeps until the next Start.
inline constexpr int CountdownWidthAtStart = ZUMBALO_COUNTDOWN_WIDTH_START;
inline constexpr int CountdownWidthAtGo = ZUMBALO_COUNTDOWN_WIDTH_GO;
inline constexpr int CountdownWidthAfterGame = ZUMBALO_COUNTDOWN_WIDTH_END;

// The screen of the virtual X server that the window-manager tests and the
// desktop matrix run on.
inline constexpr QSize TestScreen(ZUMBALO_TEST_SCREEN_WIDTH, ZUMBALO_TEST_SCREEN_HEIGHT);

} // namespace figures

// How long a test waits for an event (a window mapped, a property told, a
// click delivered) before it calls the event lost: long enough for a loaded
// machine, so that only a fault waits this long.
inline constexpr int kTimeoutMs = 20000;
