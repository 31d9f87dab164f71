// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Mouse input as the X server delivers it: the real window set on the xcb
// platform in a virtual X server, driven by xdotool, which makes the server
// generate the presses and releases a real mouse would.

#include "../testing.h"
#include "../waits.h"

#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Runs xdotool while this program's event loop keeps handling what it sends.
bool xdotool(const QStringList &arguments, int timeoutMs = kTimeoutMs)
{
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted() || !finished.wait(timeoutMs))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList moveTo(QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())};
}

// Shows a window and waits until the X server maps it and Qt has painted it.
// No window manager runs here to move it afterwards.
void showOnScreen(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// The button presses and releases the X server delivers to this program,
// seen before Qt makes anything of them. Qt reads the X input extension
// (XI2); each press comes once from the master pointer, which Qt turns into
// mouse events, and once from the device that made it (for xdotool, the XTEST
// pointer), which Qt leaves alone for the mouse.
class ServerButtons : public QAbstractNativeEventFilter {
public:
    ServerButtons()
    {
        clock.start();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ServerButtons() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    QMap<int, int> pressesByDevice;
    // When the first press and the first release reached this program, on `clock`.
    qint64 firstPress = -1;
    qint64 firstRelease = -1;
    // Whether the pointer has moved since.
    bool moved = false;
    QElapsedTimer clock;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *bytes = static_cast<const unsigned char *>(message);
        // A generic event (35) of XI2 names its kind at byte 8 (XI_ButtonPress
        // is 4, XI_ButtonRelease 5, XI_Motion 6) and its device at byte 10.
        if ((bytes[0] & 0x7f) != 35)
            return false;
        const int kind = bytes[8] | (bytes[9] << 8);
        if (kind == 4) {
            ++pressesByDevice[bytes[10] | (bytes[11] << 8)];
            if (firstPress < 0)
                firstPress = clock.elapsed();
        } else if (kind == 5 && firstRelease < 0) {
            firstRelease = clock.elapsed();
        } else if (kind == 6) {
            moved = true;
        }
        return false;
    }

    QString text() const
    {
        QStringList parts;
        for (auto it = pressesByDevice.cbegin(); it != pressesByDevice.cend(); ++it)
            parts << QStringLiteral("device %1: %2").arg(it.key()).arg(it.value());
        return parts.join(u", ");
    }
};

} // namespace

class TestXInput : public WindowSetTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void fastClicksAllCount_data();
    void fastClicksAllCount();
    void heldArrowSteps();

private:
    void prepare() override;
};

void TestXInput::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestXInput::prepare()
{
    // The board's display timer has nothing to do with the clicks.
    Form2->Timer2->setEnabled(false);
}

void TestXInput::fastClicksAllCount_data()
{
    QTest::addColumn<QString>("delay");
    // xdotool releases each press 12 microseconds after it; between clicks
    // it waits --delay milliseconds.
    QTest::newRow("back to back") << u"0"_s;
    QTest::newRow("1 ms apart") << u"1"_s;
}

// Every click on a board button counts, however fast the clicks come: here
// 300 clicks on an empty button (ZUMBALO_CLICKS sets another number), the
// next press as soon as the last release. Every second press comes to the
// button as a double click, which a push button takes as a press.
//
// No window manager runs here. Under one that binds a click on a window to
// focusing it (openbox, by a button grab on the frame), the X server hands
// many of the master pointer's presses to the window manager when they come
// back to back: they never reach the program (the figures printed show it,
// see the README).
void TestXInput::fastClicksAllCount()
{
    QFETCH(QString, delay);
    const int clicks = qEnvironmentVariableIsSet("ZUMBALO_CLICKS")
                           ? qEnvironmentVariableIntValue("ZUMBALO_CLICKS") : 300;
    Form1->hide();
    showOnScreen(Form2);
    Form2->Clicks = 0;
    Form2->Hits = 0;
    TButton *button = Form2->Button17;
    QVERIFY(button->text().isEmpty());
    QVERIFY(xdotool(moveTo(button)));
    QTRY_VERIFY(button->underMouse());
    EventCounter presses(button, QEvent::MouseButtonPress);
    EventCounter doubleClicks(button, QEvent::MouseButtonDblClick);
    EventCounter releases(button, QEvent::MouseButtonRelease);
    ServerButtons server;
    // The clicks, then the pointer onto the next button: the X server reports
    // that move after every press and release it sends, so once the move has
    // reached the program and the program has handled all it was sent, every
    // click has come that will come, and a surplus one would show below.
    QVERIFY(xdotool(QStringList{"click", "--repeat", QString::number(clicks), "--delay", delay, "1"}
                    + moveTo(Form2->Button18)));
    QTRY_VERIFY_WITH_TIMEOUT(server.moved, kTimeoutMs);
    QVERIFY(settleEventLoop());
    qInfo("%d clicks: XI2 presses from the X server by %s; %d presses, %d double clicks and %d "
          "releases reached the button; %d counted",
          clicks, qPrintable(server.text()), presses.count, doubleClicks.count, releases.count,
          Form2->Clicks);
    QCOMPARE(releases.count, clicks);
    QCOMPARE(Form2->Clicks, clicks);
    QCOMPARE(Form2->Hits, 0);
}

// Holding an arrow: one step on the press, the next after the repeat delay,
// then steps at the repeat rate while it is held, and none on the release.
// Times are taken from the moment the X server's press reached the program,
// so a slow start of xdotool or a busy machine changes nothing; the checks
// are lower bounds, which a late timer cannot break.
void TestXInput::heldArrowSteps()
{
    showOnScreen(Form1);
    Form1->Up2->setPosition(10);
    QToolButton *up = arrowOf(Form1->Up2, u"Больше"_s);
    QVERIFY(up);
    QVERIFY(xdotool(moveTo(up)));
    QTRY_VERIFY(up->underMouse());

    ServerButtons server;
    QList<qint64> steps;  // when each step was asked for, on server.clock
    connect(Form1->Up2, &TUpDown::changing, this, [&](bool &) { steps << server.clock.elapsed(); });
    QVERIFY(xdotool({"mousedown", "1"}));
    // Held until two repeats have come.
    QTRY_VERIFY_WITH_TIMEOUT(steps.size() >= 3, 10000);
    QVERIFY(xdotool({"mouseup", "1"}));
    QTRY_VERIFY_WITH_TIMEOUT(server.firstRelease >= 0 && !up->isDown(), 10000);
    const int held = steps.size();
    qInfo("steps after the press came: %s ms; released after %lld ms",
          qPrintable([&] {
              QStringList t;
              for (qint64 at : steps)
                  t << QString::number(at - server.firstPress);
              return t.join(u", ");
          }()),
          server.firstRelease - server.firstPress);

    // The first step came with the press itself: a repeat would have come a
    // whole repeat delay after it.
    QVERIFY(server.firstPress >= 0);
    QVERIFY2(steps[0] - server.firstPress < TUpDown::repeatDelayMs(),
             qPrintable(QString::number(steps[0] - server.firstPress)));
    // No repeat before the delay, none faster than the rate.
    QVERIFY2(steps[1] - steps[0] >= TUpDown::repeatDelayMs() - 1,
             qPrintable(QString::number(steps[1] - steps[0])));
    for (int i = 2; i < held; ++i)
        QVERIFY2(steps[i] - steps[i - 1] >= TUpDown::repeatIntervalMs() - 1,
                 qPrintable(QString::number(steps[i] - steps[i - 1])));
    QCOMPARE(Form1->Up2->Position(), 10 + held);

    // The release added nothing, and nothing follows it: not by the time the
    // arrow, repeating at the repeat rate, would have stepped again.
    QVERIFY(runUntilNextTickDue(TUpDown::repeatIntervalMs()));
    QCOMPARE(steps.size(), held);
    QCOMPARE(Form1->Up2->Position(), 10 + held);
}

ZUMBALO_TEST_MAIN(TestXInput)

#include "tst_xinput.moc"
