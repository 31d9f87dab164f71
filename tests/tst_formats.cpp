// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "support/formats.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <limits>

Q_DECLARE_METATYPE(long double)

namespace {

enum class Style { General, Fixed3 };

// How the game computes the figures it shows: the average is worked out in
// long double and kept in a double; the length in seconds stays long double.
double averageSeconds(qint64 gameTimeMs, int hits)
{
    return double(static_cast<long double>(gameTimeMs) / (static_cast<long double>(hits) * 1000));
}

long double lengthSeconds(qint64 gameTimeMs)
{
    return static_cast<long double>(gameTimeMs) / 1000.0f;
}

QString format(Style style, long double v)
{
    return style == Style::General ? support::generalText(v) : support::fixed3Text(v);
}

// 1 + k * 2^-63: near 1 the long double step is 2^-63 ~ 1.0842e-19, a
// hundred times finer than the 18th significant digit (1e-17), so a value can
// be placed anywhere between two 18-digit steps.
long double oneplus(int k)
{
    return 1.0L + std::ldexp(static_cast<long double>(k), -63);
}

const char *const Unset = "<unset>";
const char *const LocaleVars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

} // namespace

Q_DECLARE_METATYPE(Style)

class TestFormats : public QObject
{
    Q_OBJECT

    QByteArray saved[3];
    bool wasSet[3] = {};

    static void setVar(const char *name, const QString &value)
    {
        if (value == QLatin1String(Unset))
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }

    void restoreEnvironment()
    {
        for (int i = 0; i < 3; ++i) {
            if (wasSet[i])
                qputenv(LocaleVars[i], saved[i]);
            else
                qunsetenv(LocaleVars[i]);
        }
        support::readDecimalSeparator();
    }

    static void useLocale(const char *name)
    {
        qunsetenv("LC_NUMERIC");
        qunsetenv("LANG");
        qputenv("LC_ALL", name);
        support::readDecimalSeparator();
    }

private slots:
    void initTestCase()
    {
        for (int i = 0; i < 3; ++i) {
            wasSet[i] = qEnvironmentVariableIsSet(LocaleVars[i]);
            saved[i] = qgetenv(LocaleVars[i]);
        }
    }
    // Each test starts as the program does: nothing has read the separator.
    void init() { support::forgetDecimalSeparator(); }
    void cleanup() { restoreEnvironment(); }
    void cleanupTestCase() { restoreEnvironment(); }

    // The first use reads the separator from the environment.
    void firstUseReadsEnvironment()
    {
        qunsetenv("LC_NUMERIC");
        qunsetenv("LANG");
        qputenv("LC_ALL", "de_DE.UTF-8");
        QCOMPARE(support::decimalSeparator(), QChar(u','));
    }

    void separatorFromEnvironment_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcNumeric");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QChar>("expected");

        const QString u = QLatin1String(Unset);
        QTest::newRow("nothing set") << u << u << u << QChar(u'.');
        QTest::newRow("LC_ALL German") << "de_DE.UTF-8" << u << u << QChar(u',');
        QTest::newRow("LC_ALL French") << "fr_FR.UTF-8" << u << u << QChar(u',');
        QTest::newRow("LC_ALL US English") << "en_US.UTF-8" << u << u << QChar(u'.');
        QTest::newRow("LC_ALL without codeset") << "de_DE" << u << u << QChar(u',');
        QTest::newRow("LC_ALL C beats LANG") << "C" << u << "de_DE.UTF-8" << QChar(u'.');
        QTest::newRow("LC_ALL C.UTF-8") << "C.UTF-8" << "de_DE.UTF-8" << u << QChar(u'.');
        QTest::newRow("LC_ALL POSIX") << "POSIX" << u << "de_DE.UTF-8" << QChar(u'.');
        QTest::newRow("LC_ALL beats LC_NUMERIC") << "en_US.UTF-8" << "de_DE.UTF-8" << u << QChar(u'.');
        QTest::newRow("empty LC_ALL falls to LC_NUMERIC")
            << "" << "de_DE.UTF-8" << "en_US.UTF-8" << QChar(u',');
        QTest::newRow("LC_NUMERIC beats LANG") << u << "en_US.UTF-8" << "de_DE.UTF-8" << QChar(u'.');
        QTest::newRow("only LANG") << u << u << "de_DE.UTF-8" << QChar(u',');
        QTest::newRow("empty everywhere") << "" << "" << "" << QChar(u'.');
    }

    void separatorFromEnvironment()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcNumeric);
        QFETCH(QString, lang);
        QFETCH(QChar, expected);

        setVar("LC_ALL", lcAll);
        setVar("LC_NUMERIC", lcNumeric);
        setVar("LANG", lang);
        support::readDecimalSeparator();
        QCOMPARE(support::decimalSeparator(), expected);
    }

    void localeChangeEventRereads()
    {
        useLocale("de_DE.UTF-8");
        support::installDecimalSeparatorWatcher(QCoreApplication::instance());
        support::installDecimalSeparatorWatcher(QCoreApplication::instance());   // no harm

        // The separator is cached: changing the environment alone does nothing.
        qputenv("LC_ALL", "en_US.UTF-8");
        QCOMPARE(support::decimalSeparator(), QChar(u','));

        QEvent atApp(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &atApp);
        QCOMPARE(support::decimalSeparator(), QChar(u'.'));
        QCOMPARE(support::fixed3Text(0.5L), QStringLiteral("0.500"));

        // Delivered to some other object (as a window would get it).
        qputenv("LC_ALL", "de_DE.UTF-8");
        QObject window;
        QEvent atWindow(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&window, &atWindow);
        QCOMPARE(support::decimalSeparator(), QChar(u','));
        QCOMPARE(support::fixed3Text(0.5L), QStringLiteral("0,500"));

        // Other events leave the cache alone.
        qputenv("LC_ALL", "en_US.UTF-8");
        QEvent other(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &other);
        QCOMPARE(support::decimalSeparator(), QChar(u','));
    }

    void decimalText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("17") << qint64(17) << "17";
        QTest::newRow("-5") << qint64(-5) << "-5";
        QTest::newRow("million, no grouping") << qint64(1000000) << "1000000";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372036854775807";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }

    void decimalText()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        // A locale with "." for grouping: the text must not pick it up.
        useLocale("de_DE.UTF-8");
        QCOMPARE(support::decimalText(value), expected);
    }

    // Every row runs twice: with a comma (German) and a full stop (US English).
    // The expected text is written with a comma, the only comma the output
    // can hold is the separator, so the full-stop row just swaps it.
    void floatingText_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<Style>("style");
        QTest::addColumn<long double>("value");
        QTest::addColumn<QString>("expected");

        struct Case { const char *name; Style style; long double value; const char *text; };
        const Style F = Style::Fixed3, G = Style::General;
        const Case cases[] = {
            // Figures as the game shows them after a round.
            {"average 10000ms/17 hits", F, averageSeconds(10000, 17), "0,588"},
            {"average 61000ms/40 hits", F, averageSeconds(61000, 40), "1,525"},   // double 1.52499999...991
            {"average 5000ms/16 hits", F, averageSeconds(5000, 16), "0,313"},
            {"average 5759000ms/1 hit", F, averageSeconds(5759000, 1), "5759,000"},
            {"average 5759000ms/3 hits", F, averageSeconds(5759000, 3), "1919,670"},
            {"length 10000ms", G, lengthSeconds(10000), "10"},
            {"length 61000ms", G, lengthSeconds(61000), "61"},
            {"length 5000ms", G, lengthSeconds(5000), "5"},
            {"length 5759000ms", G, lengthSeconds(5759000), "5759"},

            // Fixed, three decimals, at most six significant digits.
            {"fixed 0.5", F, 0.5L, "0,500"},
            {"fixed exact half 0.3125", F, 0.3125L, "0,313"},
            {"fixed exact half 0.0625", F, 0.0625L, "0,063"},
            {"fixed six digits 5759/3", F, 5759.0L / 3, "1919,670"},
            {"fixed six digits 5759/5", F, 5759.0L / 5, "1151,800"},
            {"fixed 123.4567", F, 123.4567L, "123,457"},
            {"fixed carry 0.9995", F, 0.9995L, "1,000"},
            {"fixed carry 9.99995", F, 9.99995L, "10,000"},
            {"fixed carry 999.9995", F, 999.9995L, "1000,000"},
            {"fixed 999999.4", F, 999999.4L, "999999,000"},
            {"fixed zero", F, 0.0L, "0,000"},
            {"fixed negative zero", F, -0.0L, "0,000"},
            {"fixed -0.5", F, -0.5L, "-0,500"},
            {"fixed -1919.67", F, -5759.0L / 3, "-1919,670"},
            {"fixed negative rounds to zero", F, -0.0004L, "0,000"},
            {"fixed 0.0004", F, 0.0004L, "0,000"},
            {"fixed 0.0005", F, 0.0005L, "0,001"},
            {"fixed -0.0005", F, -0.0005L, "-0,001"},
            {"fixed 0.00005", F, 0.00005L, "0,000"},
            {"fixed seven integer digits", F, 1234567.0L, "1,23457E6"},
            {"fixed -1234567", F, -1234567.0L, "-1,23457E6"},
            {"fixed carry to a million", F, 999999.5L, "1E6"},
            {"fixed million", F, 1000000.0L, "1E6"},

            // General: 15 significant digits, plain in [0.0001, 1e15).
            {"general zero", G, 0.0L, "0"},
            {"general 10", G, 10.0L, "10"},
            {"general 2.5", G, 2.5L, "2,5"},
            {"general -2.5", G, -2.5L, "-2,5"},
            {"general 0.1", G, 0.1L, "0,1"},
            {"general 1/3", G, 1.0L / 3, "0,333333333333333"},
            {"general 2/3", G, 2.0L / 3, "0,666666666666667"},
            {"general 1234.5", G, 1234.5L, "1234,5"},
            {"general 0.0001 plain", G, 0.0001L, "0,0001"},
            {"general 0.00012345", G, 0.00012345L, "0,00012345"},
            {"general rounds up to 0.0001", G, 0.00009999999999999996L, "0,0001"},
            {"general 0.00001 scientific", G, 0.00001L, "1E-5"},
            {"general -0.00001", G, -0.00001L, "-1E-5"},
            {"general 1e-300", G, 1e-300L, "1E-300"},
            {"general largest plain", G, 999999999999999.0L, "999999999999999"},
            {"general rounds up to 1e15", G, 999999999999999.9L, "1E15"},
            {"general 1e15", G, 1e15L, "1E15"},
            {"general 1.5e20", G, 1.5e20L, "1,5E20"},
            {"general -1.5e20", G, -1.5e20L, "-1,5E20"},
            {"general 18 digits", G, 123456789012345678.0L, "1,23456789012346E17"},

            // The 18th significant digit decides. 1 + 46100 * 2^-63 is
            // 1.00000000000000499817..., below the half-way point
            // 1.000000000000005 of the 15th digit, so a direct rounding gives
            // "1". Its 18-digit expansion is 1.00000000000000500 though (the
            // 18th digit, 8, carries up), and cutting that to 15 digits meets
            // a 5 and rounds up. 1 + 46050 * 2^-63 = 1.00000000000000499275...
            // expands to ...499 and is cut down. (secondRounding checks that a
            // direct rounding gives "1" for the first.)
            {"general 18th digit rounds up", G, oneplus(46100), "1,00000000000001"},
            {"general 18th digit cuts", G, oneplus(46050), "1"},
            // 1.00000000000000499926...: differs from the first only beyond
            // 18 digits, so it formats the same.
            {"general beyond 18 digits", G, oneplus(46110), "1,00000000000001"},
        };

        for (const char *locale : {"de_DE.UTF-8", "en_US.UTF-8"}) {
            const bool comma = QByteArray(locale).startsWith("de");
            for (const Case &c : cases) {
                QString text = QString::fromLatin1(c.text);
                if (!comma)
                    text.replace(u',', u'.');
                QTest::addRow("%s [%s]", c.name, comma ? "comma" : "full stop")
                    << QByteArray(locale) << c.style << c.value << text;
            }
        }
    }

    void floatingText()
    {
        QFETCH(QByteArray, locale);
        QFETCH(Style, style);
        QFETCH(long double, value);
        QFETCH(QString, expected);

        useLocale(locale.constData());
        QCOMPARE(format(style, value), expected);
    }

    // The formats round the 18-digit decimal expansion, not the binary value.
    // These values sit just below a half-way point in binary, so a direct
    // rounding (printf with the final precision) rounds them down, while the
    // formats round them up. This keeps the fixtures above honest.
    void secondRounding_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<long double>("value");
        QTest::addColumn<QByteArray>("directRounding");
        QTest::addColumn<QString>("expected");

        QTest::newRow("fixed 0.9995") << Style::Fixed3 << 0.9995L << QByteArray("0.999") << "1.000";
        QTest::newRow("general 1 + 46100 * 2^-63")
            << Style::General << oneplus(46100) << QByteArray("1.00000000000000e+00")
            << "1.00000000000001";
    }

    void secondRounding()
    {
        QFETCH(Style, style);
        QFETCH(long double, value);
        QFETCH(QByteArray, directRounding);
        QFETCH(QString, expected);

        char direct[64];
        std::snprintf(direct, sizeof direct, style == Style::Fixed3 ? "%.3Lf" : "%.14Le", value);
        QCOMPARE(QByteArray(direct), directRounding);

        useLocale("en_US.UTF-8");
        QCOMPARE(format(style, value), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
