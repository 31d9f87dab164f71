// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The Qt headers most of the game's sources include, compiled once as a
// precompiled header (cmake/Precompiled.cmake). Only the build's speed
// depends on this list: a source still includes what it uses, as a build
// without precompiled headers shows (-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
