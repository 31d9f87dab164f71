// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

class QCoreApplication;

namespace support {

// The decimal separator of the user's numeric locale, cached. The first call
// reads it if it has never been read.
QChar decimalSeparator();

// Re-reads the separator from the environment: the first non-empty of LC_ALL,
// LC_NUMERIC and LANG names the locale. "C", "POSIX" or nothing at all give ".".
void readDecimalSeparator();

// Forgets the cached separator, as if it had never been read: the next
// decimalSeparator() reads the environment. For tests of that first read; the
// game itself never calls it.
void forgetDecimalSeparator();

// Installs an event filter on the application that re-reads the separator
// whenever a QEvent::LocaleChange is delivered to any object. Installing twice
// is harmless.
void installDecimalSeparatorWatcher(QCoreApplication *app);

// Decimal digits of v, "-" for negatives, no thousands separator.
QString decimalText(qint64 v);

// General floating-point text: at most 15 significant digits, trailing zeros
// dropped, plain notation for 0.0001 <= |v| < 1e15, scientific ("1,5E20",
// "1E-5") otherwise.
QString generalText(long double v);

// Fixed text with exactly three decimals, at most six significant digits
// ("1919,670"); values of a million or more fall back to the general format
// with six significant digits.
QString fixed3Text(long double v);

} // namespace support
