// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

class TApplication;

// Creates the windows, hidden, in their fixed order: the start window (which
// becomes the main window), the board, the countdown and the About window.
// The application records each with its global reference (Form1 ...), which
// TApplication::destroyForms() sets back to null.
void createWindows(TApplication &application);

// When the windows' labels measure their captions.
enum class LabelFit {
    // When each is first shown: a window created hidden loads none of its
    // fonts before then. The program's way.
    WhenFirstShown,
    // As each is made, so that a hidden window's labels have their sizes
    // already: the window tests' way.
    AtOnce,
};

// The program's start once its application object exists, before the event
// loop: the decimal separator read from the locale and followed as the locale
// changes, and the windows created, hidden.
void startUp(TApplication &application, LabelFit fit = LabelFit::WhenFirstShown);
