// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The shared precompiled header of Qt's headers (qt_headers.h) is compiled
// with this otherwise empty source; the game's other targets reuse it.
