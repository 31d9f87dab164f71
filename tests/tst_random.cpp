// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "support/random.h"

#include <QTest>
#include <QTime>

#include <array>
#include <limits>

namespace {

constexpr quint32 MsPerDay = 24u * 60 * 60 * 1000;

// 48,000 draws over 48 outcomes: each count is binomial with n = 48000,
// p = 1/48, so mean 1000 and standard deviation sqrt(48000 * 1/48 * 47/48)
// ~ 31.3. A tolerance of +-15% (+-150) is about 4.8 standard deviations: a
// fair draw lands outside it for one of the 48 outcomes with probability
// around 1e-4, while a skewed draw (a missing or doubled number) is far out.
// The draw is deterministic per clock value, so the result never flickers.
constexpr int Outcomes = 48;
constexpr int Draws = 48000;
constexpr int Mean = Draws / Outcomes;
constexpr int Tolerance = Mean * 15 / 100;

} // namespace

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    void staysInRange_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");

        QTest::newRow("1..48") << 1 << 48;
        QTest::newRow("single number") << 7 << 7;
        QTest::newRow("two numbers") << 5 << 6;
        QTest::newRow("around zero") << -10 << 10;
        QTest::newRow("all negative") << -3 << -1;
        QTest::newRow("whole int range")
            << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
    }

    void staysInRange()
    {
        QFETCH(int, low);
        QFETCH(int, high);

        // The start of the day, the middle, and the last milliseconds.
        for (quint32 start : {0u, MsPerDay / 2, MsPerDay - 5000}) {
            for (quint32 clock = start; clock < start + 5000; ++clock) {
                const int n = support::drawNumber(low, high, clock);
                if (n < low || n > high)
                    QFAIL(qPrintable(QStringLiteral("clock %1 drew %2").arg(clock).arg(n)));
            }
        }
    }

    void reversedRangeMeansTheSameNumbers()
    {
        for (quint32 clock = 0; clock < 2000; ++clock)
            QCOMPARE(support::drawNumber(48, 1, clock), support::drawNumber(1, 48, clock));
    }

    void sameClockSameNumber()
    {
        for (quint32 clock : {0u, 1u, 12345u, MsPerDay / 2, MsPerDay - 1}) {
            const int first = support::drawNumber(1, 1000000, clock);
            QCOMPARE(support::drawNumber(1, 1000000, clock), first);
        }
    }

    // The clock-less draw reseeds from the time of day. Bracket it by two
    // clock reads; when both fall in the same millisecond its result must be
    // the draw for that millisecond. A tick between the reads just retries.
    void drawUsesTimeOfDay()
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int before = QTime::currentTime().msecsSinceStartOfDay();
            const int n = support::drawNumber(1, 1000000);
            const int after = QTime::currentTime().msecsSinceStartOfDay();
            if (before == after) {
                QCOMPARE(n, support::drawNumber(1, 1000000, quint32(before)));
                return;
            }
        }
        QFAIL("the clock ticked during every one of 1000 draws");
    }

    void coversEveryNumberEvenly_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::newRow("from midnight") << 0u;
        QTest::newRow("from noon") << MsPerDay / 2;
        QTest::newRow("up to midnight") << MsPerDay - Draws;
    }

    // Every number of 1..48 comes up about equally often over consecutive
    // clock values, and so does every step between two successive draws. The
    // second count catches a draw that merely cycles with the clock (e.g.
    // clock % 48): that spreads the numbers perfectly but always steps by one.
    void coversEveryNumberEvenly()
    {
        QFETCH(quint32, start);

        std::array<int, Outcomes> numbers{};
        std::array<int, Outcomes> steps{};
        int previous = support::drawNumber(1, Outcomes, start - 1);
        for (quint32 clock = start; clock < start + Draws; ++clock) {
            const int n = support::drawNumber(1, Outcomes, clock);
            QVERIFY(n >= 1 && n <= Outcomes);
            ++numbers[n - 1];
            ++steps[(n - previous + Outcomes) % Outcomes];
            previous = n;
        }

        for (int i = 0; i < Outcomes; ++i) {
            QVERIFY2(qAbs(numbers[i] - Mean) <= Tolerance,
                     qPrintable(QStringLiteral("%1 drawn %2 times").arg(i + 1).arg(numbers[i])));
            QVERIFY2(qAbs(steps[i] - Mean) <= Tolerance,
                     qPrintable(QStringLiteral("step %1 seen %2 times").arg(i).arg(steps[i])));
        }
    }
};

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
