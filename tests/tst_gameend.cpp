// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The end of a game: the results when the time runs out, the abort by the
// stop picture or by closing the board, and games played one after another.

#include "testing.h"
#include "waits.h"

#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

#include <random>

namespace {

const QString Aborted = QStringLiteral("Игра была прервана пользователем!!!!");
const QString NoData = QStringLiteral("Остальных данных нет!!!!");
const QString NewGame = QStringLiteral("Новая игра продлится");

QString hitsLine(int hits)
{
    return QStringLiteral("Количество кликнутых кнопок: %1").arg(hits);
}

// The results area from top to bottom.
QStringList report()
{
    return {Form1->Label1->Caption(), Form1->Label5->Caption(), Form1->Label2->Caption(),
            Form1->Label6->Caption()};
}

// The user's regional setting for numbers, and the notice that it changed.
void useLocale(const char *name)
{
    qputenv("LC_ALL", name);
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &changed);
}

// The player clicks the target `hits` times and an empty button for each
// further click, by the mouse on the open board.
void play(int hits, int clicks)
{
    for (int i = 0; i < hits; ++i)
        QTest::mouseClick(Form2->Buttons()[targets().value(0, 1) - 1], Qt::LeftButton);
    for (int i = hits; i < clicks; ++i) {
        TButton *empty = Form2->Buttons()[targets().value(0, 1) % TForm2::ButtonCount];
        QTest::mouseClick(empty, Qt::LeftButton);
    }
}

enum class End { Timer, Picture, CloseBox };

void endGame(End how)
{
    switch (how) {
    case End::Timer:
        emit Form2->Timer1->timer();
        break;
    case End::Picture:
        QTest::mouseClick(Form2->Image1, Qt::LeftButton);
        break;
    case End::CloseBox:
        Form2->close();
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(End)

class TestGameEnd : public WindowSetTest {
    Q_OBJECT

private slots:
    void beforeTheFirstGame();
    void timedEnd_data();
    void timedEnd();
    void abort_data();
    void abort();
    void exactlyOneEndPerGame_data();
    void exactlyOneEndPerGame();
    void lateCloseAfterTheEnd_data();
    void lateCloseAfterTheEnd();
    void closeDuringTheCountdown_data();
    void closeDuringTheCountdown();
    void abortThenNewGame();
    void twoGamesInARow();
    void localeChangeBetweenGames();
    void twoHundredGames();

private:
    void prepare() override;

    // After either end: the start window back with the report, the board
    // hidden and blank, the game timer off.
    void checkBackAtStart();
};

void TestGameEnd::prepare()
{
    // The display timer's real ticks would only add noise to these tests.
    Form2->Timer2->setEnabled(false);
    useLocale("ru_RU.UTF-8");
    Form1->show();
}

void TestGameEnd::beforeTheFirstGame()
{
    // Before the first game the group box has its first caption.
    QCOMPARE(Form1->GroupBox1->title(), QStringLiteral("Игра продлится"));
}

void TestGameEnd::checkBackAtStart()
{
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form2->Timer1->Enabled());
    for (TButton *b : Form2->Buttons())
        QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
    QCOMPARE(Form1->GroupBox1->title(), NewGame);
}

// The worked examples, each with a comma and with a full stop as the user's
// decimal separator.
void TestGameEnd::timedEnd_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("expected");

    struct Example {
        const char *name;
        int minutes, seconds, hits, clicks;
        const char *average;  // with a comma
        const char *length;
    };
    const Example examples[] = {
        {"10 s, 17 of 20", 0, 10, 17, 20, "0,588", "10"},
        {"1 min 1 s, every click a hit", 1, 1, 40, 40, "1,525", "61"},
        {"5 s, 16 hits, a half goes up", 0, 5, 16, 18, "0,313", "5"},
        {"1 s, 16 hits, a half goes up", 0, 1, 16, 16, "0,063", "1"},
        {"1 s, 2 hits, the shortest", 0, 1, 2, 2, "0,500", "1"},
        {"95:59, 1 hit", 95, 59, 1, 1, "5759,000", "5759"},
        {"95:59, 3 hits, six digits", 95, 59, 3, 7, "1919,670", "5759"},
        {"95:59, 5 hits", 95, 59, 5, 5, "1151,800", "5759"},
        {"10 s, only misses", 0, 10, 0, 5, nullptr, nullptr},
        {"10 s, no click", 0, 10, 0, 0, nullptr, nullptr},
    };
    const struct {
        const char *locale;
        QChar separator;
    } locales[] = {{"ru_RU.UTF-8", u','}, {"en_US.UTF-8", u'.'}};

    for (const auto &locale : locales) {
        for (const Example &e : examples) {
            QStringList expected{hitsLine(e.hits)};
            if (e.hits) {
                expected << QStringLiteral("Количество ошибок: %1").arg(e.clicks - e.hits)
                         << QStringLiteral("Среднее время между нажатиями: %1 сек.")
                                .arg(QString::fromLatin1(e.average).replace(u',', locale.separator))
                         << QStringLiteral("Игра длилась: %1 сек.").arg(QLatin1String(e.length));
            } else {
                expected << QString() << NoData << QString();
            }
            QTest::addRow("%s, %s", e.name, locale.locale)
                << QByteArray(locale.locale) << e.minutes << e.seconds << e.hits << e.clicks
                << expected;
        }
    }
}

void TestGameEnd::timedEnd()
{
    QFETCH(QByteArray, locale);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(int, hits);
    QFETCH(int, clicks);
    QFETCH(QStringList, expected);

    useLocale(locale.constData());
    openBoard(minutes, seconds);
    play(hits, clicks);
    QCOMPARE(Form2->Hits, hits);
    QCOMPARE(Form2->Clicks, clicks);

    endGame(End::Timer);
    QCOMPARE(report(), expected);
    checkBackAtStart();
    QCOMPARE(Form2->Hits, hits);  // kept until the next game's "GO! "
    QCOMPARE(Form2->Clicks, clicks);
}

void TestGameEnd::abort_data()
{
    QTest::addColumn<End>("how");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("clicks");

    QTest::newRow("picture, right after opening") << End::Picture << 0 << 0;
    QTest::newRow("close box, right after opening") << End::CloseBox << 0 << 0;
    QTest::newRow("picture, 4 hits of 9") << End::Picture << 4 << 9;
    QTest::newRow("close box, 4 hits of 9") << End::CloseBox << 4 << 9;
}

// Either abort reports the hits so far and the interruption, nothing else,
// and leaves the board hidden, not destroyed, ready for the next game.
void TestGameEnd::abort()
{
    QFETCH(End, how);
    QFETCH(int, hits);
    QFETCH(int, clicks);

    QPointer<TForm2> board = Form2;
    openBoard(95, 59);
    play(hits, clicks);
    endGame(how);
    QCOMPARE(report(), (QStringList{hitsLine(hits), Aborted, QString(), QString()}));
    checkBackAtStart();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(board);
    QVERIFY(!Form2->testAttribute(Qt::WA_DeleteOnClose));

    openBoard(0, 10);
    QVERIFY(Form2->isVisible());
    QCOMPARE(targets().size(), 1);
}

void TestGameEnd::exactlyOneEndPerGame_data()
{
    QTest::addColumn<End>("how");
    QTest::addColumn<int>("timedEnds");
    QTest::newRow("the time runs out") << End::Timer << 1;
    QTest::newRow("aborted by the picture") << End::Picture << 0;
    QTest::newRow("aborted by the close box") << End::CloseBox << 0;
}

// With the real game timer, its interval cut short so that no test waits
// through a game: it fires once when the time runs out, and never after an
// abort. Once the game has ended the test lets the event loop run until the
// game timer, had it been left running, would have had its next tick.
void TestGameEnd::exactlyOneEndPerGame()
{
    QFETCH(End, how);
    QFETCH(int, timedEnds);

    QSignalSpy gameTimer(Form2->Timer1, &TTimer::timer);
    openBoard(0, 1);
    play(2, 3);
    constexpr int gameMs = 20;
    Form2->Timer1->setInterval(gameMs);  // starts the game timer afresh
    if (how == End::Timer)
        QTRY_VERIFY(Form1->isVisible());
    else
        endGame(how);
    const QStringList ended = report();
    QVERIFY(runUntilNextTickDue(gameMs));
    QCOMPARE(gameTimer.count(), timedEnds);
    QCOMPARE(report(), ended);
    QCOMPARE(report().at(1), how == End::Timer ? QStringLiteral("Количество ошибок: 1") : Aborted);
    checkBackAtStart();
}

void TestGameEnd::lateCloseAfterTheEnd_data()
{
    QTest::addColumn<End>("how");
    QTest::newRow("after the timed end") << End::Timer;
    QTest::newRow("after an abort by the picture") << End::Picture;
    QTest::newRow("after an abort by the close box") << End::CloseBox;
}

// A close request that reaches the board once the game is over ends nothing a
// second time: the report of the game stays as its one end wrote it.
void TestGameEnd::lateCloseAfterTheEnd()
{
    QFETCH(End, how);
    openBoard(0, 2);
    play(2, 2);
    endGame(how);
    const QStringList ended = report();
    QCOMPARE(ended.at(1), how == End::Timer ? QStringLiteral("Количество ошибок: 0") : Aborted);

    requestClose(Form2);
    QCOMPARE(report(), ended);
    checkBackAtStart();
    QVERIFY(Form1->isEnabled());
}

void TestGameEnd::closeDuringTheCountdown_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("before the first tick") << 0;
    QTest::newRow("after \" 2 \"") << 1;
    QTest::newRow("after \" 1 \"") << 2;
    QTest::newRow("after \"GO! \"") << 3;
}

// During the countdown the board is hidden and no game runs: a close request
// to it neither reports an abort nor brings the start window back, and the
// countdown opens the board on time with exactly one target.
void TestGameEnd::closeDuringTheCountdown()
{
    QFETCH(int, ticks);
    openBoard(0, 10);
    play(1, 1);
    endGame(End::Timer);
    const QStringList ended = report();

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // The countdown is ticked by hand: its real timer, held at once, cannot
    // add a tick while the close request is handled, however slow the machine.
    Form3->Timer1->setEnabled(false);
    for (int i = 0; i < ticks; ++i)
        emit Form3->Timer1->timer();
    requestClose(Form2);
    QCOMPARE(report(), ended);
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form3->isVisible());
    QVERIFY(!Form2->isVisible());

    for (int i = ticks; i < 4; ++i)
        emit Form3->Timer1->timer();
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form2->Timer1->Enabled());
    QCOMPARE(targets().size(), 1);
    QCOMPARE(report(), ended);
}

// After an abort the group box keeps its caption and the abort report stays
// while the next game is set up and played; the new game starts from zero
// with one target, and its end replaces the report.
void TestGameEnd::abortThenNewGame()
{
    openBoard(0, 10);
    play(3, 5);
    endGame(End::Picture);
    const QStringList aborted{hitsLine(3), Aborted, QString(), QString()};
    QCOMPARE(report(), aborted);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(Form1->GroupBox1->title(), NewGame);
        QCOMPARE(report(), aborted);
        emit Form3->Timer1->timer();
    }
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->Hits, 0);
    QCOMPARE(Form2->Clicks, 0);
    QCOMPARE(targets().size(), 1);
    play(2, 2);
    QCOMPARE(report(), aborted);

    endGame(End::Timer);
    QCOMPARE(report(), (QStringList{hitsLine(2), QStringLiteral("Количество ошибок: 0"),
                                    QStringLiteral("Среднее время между нажатиями: 5,000 сек."),
                                    QStringLiteral("Игра длилась: 10 сек.")}));
}

// The second report replaces all four lines of the first, the empty ones too.
void TestGameEnd::twoGamesInARow()
{
    openBoard(0, 10);
    play(17, 20);
    endGame(End::Timer);
    QCOMPARE(report().at(3), QStringLiteral("Игра длилась: 10 сек."));

    openBoard(0, 5);
    play(0, 2);
    endGame(End::Timer);
    QCOMPARE(report(), (QStringList{hitsLine(0), QString(), NoData, QString()}));

    openBoard(0, 10);
    play(17, 20);
    endGame(End::Timer);
    openBoard(0, 10);
    endGame(End::CloseBox);
    QCOMPARE(report(), (QStringList{hitsLine(0), Aborted, QString(), QString()}));
}

// The user changes the decimal symbol between two games: the next report
// uses the new one.
void TestGameEnd::localeChangeBetweenGames()
{
    useLocale("en_US.UTF-8");
    openBoard(0, 10);
    play(17, 20);
    endGame(End::Timer);
    QCOMPARE(report().at(2), QStringLiteral("Среднее время между нажатиями: 0.588 сек."));

    useLocale("de_DE.UTF-8");
    openBoard(0, 10);
    play(17, 20);
    endGame(End::Timer);
    QCOMPARE(report().at(2), QStringLiteral("Среднее время между нажатиями: 0,588 сек."));
}

// Game after game, driven through the handlers with the real draw: every
// opening shows exactly one target and zero counts, every click leaves
// exactly one, and every end leaves the board blank.
void TestGameEnd::twoHundredGames()
{
    std::mt19937 generator(4224);
    std::uniform_int_distribution<int> minutes(0, 95), seconds(1, 59), clicks(0, 12);
    for (int game = 0; game < 200; ++game) {
        openBoard(minutes(generator), seconds(generator));
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->Hits, 0);
        QCOMPARE(Form2->Clicks, 0);
        QCOMPARE(targets().size(), 1);
        const int total = clicks(generator);
        for (int c = 0; c < total; ++c) {
            const int n = std::uniform_int_distribution<int>(1, TForm2::ButtonCount)(generator);
            // Every other click goes to the target, the rest anywhere.
            TButton *b = Form2->Buttons()[(c % 2 ? n : targets().value(0)) - 1];
            b->click();
            QCOMPARE(targets().size(), 1);
        }
        QCOMPARE(Form2->Clicks, total);
        QVERIFY(Form2->Hits >= total / 2);
        endGame(static_cast<End>(game % 3));
        QCOMPARE(report().at(0), hitsLine(Form2->Hits));
        checkBackAtStart();
        if (QTest::currentTestFailed())
            return;
    }
}

ZUMBALO_TEST_MAIN(TestGameEnd)

#include "tst_gameend.moc"
