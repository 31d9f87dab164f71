// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "support/random.h"

#include <QTime>

#include <random>
#include <utility>

namespace support {

int drawNumber(int low, int high)
{
    return drawNumber(low, high, quint32(QTime::currentTime().msecsSinceStartOfDay()));
}

int drawNumber(int low, int high, quint32 clockMs)
{
    // uniform_int_distribution is undefined for an empty range; a reversed
    // range is taken to mean the same set of numbers.
    if (high < low)
        std::swap(low, high);
    std::mt19937 generator(clockMs);
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(generator);
}

} // namespace support
