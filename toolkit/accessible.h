// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

namespace toolkit {

// Installs the toolkit's accessibility rules, read by screen readers:
// - a push button is named by its caption; only while the caption is empty
//   does it take the accessible name its definition gives, so a caption that
//   changes during play (the board's "Click!") is what is read;
// - a picture with a click handler is a button that can be pressed;
// - an up-down spinner is a spin box whose value is its attached edit's text,
//   stepped by the increase and decrease actions like its arrows.
// Called once by the application object.
void installAccessibility();

} // namespace toolkit
