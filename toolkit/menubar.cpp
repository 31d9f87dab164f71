// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#include "toolkit/menubar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace toolkit {

void useWindowFontFamily(QMenuBar *bar, const QFont &windowFont)
{
    const int height = bar->sizeHint().height();
    QFont font(windowFont.family());
    font.setPixelSize(11);
    bar->setFont(font);
    // The window's layout gives the bar at least its minimum height.
    bar->setMinimumHeight(height);
}

bool selectByKeyboard(QMenuBar *bar)
{
    QWidget *window = bar->window();
    if (!bar->isVisible() || !window)
        return false;
    // The bar enters and leaves its keyboard mode on an Alt key pressed and
    // released alone, which it watches for on its window; F10 plays that key.
    // A key event of a modifier key is given the modifiers as they were
    // before the key: none before the press, Alt before the release.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &release);
    return true;
}

} // namespace toolkit
