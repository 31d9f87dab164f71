// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The keyboard and the window manager as a player meets them: the real window
// set on the xcb platform in a virtual X server with a window manager
// (openbox, or the one ZUMBALO_WM names: xfwm4, mutter, kwin), driven by
// xdotool, which makes the X server generate the key and button events a real
// keyboard and mouse would. Every wait is for something the X server, the
// window manager or the program reports, with a timeout only a fault reaches.

#include "../testing.h"

#include "about/Unit4.h"
#include "shell/Unit1.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QProcess>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Runs a command to its end while this program's event loop keeps handling
// what the X server sends; returns its standard output, or a null string if
// it failed.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    // A short pause between looks, handling events, in a wait whose deadline
    // only a fault reaches.
    QDeadlineTimer deadline(kTimeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(5);
    if (process.state() != QProcess::NotRunning || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).append(u'\n');
}

bool xdotool(const QStringList &arguments)
{
    return !run(u"xdotool"_s, arguments).isNull();
}

// A window's id in hexadecimal, as xprop and xdotool take it.
QString idOf(const QWidget *window)
{
    return u"0x"_s + QString::number(window->winId(), 16);
}

// The window the window manager has made active (_NET_ACTIVE_WINDOW), as a
// client window id; 0 when none is.
WId activeWindow()
{
    const QString out = run(u"xprop"_s, {u"-root"_s, u"-notype"_s, u"_NET_ACTIVE_WINDOW"_s});
    const qsizetype hash = out.indexOf(u'#');
    if (hash < 0)
        return 0;
    bool ok = false;
    const WId id = out.mid(hash + 1).trimmed().section(u',', 0, 0).toULongLong(&ok, 16);
    return ok ? id : 0;
}

// The program's windows from bottom to top, as the window manager stacks them.
QList<WId> stacking()
{
    const QString out = run(u"xprop"_s, {u"-root"_s, u"-notype"_s, u"_NET_CLIENT_LIST_STACKING"_s});
    QList<WId> ids;
    const qsizetype hash = out.indexOf(u'#');
    if (hash < 0)
        return ids;
    for (const QString &part : out.mid(hash + 1).split(u',')) {
        bool ok = false;
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids << id;
    }
    return ids;
}

bool waitActive(const QWidget *window)
{
    QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
        if (activeWindow() == window->winId())
            return true;
        QTest::qWait(20);  // between looks; only a fault reaches the deadline
    }
    return false;
}

// Shows a window and waits until the window manager has mapped it and made
// it the active window.
void showActive(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, kTimeoutMs));
    QVERIFY2(waitActive(window), qPrintable(window->objectName() + u" never became active"_s));
}

QStringList moveTo(const QPoint &global)
{
    return {u"mousemove"_s, QString::number(global.x()), QString::number(global.y())};
}

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Counts the button releases the X server delivers to a window of this
// program, before Qt makes anything of them (a window blocked by a modal
// one gets no mouse events from Qt, but the X server still delivers them).
class ServerReleases : public QAbstractNativeEventFilter {
public:
    explicit ServerReleases(WId window)
        : m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ServerReleases() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    int count = 0;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *bytes = static_cast<const unsigned char *>(message);
        // An XI2 event (generic event 35) names its kind at byte 8
        // (XI_ButtonRelease is 5) and its event window at bytes 24..27.
        if ((bytes[0] & 0x7f) != 35 || (bytes[8] | (bytes[9] << 8)) != 5)
            return false;
        quint32 window = 0;
        std::memcpy(&window, bytes + 24, sizeof window);
        if (window == m_window)
            ++count;
        return false;
    }

private:
    WId m_window;
};

} // namespace

class TestXWindowManager : public WindowSetTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aboutHoldsTheStartWindow_data();
    void aboutHoldsTheStartWindow();
    void enterInTheMemoKeepsAboutOpen();
    void selectionComesBackAfterAbout();
    void f10SelectsTheMenuBar();

private:
    void prepare() override;
    void openAboutByMouse();
    bool windowManagerDone();

    QProcess m_windowManager;
    QString m_windowManagerName;
    // A small window of its own that the test has the window manager move
    // to learn that it has handled everything sent before.
    QWidget *m_probe = nullptr;
    int m_probeMoves = 0;
};

void TestXWindowManager::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    m_windowManagerName = qEnvironmentVariableIsSet("ZUMBALO_WM") ? qEnvironmentVariable("ZUMBALO_WM")
                                                                   : u"openbox"_s;
    const QMap<QString, QStringList> commands{
        {u"openbox"_s, {u"openbox"_s, u"--sm-disable"_s}},
        {u"xfwm4"_s, {u"xfwm4"_s, u"--replace"_s, u"--compositor=off"_s, u"--sm-client-disable"_s}},
        {u"mutter"_s, {u"mutter"_s, u"--x11"_s, u"--replace"_s, u"--sm-disable"_s}},
        {u"kwin"_s, {u"kwin_x11"_s, u"--replace"_s}},
    };
    QVERIFY2(commands.contains(m_windowManagerName), qPrintable(m_windowManagerName));
    QStringList command = commands.value(m_windowManagerName);

    // The probe stands in a corner, away from the game's windows, and never
    // takes the focus. It is on the screen before the window manager starts,
    // which takes it over as it starts: once it has framed the probe, it has
    // started and handles what comes.
    m_probe = new QWidget(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus);
    m_probe->setAttribute(Qt::WA_ShowWithoutActivating);
    m_probe->setWindowTitle(u"probe"_s);
    m_probe->setGeometry(20, 600, 40, 40);
    m_probe->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_probe, kTimeoutMs));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"LC_NUMERIC"_s);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start(command.takeFirst(), command);
    QVERIFY2(m_windowManager.waitForStarted(), qPrintable(m_windowManagerName));
    QDeadlineTimer deadline(kTimeoutMs);
    while (!run(u"xprop"_s, {u"-id"_s, idOf(m_probe), u"_NET_FRAME_EXTENTS"_s}).contains(u'=')) {
        QVERIFY2(!deadline.hasExpired(), "the window manager does not frame the windows");
        QVERIFY2(m_windowManager.state() == QProcess::Running, "the window manager ended");
        QTest::qWait(20);  // between looks; only a fault reaches the deadline
    }
}

void TestXWindowManager::cleanupTestCase()
{
    delete m_probe;
    m_windowManager.terminate();
    if (!m_windowManager.waitForFinished(5000))
        m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void TestXWindowManager::prepare()
{
    // The board's display timer has nothing to do with these tests.
    Form2->Timer2->setEnabled(false);
}

// The window manager handles what reaches it in order: once it has moved the
// probe as asked now, it has handled every click and key sent before, and
// set the properties they change. The program hears of the probe's move
// after all the window manager told it before, where it put the program's
// windows included.
bool TestXWindowManager::windowManagerDone()
{
    const int x = 20 + 10 * (++m_probeMoves % 2);
    if (!xdotool({u"windowmove"_s, u"--sync"_s, idOf(m_probe), QString::number(x), u"600"_s}))
        return false;
    QDeadlineTimer deadline(kTimeoutMs);
    while (m_probe->frameGeometry().x() != x && m_probe->geometry().x() != x && !deadline.hasExpired())
        QTest::qWait(5);  // between looks; only a fault reaches the deadline
    return !deadline.hasExpired();
}

// A click on the start window's menu item "Об игре". The window manager may
// tell where it has put a window it frames after it has made the window
// active: the click is placed once the program has heard all the window
// manager did (else it lands on the frame), and so are the clicks that follow
// on the About window.
void TestXWindowManager::openAboutByMouse()
{
    QVERIFY(windowManagerDone());
    const QPoint item = Form1->MainMenu1->mapToGlobal(
        Form1->MainMenu1->actionGeometry(Form1->N1).center());
    QVERIFY(xdotool(moveTo(item) << u"click"_s << u"1"_s));
    QVERIFY(QTest::qWaitForWindowExposed(Form4, kTimeoutMs));
    QVERIFY2(waitActive(Form4), "the About window never became active");
    QVERIFY(windowManagerDone());
}

void TestXWindowManager::aboutHoldsTheStartWindow_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("drag");
    QTest::newRow("click on Start") << u"Start"_s << false;
    QTest::newRow("click on the title bar") << u"title bar"_s << false;
    QTest::newRow("title bar dragged") << u"title bar"_s << true;
    // Moved by another client's request, which the window manager carries
    // out whatever the start window's hints say: the start window goes back.
    QTest::newRow("moved by a request") << u"move"_s << false;
    // As the minimise box asks it (whose place differs with each window
    // manager's theme): the window manager minimises the start window, and
    // the About window with it.
    QTest::newRow("minimised") << u"minimise"_s << false;
}

// While the About window is open, a click on the start window leaves the
// About window the active one and in front, and the start window stays where
// it is, also when its title bar is dragged; minimised, both come back.
void TestXWindowManager::aboutHoldsTheStartWindow()
{
    QFETCH(QString, where);
    QFETCH(bool, drag);
    showActive(Form1);
    openAboutByMouse();
    QVERIFY(!Form1->isEnabled());
    // The About window, larger than the start window, covers it where it
    // opens; the player moves it aside first.
    QVERIFY(xdotool({u"windowmove"_s, u"--sync"_s, idOf(Form4), u"820"_s, u"60"_s}));
    QVERIFY(windowManagerDone());
    QVERIFY2(waitActive(Form4), "the About window is no longer active");
    // The frame as the window manager tells it (Qt's own reckoning of it is
    // sometimes none on KWin, until the window is next moved).
    auto frameOf = [](const TForm *window) { return window->geometry().marginsAdded(window->frameMargins()); };
    const QRect frame = frameOf(Form1);
    const QPoint client = Form1->mapToGlobal(QPoint());

    // The title bar lies between the frame's top and the client area's.
    const QPoint target = where == u"Start"
                              ? centreOf(Form1->BitBtn1)
                              : QPoint(frame.left() + 60, (frame.top() + client.y()) / 2);
    QVERIFY2(!Form4->frameGeometry().contains(target), "the About window covers the place");
    ServerReleases releases(Form1->winId());
    QVERIFY(xdotool(moveTo(target)));
    if (where == u"minimise") {
        QVERIFY(xdotool({u"windowminimize"_s, idOf(Form1)}));
    } else if (where == u"move") {
        const QPoint to = frame.topLeft() + QPoint(100, 80);
        // Not waited for by xdotool: the window may be back before it looks.
        QVERIFY(xdotool({u"windowmove"_s, idOf(Form1), QString::number(to.x()), QString::number(to.y())}));
        // Heard by the program, which has asked to go back.
        QVERIFY(windowManagerDone());
    } else if (drag) {
        QVERIFY(xdotool({u"mousedown"_s, u"1"_s}));
        QVERIFY(xdotool({u"mousemove_relative"_s, u"--"_s, u"30"_s, u"20"_s}));
        QVERIFY(xdotool({u"mousemove_relative"_s, u"--"_s, u"70"_s, u"60"_s}));
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));
    } else {
        QVERIFY(xdotool({u"click"_s, u"1"_s}));
    }
    auto normal = [](QWidget *window) {
        return run(u"xprop"_s, {u"-id"_s, idOf(window), u"WM_STATE"_s}).contains(u"Normal"_s);
    };
    if (where == u"Start") {
        // The window manager hands the click on, to a window that takes no input.
        QTRY_VERIFY_WITH_TIMEOUT(releases.count > 0, kTimeoutMs);
    } else if (where == u"minimise") {
        QTRY_VERIFY_WITH_TIMEOUT(normal(Form1) && normal(Form4), kTimeoutMs);
    }
    QVERIFY(windowManagerDone());

    const WId active = activeWindow();
    QVERIFY2(active == Form4->winId(),
             qPrintable(u"active window %1, About %2, start window %3"_s.arg(active, 0, 16)
                            .arg(Form4->winId(), 0, 16).arg(Form1->winId(), 0, 16)));
    const QList<WId> order = stacking();
    QVERIFY2(order.indexOf(Form4->winId()) > order.indexOf(Form1->winId()),
             "the start window was raised above the About window");
    QCOMPARE(frameOf(Form1).topLeft(), frame.topLeft());
    QCOMPARE(Form1->mapToGlobal(QPoint()), client);
    QVERIFY(Form4->isVisible());
    QVERIFY(!Form3->isVisible());  // Start did nothing
    QVERIFY(normal(Form1));
    QVERIFY(normal(Form4));

    // OK still leads back to the start window. (Pressed from the keyboard:
    // after a click on the start window's title bar, xfwm4 keeps the next
    // click on the About window for itself.)
    QVERIFY(xdotool({u"key"_s, u"Tab"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form4->BitBtn1),
                              kTimeoutMs);
    QVERIFY(xdotool({u"key"_s, u"Return"_s}));
    QVERIFY2(waitActive(Form1), "the start window did not come back");
    QVERIFY(!Form4->isVisible());
    QVERIFY(Form1->isEnabled());
}

// The memo has the focus when the About window opens. Enter there stays in
// the read-only memo and the window stays open; Enter on OK closes it.
void TestXWindowManager::enterInTheMemoKeepsAboutOpen()
{
    showActive(Form1);
    openAboutByMouse();
    // The memo's text box, made as the window was shown.
    QVERIFY(Form4->Memo1->hasEditor());
    QWidget *memoText = Form4->Memo1->editor();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), memoText, kTimeoutMs);
    const QStringList text = Form4->Memo1->Lines();

    EventCounter releases(memoText, QEvent::KeyRelease);
    QVERIFY(xdotool({u"key"_s, u"Return"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(releases.count > 0, kTimeoutMs);
    QVERIFY(Form4->isVisible());
    QVERIFY(!Form1->isEnabled());
    QCOMPARE(Form4->Memo1->Lines(), text);

    QVERIFY(xdotool({u"key"_s, u"Tab"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form4->BitBtn1),
                              kTimeoutMs);
    QVERIFY(xdotool({u"key"_s, u"Return"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(!Form4->isVisible(), kTimeoutMs);
    QVERIFY(Form1->isEnabled());
    QVERIFY2(waitActive(Form1), "the start window did not come back");
}

// Tab into the seconds edit selects its text. After the About window has been
// opened and closed the selection is still there, so typing replaces it.
void TestXWindowManager::selectionComesBackAfterAbout()
{
    showActive(Form1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Edit1),
                              kTimeoutMs);
    QVERIFY(xdotool({u"key"_s, u"Tab"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Edit2),
                              kTimeoutMs);
    QCOMPARE(Form1->Edit2->selectedText(), u"10"_s);

    openAboutByMouse();
    QVERIFY(xdotool(moveTo(centreOf(Form4->BitBtn1)) << u"click"_s << u"1"_s));
    QVERIFY2(waitActive(Form1), "the start window did not come back");
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Edit2),
                              kTimeoutMs);
    QCOMPARE(Form1->Edit2->selectedText(), u"10"_s);

    QSignalSpy edited(Form1->Edit2, &QLineEdit::textEdited);
    QVERIFY(xdotool({u"type"_s, u"7"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(edited.count(), 1, kTimeoutMs);
    QCOMPARE(Form1->Edit2->text(), u"7"_s);
}

// F10 selects the menu bar of the active window, wherever the focus is; Enter
// then runs the highlighted item, the start window's "Об игре".
void TestXWindowManager::f10SelectsTheMenuBar()
{
    showActive(Form1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Edit1),
                              kTimeoutMs);
    QVERIFY(xdotool({u"key"_s, u"F10"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(Form1->MainMenu1),
                              kTimeoutMs);
    QCOMPARE(Form1->MainMenu1->activeAction(), Form1->N1);
    QVERIFY(xdotool({u"key"_s, u"Return"_s}));
    QVERIFY(QTest::qWaitForWindowExposed(Form4, kTimeoutMs));
    QVERIFY2(waitActive(Form4), "the About window never became active");
    QVERIFY(!Form1->isEnabled());
}

ZUMBALO_TEST_MAIN(TestXWindowManager)

#include "tst_xwm.moc"
