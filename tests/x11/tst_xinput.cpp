// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Mouse input as the X server delivers it: the real window set on the xcb
// platform in a virtual X server, driven by xdotool, which makes the server
// generate the presses and releases a real mouse would.

#include "../testing.h"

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
bool xdotool(const QStringList &arguments, int timeoutMs = 20000)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return process.state() == QProcess::NotRunning && process.exitCode() == 0;
}

QStringList moveTo(QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())};
}

// Shows a window and waits until the X server maps it and Qt has painted it.
void showOnScreen(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A window manager may still place the window; wait until it stands still.
    QPoint last = window->mapToGlobal(QPoint());
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(25);
        const QPoint now = window->mapToGlobal(QPoint());
        if (now == last && i >= 4)
            break;
        last = now;
    }
}

// Counts the button presses the X server delivers to this program, before Qt
// makes anything of them, by input device. Qt reads the X input extension
// (XI2); each press comes once from the master pointer, which Qt turns into
// mouse events, and once from the device that made it (for xdotool, the XTEST
// pointer), which Qt leaves alone for the mouse.
class ServerPresses : public QAbstractNativeEventFilter {
public:
    ServerPresses() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ServerPresses() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    QMap<int, int> byDevice;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *bytes = static_cast<const unsigned char *>(message);
        // A generic event (35) of XI2 names its kind at byte 8 (XI_ButtonPress
        // is 4) and its device at byte 10.
        if ((bytes[0] & 0x7f) == 35 && (bytes[8] | (bytes[9] << 8)) == 4)
            ++byDevice[bytes[10] | (bytes[11] << 8)];
        return false;
    }

    QString text() const
    {
        QStringList parts;
        for (auto it = byDevice.cbegin(); it != byDevice.cend(); ++it)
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
    QTest::qWait(50);
    EventCounter presses(button, QEvent::MouseButtonPress);
    EventCounter doubleClicks(button, QEvent::MouseButtonDblClick);
    EventCounter releases(button, QEvent::MouseButtonRelease);
    ServerPresses server;
    QVERIFY(xdotool({"click", "--repeat", QString::number(clicks), "--delay", delay, "1"}));
    QTest::qWait(300);
    qInfo("%d clicks: XI2 presses from the X server by %s; %d presses, %d double clicks and %d "
          "releases reached the button; %d counted",
          clicks, qPrintable(server.text()), presses.count, doubleClicks.count, releases.count,
          Form2->Clicks);
    QCOMPARE(Form2->Clicks, clicks);
    QCOMPARE(Form2->Hits, 0);
}

// Holding an arrow: one step on the press, none more before the repeat delay,
// then steps at the repeat rate while it is held, and none on the release.
void TestXInput::heldArrowSteps()
{
    showOnScreen(Form1);
    Form1->Up2->setPosition(10);
    QToolButton *up = arrowOf(Form1->Up2, u"Больше"_s);
    QVERIFY(up);
    int changing = 0;
    connect(Form1->Up2, &TUpDown::changing, this, [&](bool &) { ++changing; });

    QVERIFY(xdotool(moveTo(up)));
    QTest::qWait(50);
    QElapsedTimer held;
    QVERIFY(xdotool({"mousedown", "1"}));
    held.start();
    QTRY_COMPARE_WITH_TIMEOUT(Form1->Up2->Position(), 11, 2000);
    QVERIFY2(held.elapsed() < TUpDown::repeatDelayMs() / 2, qPrintable(QString::number(held.elapsed())));
    QCOMPARE(changing, 1);
    while (held.elapsed() < TUpDown::repeatDelayMs() - 100)
        QTest::qWait(5);
    QCOMPARE(Form1->Up2->Position(), 11);  // no repeat before the delay

    QTest::qWait(TUpDown::repeatDelayMs());
    QVERIFY(xdotool({"mouseup", "1"}));
    const qint64 heldMs = held.elapsed();
    const int position = Form1->Up2->Position();
    // Repeats came at about the rate; the figures allow for a busy machine.
    const int expected = 1 + int((heldMs - TUpDown::repeatDelayMs()) / TUpDown::repeatIntervalMs()) + 1;
    qInfo("held %lld ms: %d steps (%d at the nominal delay and rate)", heldMs, position - 10, expected);
    QVERIFY2(position - 10 >= 3 && position - 10 <= expected + 1, qPrintable(QString::number(position)));
    QCOMPARE(changing, position - 10);

    // The release added nothing, and nothing follows it.
    QTest::qWait(3 * TUpDown::repeatIntervalMs() + 100);
    QCOMPARE(Form1->Up2->Position(), position);
    QCOMPARE(changing, position - 10);
}

ZUMBALO_TEST_MAIN(TestXInput)

#include "tst_xinput.moc"
