// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "support/formats.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace support {

// ---------------------------------------------------------------------------
// Decimal separator

namespace {

// 0 means "never read". Atomic so a worker thread formatting a number never
// sees a torn value while the GUI thread re-reads after a locale change.
std::atomic<char16_t> cachedSeparator{0};

QByteArray numericLocaleName()
{
    // POSIX precedence: LC_ALL overrides LC_NUMERIC, which overrides LANG;
    // an empty variable counts as unset.
    for (const char *var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray value = qgetenv(var);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool isPosixLocale(const QByteArray &name)
{
    // "C.UTF-8" and "POSIX@x" are still the portable locale.
    qsizetype end = name.size();
    for (char stop : {'.', '@'}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    const QByteArray base = name.left(end);
    return base == "C" || base == "POSIX";
}

class SeparatorWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange)
            readDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void readDecimalSeparator()
{
    // QLocale::system() snapshots the environment at start-up on Unix, so a
    // changed locale is only visible through the environment itself.
    const QByteArray name = numericLocaleName();
    QChar separator(u'.');
    if (!name.isEmpty() && !isPosixLocale(name)) {
        const QString point = QLocale(QString::fromLocal8Bit(name)).decimalPoint();
        if (!point.isEmpty())
            separator = point.at(0);
    }
    cachedSeparator.store(separator.unicode());
}

QChar decimalSeparator()
{
    char16_t c = cachedSeparator.load();
    if (c == 0) {
        readDecimalSeparator();
        c = cachedSeparator.load();
    }
    return QChar(c);
}

void forgetDecimalSeparator()
{
    cachedSeparator.store(0);
}

void installDecimalSeparatorWatcher(QCoreApplication *app)
{
    // One watcher per application; it dies with the application.
    static QPointer<SeparatorWatcher> watcher;
    if (!app || (watcher && watcher->parent() == app))
        return;
    // An event filter on the application object sees the events of every
    // object in the application's thread, so a LocaleChange sent to any
    // window reaches it as well.
    watcher = new SeparatorWatcher(app);
    app->installEventFilter(watcher);
}

// ---------------------------------------------------------------------------
// Integer text

QString decimalText(qint64 v)
{
    return QString::number(v);
}

// ---------------------------------------------------------------------------
// Floating-point text
//
// Both floating formats start from the same 18-significant-digit expansion
// of the value and then round that digit string a second time to the number
// of digits they keep. The second rounding works on the decimal digits, not
// on the binary value: 0.9995L is slightly below 0.9995 in binary but expands
// to 9995000...; kept to four digits it becomes 1.000.

namespace {

constexpr int ExpandedDigits = 18;

struct Expansion
{
    bool negative = false;
    bool zero = true;
    int exponent = 0;                       // value = d0.d1d2... * 10^exponent
    std::array<int, ExpandedDigits> digits{};
};

Expansion expand(long double v)
{
    Expansion x;
    x.negative = std::signbit(v);
    if (v == 0)
        return x;
    x.zero = false;

    // glibc rounds "%Le" correctly from the exact binary value, so these are
    // the nearest 18 significant digits: "d.ddddddddddddddddde+XX".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    int i = 0;
    for (const char *p = buf; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && i < ExpandedDigits)
            x.digits[i++] = *p - '0';
    }
    const char *e = std::strchr(buf, 'e');
    x.exponent = e ? std::atoi(e + 1) : 0;
    return x;
}

// The leading digits of an expansion after the second rounding.
struct Digits
{
    bool zero = true;
    int exponent = 0;                       // power of ten of digits[0]
    int count = 0;
    std::array<int, ExpandedDigits> digits{};

    // The digit standing for 10^power, zero outside the kept run.
    int at(int power) const
    {
        const int index = exponent - power;
        return index >= 0 && index < count ? digits[index] : 0;
    }
};

// Keeps `keep` leading digits of x (keep may be zero or negative when the
// value lies below the last wanted decimal place). A first dropped digit of
// 5 or more raises the kept run by one unit in its last place, so an exact
// half goes away from zero.
Digits cut(const Expansion &x, int keep)
{
    Digits d;
    if (x.zero || keep < 0)
        return d;
    if (keep > ExpandedDigits)
        keep = ExpandedDigits;

    d.exponent = x.exponent;
    d.count = keep;
    for (int i = 0; i < keep; ++i)
        d.digits[i] = x.digits[i];

    const bool roundUp = keep < ExpandedDigits && x.digits[keep] >= 5;
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == 9)
            d.digits[i--] = 0;
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // All nines (or nothing kept): 999 -> 1000 moves up one power.
            d.digits[0] = 1;
            for (int j = 1; j < keep; ++j)
                d.digits[j] = 0;
            d.count = keep > 0 ? keep : 1;
            ++d.exponent;
        }
    }

    for (int i = 0; i < d.count; ++i) {
        if (d.digits[i] != 0) {
            d.zero = false;
            break;
        }
    }
    return d;
}

QString nonFinite(long double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The kept digits in plain notation: the integer digits ("0" when there are
// none) and, only if fractional digits remain, the separator and those.
QString plainNotation(const Digits &d, QChar sep)
{
    QString out;
    if (d.exponent < 0) {
        out += u'0';
    } else {
        for (int p = d.exponent; p >= 0; --p)
            out += QChar(u'0' + d.at(p));
    }
    const int lowest = d.exponent - (d.count - 1);
    if (lowest < 0) {
        out += sep;
        for (int p = -1; p >= lowest; --p)
            out += QChar(u'0' + d.at(p));
    }
    return out;
}

// The kept digits in scientific notation: the first digit, the separator and
// further digits if any, "E" and the exponent ("-5" or "20", never "+").
QString scientificNotation(const Digits &d, QChar sep)
{
    QString out(QChar(u'0' + d.digits[0]));
    if (d.count > 1) {
        out += sep;
        for (int i = 1; i < d.count; ++i)
            out += QChar(u'0' + d.digits[i]);
    }
    out += u'E';
    out += QString::number(d.exponent);
    return out;
}

// General format with `precision` significant digits: plain notation while
// the rounded value lies in [0.0001, 10^precision), scientific otherwise.
QString generalWithPrecision(long double v, int precision)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    const Expansion x = expand(v);
    Digits d = cut(x, precision);
    if (d.zero)
        return QStringLiteral("0");
    while (d.count > 1 && d.digits[d.count - 1] == 0)
        --d.count;

    const QChar sep = decimalSeparator();
    const bool plain = d.exponent >= -4 && d.exponent < precision;
    return (x.negative ? QStringLiteral("-") : QString())
           + (plain ? plainNotation(d, sep) : scientificNotation(d, sep));
}

} // namespace

QString generalText(long double v)
{
    return generalWithPrecision(v, 15);
}

QString fixed3Text(long double v)
{
    constexpr int Decimals = 3;
    constexpr int Significant = 6;

    if (!std::isfinite(v))
        return nonFinite(v);
    const Expansion x = expand(v);
    // Whichever limit comes first: six significant digits, or the third
    // decimal place (exponent -3).
    const int keep = std::min(Significant, x.exponent + 1 + Decimals);
    const Digits d = cut(x, keep);

    if (d.exponent >= Significant && !d.zero)
        return generalWithPrecision(v, Significant);

    const QChar sep = decimalSeparator();
    QString out;
    // A negative value that rounds to zero is written without a sign.
    if (x.negative && !d.zero)
        out += u'-';
    if (d.zero || d.exponent < 0) {
        out += u'0';
    } else {
        for (int p = d.exponent; p >= 0; --p)
            out += QChar(u'0' + d.at(p));
    }
    out += sep;
    for (int p = -1; p >= -Decimals; --p)
        out += QChar(u'0' + (d.zero ? 0 : d.at(p)));
    return out;
}

} // namespace support
