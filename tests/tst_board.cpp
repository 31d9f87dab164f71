// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The game board: its grid, the buttons' click handlers, the target and its
// draw, and the remaining-time display in the menu bar.

#include "testing.h"

#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "support/random.h"

#include <QMouseEvent>

#include <random>

namespace {

// The board as its definition lays it out (resources/TForm2.ui).
QJsonObject board()
{
    return definitionOf(QStringLiteral("Form2"));
}

TButton *button(int n)
{
    return Form2->Buttons()[n - 1];
}

QStringList captions()
{
    QStringList result;
    for (TButton *b : Form2->Buttons())
        result << b->text();
    return result;
}

// The board's draw replaced by a list of numbers, handed out in order.
struct ScriptedDraw {
    QList<int> numbers;
    int used = 0;

    void install()
    {
        Form2->DrawTarget = [this] { return numbers.value(used++, 1); };
    }
};

// Where a button's centre lies in its window's coordinates.
QPoint centreInWindow(QWidget *w)
{
    return w->mapTo(w->window(), w->rect().center());
}

} // namespace

class TestBoard : public WindowSetTest {
    Q_OBJECT

private slots:
    void asCreated();
    void gridLayout_data();
    void gridLayout();
    void stopPicture();
    void tabOrderFollowsNumbers();

    void eachButtonHasItsOwnHandler();
    void missChangesOnlyClicks();
    void hitMovesTheTarget();
    void drawMayPickTheButtonJustHit();
    void placeTargetDrawsFromTimeOfDay();
    void everyButtonDrawnAboutEquallyOften();
    void doubleClickCountsTwice_data();
    void doubleClickCountsTwice();
    void rapidClicksAllCounted();

    void remainingTimeCaption_data();
    void remainingTimeCaption();
    void countGoesBelowZeroWhileHidden();
    void openingResetsCountReturnFromElsewhereDoesNot();
    void menuItemDoesNothing();

private:
    void prepare() override;

    // Puts the board into a running game, its first target drawn by `draw`.
    void startGame(ScriptedDraw &draw, bool shown = true);

    bool m_displayTimerWasOn = false;
};

void TestBoard::prepare()
{
    // The display's ticks are given by hand here, so that no real tick falls
    // between a step and its check. Whether it ran as created is checked by
    // asCreated().
    m_displayTimerWasOn = Form2->Timer2->Enabled();
    Form2->Timer2->setEnabled(false);
}

void TestBoard::asCreated()
{
    // Hidden, no caption anywhere, nothing counted yet.
    QVERIFY(!Form2->isVisible());
    QCOMPARE(captions(), QStringList(TForm2::ButtonCount, QString()));
    QCOMPARE(Form2->Target, 0);
    QCOMPARE(Form2->Hits, 0);
    QCOMPARE(Form2->Clicks, 0);
    QVERIFY(!Form2->Timer1->Enabled());
    QCOMPARE(Form2->Timer1->Interval(), 1000);
    QVERIFY(m_displayTimerWasOn);
    QCOMPARE(Form2->Timer2->Interval(), 1000);
    // The menu item's text as defined, trailing space included, until the
    // first tick of the display timer rewrites it.
    QCOMPARE(Form2->SecondsLeft, 0.0);
    QCOMPARE(Form2->N2->text(), QStringLiteral("Осталось играть: "));
}

void TestBoard::startGame(ScriptedDraw &draw, bool shown)
{
    draw.install();
    Form2->PlaceTarget();
    if (shown) {
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
    }
}

void TestBoard::gridLayout_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QRect>("geometry");
    // The button number in each cell of the grid.
    const QJsonArray grid = board()[u"grid"].toArray();
    const QJsonArray columnX = board()[u"columns"].toArray();
    const QJsonArray rowY = board()[u"rows"].toArray();
    const QSize size = rectOf(board()[u"buttonSize"]).size();
    QCOMPARE(grid.size(), 8);
    for (int row = 0; row < 8; ++row) {
        const QJsonArray cells = grid[row].toArray();
        QCOMPARE(cells.size(), 6);
        for (int column = 0; column < 6; ++column) {
            const int n = cells[column].toInt();
            QTest::addRow("Button%d", n)
                << n << QRect(QPoint(columnX[column].toInt(), rowY[row].toInt()), size);
        }
    }
}

void TestBoard::gridLayout()
{
    QFETCH(int, number);
    QFETCH(QRect, geometry);
    TButton *b = Form2->findChild<TButton *>(QStringLiteral("Button%1").arg(number));
    QVERIFY(b);
    QCOMPARE(b, button(number));
    QCOMPARE(b->parentWidget(), Form2->centralWidget());
    QCOMPARE(b->geometry(), geometry);
}

void TestBoard::stopPicture()
{
    QCOMPARE(Form2->Image1->parentWidget(), Form2->centralWidget());
    QCOMPARE(Form2->Image1->geometry(), rectOf(board()[u"controls"].toObject()[u"Image1"]));
    QVERIFY(Form2->Image1->Stretch());
    QCOMPARE(Form2->Image1->cursor().shape(), Qt::WhatsThisCursor);
    QCOMPARE(Form2->Image1->pixmap().size(), QSize(334, 132));
}

// The Tab key goes by button number, not by the grid: Button6 (end of the
// first row) to Button7 (start of the second), Button14 (row 3) to Button15
// (row 2), and from the last button back to Button1.
void TestBoard::tabOrderFollowsNumbers()
{
    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    button(1)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(Form2->focusWidget(), button(1));
    for (int n = 2; n <= TForm2::ButtonCount + 1; ++n) {
        QTest::keyClick(Form2->focusWidget(), Qt::Key_Tab);
        const int expected = n <= TForm2::ButtonCount ? n : 1;
        QVERIFY2(Form2->focusWidget() == button(expected),
                 qPrintable(QStringLiteral("after Tab expected Button%1, focus on %2")
                                .arg(expected)
                                .arg(Form2->focusWidget() ? Form2->focusWidget()->objectName()
                                                          : QStringLiteral("nothing"))));
    }
}

// Each button's own handler reads that button's caption: with the target on
// button N, a click on button N is a hit. A handler bound to the wrong button,
// or not bound at all, turns this into a miss.
void TestBoard::eachButtonHasItsOwnHandler()
{
    ScriptedDraw draw;
    for (int n = 1; n <= TForm2::ButtonCount; ++n)
        draw.numbers << n;
    draw.numbers << 1;
    startGame(draw);
    for (int n = 1; n <= TForm2::ButtonCount; ++n) {
        QCOMPARE(targets(), QList<int>{n});
        QTest::mouseClick(button(n), Qt::LeftButton);
        QCOMPARE(Form2->Clicks, n);
        QVERIFY2(Form2->Hits == n, qPrintable(QStringLiteral("a click on Button%1 was no hit").arg(n)));
    }
}

void TestBoard::missChangesOnlyClicks()
{
    ScriptedDraw draw{{17}};
    startGame(draw);
    Form2->Hits = 3;
    Form2->Clicks = 5;
    const QStringList before = captions();
    for (int n : {1, 16, 18, TForm2::ButtonCount}) {
        QTest::mouseClick(button(n), Qt::LeftButton);
    }
    QCOMPARE(Form2->Clicks, 9);
    QCOMPARE(Form2->Hits, 3);
    QCOMPARE(captions(), before);
    QCOMPARE(Form2->Target, 17);
    QCOMPARE(draw.used, 1);  // no draw for a miss
}

void TestBoard::hitMovesTheTarget()
{
    ScriptedDraw draw{{17, 33, 2}};
    startGame(draw);
    QCOMPARE(targets(), QList<int>{17});

    QTest::mouseClick(button(17), Qt::LeftButton);
    QCOMPARE(Form2->Clicks, 1);
    QCOMPARE(Form2->Hits, 1);
    QCOMPARE(targets(), QList<int>{33});
    QCOMPARE(Form2->Target, 33);

    QTest::mouseClick(button(17), Qt::LeftButton);  // where the target was
    QCOMPARE(Form2->Clicks, 2);
    QCOMPARE(Form2->Hits, 1);
    QCOMPARE(targets(), QList<int>{33});

    QTest::mouseClick(button(33), Qt::LeftButton);
    QCOMPARE(Form2->Clicks, 3);
    QCOMPARE(Form2->Hits, 2);
    QCOMPARE(targets(), QList<int>{2});
    QCOMPARE(draw.used, 3);
}

void TestBoard::drawMayPickTheButtonJustHit()
{
    ScriptedDraw draw{{9, 9, 9, 40}};
    startGame(draw);
    for (int hit = 1; hit <= 3; ++hit) {
        QTest::mouseClick(button(9), Qt::LeftButton);
        QCOMPARE(Form2->Hits, hit);
        QCOMPARE(Form2->Clicks, hit);
    }
    QCOMPARE(targets(), QList<int>{40});
}

// PlaceTarget reseeds from the time of day before it draws: when two clock
// reads around it fall in the same millisecond, the target is the draw for
// that millisecond.
void TestBoard::placeTargetDrawsFromTimeOfDay()
{
    int bracketed = 0;
    for (int attempt = 0; attempt < 1000 && bracketed < 20; ++attempt) {
        for (TButton *b : Form2->Buttons())
            b->setText(QString());
        const int before = QTime::currentTime().msecsSinceStartOfDay();
        Form2->PlaceTarget();
        const int after = QTime::currentTime().msecsSinceStartOfDay();
        QVERIFY(Form2->Target >= 1 && Form2->Target <= TForm2::ButtonCount);
        QCOMPARE(targets(), QList<int>{Form2->Target});
        if (before == after) {
            ++bracketed;
            QCOMPARE(int(Form2->Target), support::drawNumber(1, TForm2::ButtonCount, quint32(before)));
        }
    }
    QVERIFY(bracketed > 0);
}

// A thousand hits per button with the draw reseeded from consecutive clock
// values, as a player's clicks a few milliseconds apart would give. Each
// count is binomial (n = 1000 per button, p = one over the buttons: mean
// 1000, standard deviation about 31 on 48 buttons); +-15% is
// almost five standard deviations, while a button that is never drawn, or the
// target landing on the wrong button, is far outside. Deterministic.
void TestBoard::everyButtonDrawnAboutEquallyOften()
{
    constexpr int Draws = 1000 * TForm2::ButtonCount;
    constexpr int Mean = Draws / TForm2::ButtonCount;
    constexpr int Tolerance = Mean * 15 / 100;

    quint32 clock = 9u * 3600 * 1000;  // from nine in the morning on
    int drawn = 0;
    Form2->DrawTarget = [&] { return drawn = support::drawNumber(1, TForm2::ButtonCount, clock++); };
    Form2->PlaceTarget();

    std::array<int, TForm2::ButtonCount> counts{};
    for (int i = 0; i < Draws; ++i) {
        TButton *b = button(drawn);
        if (b->text() != TargetCaption)
            QFAIL(qPrintable(QStringLiteral("draw %1 gave %2, but that button has no target")
                                 .arg(i).arg(drawn)));
        ++counts[drawn - 1];
        b->click();
    }
    QCOMPARE(Form2->Hits, Draws);
    QCOMPARE(targets().size(), 1);
    for (int n = 1; n <= TForm2::ButtonCount; ++n) {
        QVERIFY2(qAbs(counts[n - 1] - Mean) <= Tolerance,
                 qPrintable(QStringLiteral("Button%1 drawn %2 times").arg(n).arg(counts[n - 1])));
    }
}

// A double-click, two presses in quick succession as the window system
// delivers them, counts as two clicks.
void TestBoard::doubleClickCountsTwice_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("targetAfter");

    QTest::newRow("on an empty button") << 5 << QList<int>{12} << 0 << 12;
    QTest::newRow("on the target, which moves away") << 12 << QList<int>{12, 30} << 1 << 30;
    QTest::newRow("on the target, drawn again") << 12 << QList<int>{12, 12, 30} << 2 << 30;
}

void TestBoard::doubleClickCountsTwice()
{
    QFETCH(int, clicked);
    QFETCH(QList<int>, draws);
    QFETCH(int, hits);
    QFETCH(int, targetAfter);

    ScriptedDraw draw{draws};
    startGame(draw);
    EventCounter doubleClicks(button(clicked), QEvent::MouseButtonDblClick);
    QTest::mouseDClick(Form2->windowHandle(), Qt::LeftButton, {}, centreInWindow(button(clicked)));
    QCOMPARE(doubleClicks.count, 1);  // it really was a double-click
    QCOMPARE(Form2->Clicks, 2);
    QCOMPARE(Form2->Hits, hits);
    QCOMPARE(targets(), QList<int>{targetAfter});
}

// 1,000 clicks queued on the board's window at once and taken by the event
// loop as fast as it can: every one is counted, and the hits are exactly the
// clicks that landed on the target. Groups of four: the target, a miss, the
// same miss again, the new target.
void TestBoard::rapidClicksAllCounted()
{
    std::mt19937 generator(20240601);
    std::uniform_int_distribution<int> anyButton(1, TForm2::ButtonCount);
    ScriptedDraw draw;
    for (int i = 0; i < 600; ++i)
        draw.numbers << anyButton(generator);
    startGame(draw);

    QWindow *window = Form2->windowHandle();
    QVERIFY(window);
    auto post = [window](int n, QEvent::Type type, ulong timestamp) {
        const QPointF at = centreInWindow(button(n));
        auto *event = new QMouseEvent(type, at, window->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier);
        event->setTimestamp(timestamp);
        QCoreApplication::postEvent(window, event);
    };

    int target = draw.numbers.at(0);
    int nextDraw = 1;
    int expectedHits = 0;
    ulong timestamp = 1000000;
    for (int click = 0; click < 1000; ++click) {
        int n;
        if (click % 4 == 0 || click % 4 == 3) {
            n = target;
            ++expectedHits;
            target = draw.numbers.at(nextDraw++);
        } else {
            n = target % TForm2::ButtonCount + 1;  // a neighbour by number, never the target
        }
        post(n, QEvent::MouseButtonPress, timestamp++);
        post(n, QEvent::MouseButtonRelease, timestamp++);
    }
    QCoreApplication::sendPostedEvents();  // all of them, in order

    QCOMPARE(Form2->Clicks, 1000);
    QCOMPARE(Form2->Hits, expectedHits);
    QCOMPARE(expectedHits, 500);
    QCOMPARE(targets(), QList<int>{target});
}

void TestBoard::remainingTimeCaption_data()
{
    QTest::addColumn<long double>("gameSeconds");
    QTest::addColumn<QString>("atOpening");
    QTest::addColumn<QString>("afterOneTick");

    QTest::newRow("0:01") << 1.0L << QStringLiteral("Осталось играть: 1 c.")
                          << QStringLiteral("Осталось играть: 0 c.");
    QTest::newRow("0:10") << 10.0L << QStringLiteral("Осталось играть: 10 c.")
                          << QStringLiteral("Осталось играть: 9 c.");
    QTest::newRow("1:05, in seconds only") << 65.0L << QStringLiteral("Осталось играть: 65 c.")
                                           << QStringLiteral("Осталось играть: 64 c.");
    QTest::newRow("95:59") << 5759.0L << QStringLiteral("Осталось играть: 5759 c.")
                           << QStringLiteral("Осталось играть: 5758 c.");
}

void TestBoard::remainingTimeCaption()
{
    QFETCH(long double, gameSeconds);
    QFETCH(QString, atOpening);
    QFETCH(QString, afterOneTick);

    Form3->GameSeconds = gameSeconds;
    Form2->FormActivate();
    QCOMPARE(Form2->N2->text(), atOpening);
    QCOMPARE(Form2->SecondsLeft, double(gameSeconds));
    emit Form2->Timer2->timer();
    QCOMPARE(Form2->N2->text(), afterOneTick);
    // The unit's letter is the Latin c, not the Cyrillic с of the words.
    const QString text = Form2->N2->text();
    QCOMPARE(text.at(text.size() - 2), QChar(u'c'));
}

// The display goes on ticking while the board is hidden, below zero.
void TestBoard::countGoesBelowZeroWhileHidden()
{
    Form3->GameSeconds = 1;
    Form2->FormActivate();
    for (int tick = 0; tick < 3; ++tick)
        emit Form2->Timer2->timer();
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form2->SecondsLeft, -2.0);
    QCOMPARE(Form2->N2->text(), QStringLiteral("Осталось играть: -2 c."));
}

// The board opening after the countdown starts the display from the full
// length. A return to the game from another application re-activates the
// board but must not restart the count while the game timer runs on.
void TestBoard::openingResetsCountReturnFromElsewhereDoesNot()
{
    for (long double length : {10.0L, 65.0L}) {
        Form3->GameSeconds = length;
        Form3->show();
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        Form2->show();
        Form3->hide();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(Form2->SecondsLeft, double(length));

        emit Form2->Timer2->timer();
        emit Form2->Timer2->timer();
        QCOMPARE(Form2->SecondsLeft, double(length) - 2);

        // The player goes to another application and comes back: the window
        // system deactivates the board and activates it again.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(Form2, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(Form2, &activate);
        QCOMPARE(Form2->SecondsLeft, double(length) - 2);
        QCOMPARE(Form2->N2->text(),
                 QStringLiteral("Осталось играть: %1 c.").arg(int(length) - 2));

        Form2->hide();
    }
}

void TestBoard::menuItemDoesNothing()
{
    ScriptedDraw draw{{21}};
    startGame(draw);
    QVERIFY(!Form2->N2->menu());
    const QString caption = Form2->N2->text();
    Form2->N2->trigger();
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->N2->text(), caption);
    QCOMPARE(targets(), QList<int>{21});
    QCOMPARE(Form2->Clicks, 0);
}

ZUMBALO_TEST_MAIN(TestBoard)

#include "tst_board.moc"
