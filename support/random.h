// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QtGlobal>

namespace support {

// Draws one whole number uniformly from low..high inclusive. The generator is
// reseeded from the time of day in milliseconds immediately before the draw,
// so two draws within the same millisecond give the same number.
int drawNumber(int low, int high);

// The same draw with the clock value (milliseconds since midnight) supplied.
int drawNumber(int low, int high, quint32 clockMs);

} // namespace support
