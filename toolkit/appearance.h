// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace toolkit {

// The sixteen named colours of the classic palette plus the few system colours
// the window definitions use ("clLime", "clWindowText", ...). Returns an invalid
// QColor for a name it does not know.
QColor namedColor(const QString &name);

// A font as the window definitions write it:
//   "family, height[, colour][, bold][, italic][, underline]"
// A negative height is the character height in pixels, as on a 96-dpi screen.
struct FontSpec {
    QFont font;
    QColor color;    // invalid when the text names no colour
    bool valid = false;
};
FontSpec parseFont(const QString &text);

// Maps the font families the window definitions name onto the nearest
// installed families of the same kind. Called once by the application object.
void installFontSubstitutes();

// Applies the "Color" and "Font" definition properties that `source` carries
// to `target` (the same widget, or the client area of a window). Returns the
// names of the properties it did not recognise.
QStringList applyAppearance(QWidget *source, QWidget *target);

} // namespace toolkit
