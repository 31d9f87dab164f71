// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The countdown between Start and the board: its steps, the game length it
// fixes at "GO! ", and the board it opens.

#include "testing.h"

#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

namespace {

int targetCount()
{
    return int(targets().size());
}

// One tick of the countdown timer, through its binding.
void tick()
{
    emit Form3->Timer1->timer();
}

// Records, at the moment the countdown window goes, whether the board is
// already there.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QWidget *watched) { watched->installEventFilter(this); }
    int hides = 0;
    bool boardWasShown = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            ++hides;
            boardWasShown = Form2->isVisible();
        }
        return false;
    }
};

} // namespace

class TestCountdown : public WindowSetTest {
    Q_OBJECT

private slots:
    void asCreated();
    void stepsOfOneCountdown();
    void secondCountdownStartsAfresh();
    void gameLength_data();
    void gameLength();
    void lengthIsReadAtGoNotAtStart();
    void countersResetAfterEarlierGame_data();
    void countersResetAfterEarlierGame();
    void closedCountdownWindowRunsOn();
    void realCountdownOpensTheBoard();
    void underscoresShowInLime();

private:
    void prepare() override;
};

void TestCountdown::asCreated()
{
    // As created: state 0 showing " 3 ", no underscores, timer off.
    QCOMPARE(Form3->Label1->Tag, 0);
    QCOMPARE(Form3->Label1->Caption(), QStringLiteral(" 3 "));
    QCOMPARE(Form3->Label2->Caption(), QString());
    QVERIFY(!Form3->Timer1->Enabled());
    QCOMPARE(Form3->Timer1->Interval(), 1056);
    QCOMPARE(Form3->GameSeconds, 0.0L);
    QCOMPARE(Form1->GameTimeMs, 0);

    // The big digit's font as defined: 187 pixels, bold italic, blue.
    const QFont big = Form3->Label1->font();
    QCOMPARE(big.pixelSize(), 187);
    QVERIFY(big.bold());
    QVERIFY(big.italic());
    QCOMPARE(Form3->Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(Form3->Label2->palette().color(QPalette::WindowText), QColor(0x00FF00));
}

// The line shown with "GO! " is nine underscores the player can see: in a
// row of the label nine separate dashes of pure lime, each a few pixels long.
void TestCountdown::underscoresShowInLime()
{
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        emit Form3->Timer1->timer();
    QCOMPARE(Form3->Label2->Caption(), QStringLiteral("_________"));
    const QImage image = Form3->Label2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb lime = qRgb(0, 255, 0);
    int bestRuns = 0, bestLime = 0;
    for (int y = 0; y < image.height(); ++y) {
        int runs = 0, limePixels = 0, shortest = image.width();
        int length = 0;
        for (int x = 0; x <= image.width(); ++x) {
            const bool isLime = x < image.width() && image.pixel(x, y) == lime;
            if (isLime) {
                ++length;
                ++limePixels;
            } else if (length) {
                ++runs;
                shortest = qMin(shortest, length);
                length = 0;
            }
        }
        if (runs == 9 && shortest >= 3) {
            bestRuns = runs;
            bestLime = limePixels;
        }
    }
    QVERIFY2(bestRuns == 9, qPrintable(QStringLiteral("font %1: no row with nine lime dashes")
                                           .arg(QFontInfo(Form3->Label2->font()).family())));
    QVERIFY(bestLime >= 9 * 3);
}

void TestCountdown::prepare()
{
    // Idle: the start window shown with a 0:10 game set, everything else hidden.
    Form1->up1->setPosition(0);
    Form1->Up2->setPosition(10);
    Form1->show();
}

// Start, then the four ticks: what the countdown window and the board show
// after each of them.
void TestCountdown::stepsOfOneCountdown()
{
    HideWatcher countdownHidden(Form3);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form3->Timer1->Enabled());
    QCOMPARE(Form3->Width(), figures::CountdownWidthAtStart);
    QCOMPARE(Form3->Label1->Caption(), QStringLiteral(" 3 "));

    struct Step {
        int state;
        const char *digit;
        const char *line;
        int width;
        bool countdownShown;
        bool boardShown;
        bool countdownRuns;
        bool gameTimerRuns;
        int targets;
    };
    using namespace figures;
    const Step steps[] = {
        {1, " 2 ", "", CountdownWidthAtStart, true, false, true, false, 0},
        {2, " 1 ", "", CountdownWidthAtStart, true, false, true, false, 0},
        {3, "GO! ", "_________", CountdownWidthAtGo, true, false, true, false, 1},
        {0, " 3 ", "", CountdownWidthAfterGame, false, true, false, true, 1},
    };
    int number = 0;
    for (const Step &step : steps) {
        ++number;
        tick();
        const QByteArray where = "after tick " + QByteArray::number(number);
        QVERIFY2(Form3->Label1->Tag == step.state, where);
        QVERIFY2(Form3->Label1->Caption() == QLatin1String(step.digit), where);
        QVERIFY2(Form3->Label2->Caption() == QLatin1String(step.line), where);
        QVERIFY2(Form3->Width() == step.width, where);
        QVERIFY2(Form3->isVisible() == step.countdownShown, where);
        QVERIFY2(Form2->isVisible() == step.boardShown, where);
        QVERIFY2(Form3->Timer1->Enabled() == step.countdownRuns, where);
        QVERIFY2(Form2->Timer1->Enabled() == step.gameTimerRuns, where);
        QVERIFY2(targetCount() == step.targets, where);
        QVERIFY2(!Form1->isVisible(), where);
    }
    // The board came up before the countdown window went.
    QCOMPARE(countdownHidden.hides, 1);
    QVERIFY(countdownHidden.boardWasShown);
    QCOMPARE(Form2->Timer1->Interval(), 10000);
}

// After a game the next Start runs the same countdown from " 3 " again, at
// its starting width, without underscores.
void TestCountdown::secondCountdownStartsAfresh()
{
    for (int game = 1; game <= 2; ++game) {
        Form1->BitBtn1->click();
        QCOMPARE(Form3->Label1->Tag, 0);
        QCOMPARE(Form3->Label1->Caption(), QStringLiteral(" 3 "));
        QCOMPARE(Form3->Label2->Caption(), QString());
        QCOMPARE(Form3->Width(), figures::CountdownWidthAtStart);
        for (int i = 0; i < 4; ++i)
            tick();
        QVERIFY(Form2->isVisible());
        QCOMPARE(targetCount(), 1);
        Form2->Image1Click();  // the game ends
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form3->Width(), figures::CountdownWidthAfterGame);
    }
}

void TestCountdown::gameLength_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<qint32>("gameTimeMs");
    QTest::addColumn<long double>("gameSeconds");

    QTest::newRow("0:01, the shortest") << 0 << 1 << 1000 << 1.0L;
    QTest::newRow("0:10, the default") << 0 << 10 << 10000 << 10.0L;
    QTest::newRow("1:05") << 1 << 5 << 65000 << 65.0L;
    QTest::newRow("95:59, the longest") << 95 << 59 << 5759000 << 5759.0L;
}

void TestCountdown::gameLength()
{
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(qint32, gameTimeMs);
    QFETCH(long double, gameSeconds);

    Form1->up1->setPosition(minutes);
    Form1->Up2->setPosition(seconds);
    Form1->BitBtn1->click();
    for (int i = 0; i < 3; ++i)
        tick();
    QCOMPARE(Form3->Label1->Caption(), QStringLiteral("GO! "));
    QCOMPARE(Form1->GameTimeMs, gameTimeMs);
    QCOMPARE(Form3->GameSeconds, gameSeconds);
    QCOMPARE(Form2->Timer1->Interval(), gameTimeMs);
    QVERIFY(!Form2->Timer1->Enabled());

    tick();
    QVERIFY(Form2->Timer1->Enabled());
    QCOMPARE(Form2->Timer1->Interval(), gameTimeMs);
    // The board's display starts from the full length, in seconds only.
    Form2->FormActivate();
    QCOMPARE(Form2->N2->text(), QStringLiteral("Осталось играть: %1 c.").arg(gameTimeMs / 1000));
}

// The spinners are read at the "GO! " tick: a change made during the
// countdown, and a number typed into the seconds edit without touching the
// arrows, both count.
void TestCountdown::lengthIsReadAtGoNotAtStart()
{
    Form1->BitBtn1->click();
    tick();
    Form1->up1->setPosition(2);
    tick();
    Form1->Edit2->setText(QStringLiteral("30"));
    tick();
    QCOMPARE(Form1->GameTimeMs, 150000);
    QCOMPARE(Form3->GameSeconds, 150.0L);
}

void TestCountdown::countersResetAfterEarlierGame_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("after a timed end") << QStringLiteral("timer");
    QTest::newRow("after an abort") << QStringLiteral("abort");
}

// The next game starts from zero hits and clicks, with exactly one target,
// placed while the board is still hidden.
void TestCountdown::countersResetAfterEarlierGame()
{
    QFETCH(QString, end);

    Form1->BitBtn1->click();
    for (int i = 0; i < 4; ++i)
        tick();
    for (int click = 0; click < 6; ++click) {
        for (TButton *b : Form2->Buttons()) {
            if (b->text() == TargetCaption) {
                b->click();
                break;
            }
        }
    }
    // Two misses, on buttons that do not carry the target.
    int misses = 0;
    for (TButton *b : Form2->Buttons()) {
        if (misses < 2 && b->text().isEmpty()) {
            b->click();
            ++misses;
        }
    }
    QCOMPARE(Form2->Hits, 6);
    QCOMPARE(Form2->Clicks, 8);
    if (end == u"timer")
        emit Form2->Timer1->timer();
    else
        Form2->close();
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form2->Hits, 6);  // kept until the next "GO! "

    Form1->BitBtn1->click();
    for (int i = 0; i < 2; ++i)
        tick();
    QCOMPARE(Form2->Hits, 6);
    QCOMPARE(targetCount(), 0);
    tick();
    QCOMPARE(Form2->Hits, 0);
    QCOMPARE(Form2->Clicks, 0);
    QCOMPARE(targetCount(), 1);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form2->Buttons()[Form2->Target - 1]->text(), TargetCaption);
}

// The countdown window has no close handler: if the system closes it, it is
// only hidden, its timer goes on, and the board opens on the fourth tick.
void TestCountdown::closedCountdownWindowRunsOn()
{
    Form1->BitBtn1->click();
    tick();
    requestClose(Form3);
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form3->Timer1->Enabled());
    for (int i = 0; i < 3; ++i)
        tick();
    QVERIFY(Form2->isVisible());
    QCOMPARE(targetCount(), 1);
    QCOMPARE(Form3->Label1->Tag, 0);
}

// Once with the real timers, the countdown's steps cut short so that the test
// waits through no countdown: Start, and the board opens by itself with one
// target and the full length of the game in its menu bar.
void TestCountdown::realCountdownOpensTheBoard()
{
    // The display's own ticks are held back so that the opening's reset can be
    // seen exactly.
    Form2->Timer2->setEnabled(false);
    Form2->SecondsLeft = -100;
    Form3->Timer1->setInterval(10);
    Form1->Up2->setPosition(7);
    Form1->BitBtn1->click();
    QTRY_VERIFY_WITH_TIMEOUT(Form2->isVisible(), 10000);
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form3->Timer1->Enabled());
    QVERIFY(Form2->Timer1->Enabled());
    QCOMPARE(Form2->Timer1->Interval(), 7000);
    QCOMPARE(targetCount(), 1);
    QTRY_COMPARE(Form2->SecondsLeft, 7.0);  // once the board has become active
    QCOMPARE(Form2->N2->text(), QStringLiteral("Осталось играть: 7 c."));
    Form2->Image1Click();
}

ZUMBALO_TEST_MAIN(TestCountdown)

#include "tst_countdown.moc"
