// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

class TApplication;

// Creates the four windows, hidden, in their fixed order: the start window
// (which becomes the main window), the board, the countdown and the About
// window. Their global references Form1 to Form4 are set as they are made.
void createWindows(TApplication &application);

// Destroys the four windows, if any, and sets Form1 to Form4 back to null, so
// that createWindows() can build a new set (tests start each case on one).
void destroyWindows(TApplication &application);
