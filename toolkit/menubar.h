// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#pragma once

class QFont;
class QMenuBar;

namespace toolkit {

// A window's menu bar as the classic desktop draws it: its items in the
// window's font family at 11 pixels. The bar keeps the height it has with
// the system's menu font, which the window's outer size was measured with.
void useWindowFontFamily(QMenuBar *bar, const QFont &windowFont);

// F10 selects the menu bar, as Alt does: its first item is highlighted, the
// arrow keys move along the bar, Enter runs the item and Esc (or F10 again)
// leaves it. Returns false when the bar cannot be selected (hidden).
bool selectByKeyboard(QMenuBar *bar);

} // namespace toolkit
