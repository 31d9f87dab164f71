// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The window toolkit's own rules, on small windows made for the test: where a
// window is placed and when, activation, focus, errors escaping a handler,
// timers and labels.

#include "testing.h"
#include "waits.h"

#include "about/Unit4.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "toolkit/appearance.h"
#include "toolkit/controls.h"
#include "toolkit/framedonehide.h"
#include "toolkit/pixelart.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QScopeGuard>

#include <memory>
#include <new>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A plain window of the given outer size with one button, built the way the
// game's windows are: properties first, then loaded().
class ProbeForm : public TForm {
public:
    explicit ProbeForm(TPosition position)
    {
        setObjectName("Probe");
        setCentralWidget(new QWidget(this));
        button = new QPushButton("Probe", centralWidget());
        button->setGeometry(10, 10, 75, 25);
        setPosition(position);
        setWidth(300);
        setHeight(200);
        loaded();
    }
    QPushButton *button;
};

// A window made as the program makes its own, through the application, with a
// global reference of its own.
class LateForm : public TForm {
public:
    LateForm()
    {
        setObjectName("Late");
        setCentralWidget(new QWidget(this));
        loaded();
    }
};
LateForm *Late = nullptr;

// A window with one button whose click handler the window binds by name, as
// a window definition does, before loaded(); the handler throws when told to.
class HandlerForm : public TForm {
    Q_OBJECT

public:
    HandlerForm()
    {
        setObjectName("Handlers");
        setCentralWidget(new QWidget(this));
        Button1 = new QPushButton("Probe", centralWidget());
        Button1->setObjectName("Button1");
        Button1->setGeometry(10, 10, 75, 25);
        setWidth(300);
        setHeight(200);
        QObject::connect(Button1, SIGNAL(clicked()), this, SLOT(Button1Click()));
        loaded();
    }
    QPushButton *Button1;
    int handled = 0;
    QString error;  // thrown by the next click, when not empty

public slots:
    void Button1Click()
    {
        ++handled;
        if (!error.isEmpty())
            throw EInvalidOperation(std::exchange(error, QString()).toStdString());
    }
};

// Closes the first modal message box that comes up, remembering its text.
class MessageBoxCloser : public QObject {
public:
    QString text;
    void arm()
    {
        QTimer::singleShot(0, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            } else {
                arm();
            }
        });
    }
};

// Every hide waits for the window's outstanding frame while this lives, as
// on native Wayland with Qt before 6.4.3; offscreen no hide waits otherwise.
struct HidesWaitForFrames {
    HidesWaitForFrames() { toolkit::setHidesWaitForFrames(true); }
    ~HidesWaitForFrames() { toolkit::setHidesWaitForFrames(false); }
};

// Holds back the update requests that reach a window, as a compositor that
// still owes the window a frame does, until release(). Made after the hide,
// it sees the requests before the window layer does.
class FrameOwed : public QObject {
public:
    explicit FrameOwed(QWidget *window)
        : m_handle(window->windowHandle())
    {
        m_handle->installEventFilter(this);
    }
    void release() { m_handle->removeEventFilter(this); }
    int held = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        ++held;
        return true;
    }

private:
    QWindow *m_handle;
};

} // namespace

class TestToolkit : public WindowSetTest {
    Q_OBJECT

private slots:
    void createdWindowsListedWithTheirReferences();
    void placementAtFirstShowingOnly_data();
    void placementAtFirstShowingOnly();
    void outerSizeIncludesFrame();
    void closeHidesAndKeepsNativeWindow();
    void shownNormalAfterHiddenInAnotherState_data();
    void shownNormalAfterHiddenInAnotherState();
    void noMaximiseBoxDoesNotStayMaximised();
    void hideWaitingForFrameCountsAsHidden();
    void showingAgainTakesBackWaitingHide();
    void hideWaitsForFrameWithinBound();
    void windowGoneWhileHideWaits();
    void activationComesOnlyFromAnotherForm();
    void focusRefusedToHiddenOrDisabledWindow();
    void errorInHandlerIsShownAndLoopGoesOn();
    void timerKeepsRunningWhileHidden();
    void timerTicksAfterItsInterval_data();
    void timerTicksAfterItsInterval();
    void timerIntervalChangeRestarts();
    void labelFitsItsCaption();
    void labelFitPutOffUntilShownEndsTheSame_data();
    void labelFitPutOffUntilShownEndsTheSame();
    void disabledGlyphIsGrey();
    void xpmPictureReadsAsQtDoes_data();
    void xpmPictureReadsAsQtDoes();
};

// A window created through the application joins its list after the others,
// the first staying the main window; destroying the windows sets every
// global reference back to null, the one of the window created last too.
void TestToolkit::createdWindowsListedWithTheirReferences()
{
    const QList<TForm *> before = Application->forms();
    QVERIFY(!before.isEmpty());
    Application->CreateForm(Late);
    QVERIFY(Late);
    QCOMPARE(Application->forms(), before + QList<TForm *>{Late});
    QCOMPARE(TForm::mainForm(), before.first());
    const QPointer<TForm> late = Late;
    Application->destroyForms();
    QVERIFY(!late);
    QVERIFY(!Late);
    QVERIFY(!Form1 && !Form2 && !Form3 && !Form4);
    QVERIFY(Application->forms().isEmpty());
    QVERIFY(!TForm::mainForm());
}

void TestToolkit::placementAtFirstShowingOnly_data()
{
    QTest::addColumn<TForm::TPosition>("rule");
    QTest::newRow("screen centre") << TForm::poScreenCenter;
    QTest::newRow("main window centre") << TForm::poMainFormCenter;
}

void TestToolkit::placementAtFirstShowingOnly()
{
    QFETCH(TForm::TPosition, rule);
    Form1->show();
    Form1->move(40, 30);
    ProbeForm form(rule);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect area = rule == TForm::poScreenCenter ? form.screen()->geometry() : Form1->frameGeometry();
    // Centred to the pixel; odd differences of size round either way.
    QVERIFY2((form.frameGeometry().center() - area.center()).manhattanLength() <= 1,
             qPrintable(QString("%1,%2").arg(form.frameGeometry().center().x()).arg(form.frameGeometry().center().y())));

    // Later showings leave the window where the player put it, and where the
    // main window has gone since does not matter.
    form.move(123, 77);
    const QPoint placed = form.pos();
    form.hide();
    Form1->move(200, 150);
    form.setWidth(420);
    form.show();
    QCOMPARE(form.pos(), placed);
}

void TestToolkit::outerSizeIncludesFrame()
{
    ProbeForm form(TForm::poDesigned);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().size(), QSize(300, 200));
    QCOMPARE(form.Width(), 300);
    form.setWidth(452);
    QCOMPARE(form.frameGeometry().width(), 452);
    QCOMPARE(form.Height(), 200);
}

// A close the player asks for runs the handler and hides the window; Qt
// does not take its native window away, so it comes back where it stood, and
// scripts still find it. A close request to a hidden window is refused.
void TestToolkit::closeHidesAndKeepsNativeWindow()
{
    Form1->show();
    ProbeForm form(TForm::poScreenCenter);
    int handled = 0;
    connect(&form, &TForm::closing, &form, [&handled](TCloseAction &) { ++handled; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.move(150, 120);
    const WId native = form.internalWinId();
    QVERIFY(native);

    requestClose(&form);
    QCOMPARE(handled, 1);
    QVERIFY(!form.isVisible());
    QVERIFY(form.windowHandle() && form.windowHandle()->handle());
    QCOMPARE(form.internalWinId(), native);

    requestClose(&form);
    QCOMPARE(handled, 1);
    QCOMPARE(form.internalWinId(), native);

    form.show();
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(150, 120));
    QVERIFY(Form1->isVisible());  // closing a window other than the main one ends nothing
}

void TestToolkit::shownNormalAfterHiddenInAnotherState_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("minimised") << Qt::WindowMinimized;
    QTest::newRow("maximised") << Qt::WindowMaximized;
}

// A window hidden while minimised or maximised (a game ends
// while the player has minimised the board) comes back normal, at the size
// and place it had before; neither the maximised size nor its place is
// taken for the player's.
void TestToolkit::shownNormalAfterHiddenInAnotherState()
{
    QFETCH(Qt::WindowState, state);
    ProbeForm form(TForm::poScreenCenter);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect normal = form.frameGeometry();
    // The window system's answer to the state comes to the native window.
    EventCounter told(form.windowHandle(), QEvent::WindowStateChange);
    form.setWindowState(state);
    QTRY_VERIFY(told.count > 0);
    form.hide();
    form.show();
    QCOMPARE(form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen),
             Qt::WindowStates());
    QCOMPARE(form.frameGeometry(), normal);
    QCOMPARE(form.Width(), 300);
    QCOMPARE(form.Height(), 200);
}

// The board has no maximise box; a window manager that maximises it anyway
// (from its own title bar or by a script's request) sees it go back at once
// to its size and place.
void TestToolkit::noMaximiseBoxDoesNotStayMaximised()
{
    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    const QRect normal = Form2->frameGeometry();
    Form2->windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTRY_COMPARE(Form2->windowState() & Qt::WindowMaximized, Qt::WindowStates());
    QTRY_COMPARE(Form2->frameGeometry(), normal);
}

// Where a hide waits for the window's outstanding frame, the window stays on
// the screen, painting nothing, until the frame has surely come; the program counts
// it hidden from the hide on: a close request runs no handler, it takes no
// focus, a second hide changes nothing. It comes back where it stood when it
// went, not where it stood when it was told to hide.
void TestToolkit::hideWaitingForFrameCountsAsHidden()
{
    const HidesWaitForFrames wait;
    Form1->show();
    ProbeForm form(TForm::poScreenCenter);
    int handled = 0;
    connect(&form, &TForm::closing, &form, [&handled](TCloseAction &) { ++handled; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    form.hide();
    FrameOwed owed(&form);
    QVERIFY(toolkit::hidePending(&form));
    QVERIFY(form.isVisible());
    QVERIFY(!form.updatesEnabled());
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form.focusWindow());
    requestClose(&form);
    QCOMPARE(handled, 0);
    form.hide();
    form.move(150, 120);
    QTRY_VERIFY(owed.held > 0);
    QVERIFY(form.isVisible());

    // The first request that reaches the window may be one Qt queued for the
    // "done" of an earlier frame, delivered after the window painted its
    // last: the window waits for the next one.
    owed.release();
    QEvent first(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(form.windowHandle(), &first);
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(!toolkit::hidePending(&form));
    QVERIFY(form.updatesEnabled());
    form.show();
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(150, 120));
}

// Shown again before its frame has come, the window stays, paints again and
// is not hidden by the frame when it comes; the next hide waits afresh.
void TestToolkit::showingAgainTakesBackWaitingHide()
{
    const HidesWaitForFrames wait;
    ProbeForm form(TForm::poDesigned);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    EventCounter hides(&form, QEvent::Hide);

    form.hide();
    form.show();
    QVERIFY(!toolkit::hidePending(&form));
    QVERIFY(form.updatesEnabled());
    EventCounter requests(form.windowHandle(), QEvent::UpdateRequest);
    form.windowHandle()->requestUpdate();
    QTRY_VERIFY(requests.count > 0);
    QVERIFY(form.isVisible());
    QCOMPARE(hides.count, 0);

    form.hide();
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(hides.count, 1);
}

// A compositor that sends the window no frame (one that does not show it)
// has it hide all the same once the bound has passed.
void TestToolkit::hideWaitsForFrameWithinBound()
{
    const HidesWaitForFrames wait;
    ProbeForm form(TForm::poDesigned);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.hide();
    FrameOwed never(&form);
    auto *bound = form.findChild<QTimer *>(u"hideFrameBound"_s);
    QVERIFY(bound && bound->isActive());
    QCOMPARE(bound->interval(), toolkit::kHideFrameBoundMs);
    QVERIFY(QMetaObject::invokeMethod(bound, "timeout"));
    QVERIFY(!form.isVisible());
    QVERIFY(!toolkit::hidePending(&form));
}

// A window destroyed while its hide waits leaves nothing behind that could
// hide it later, nor a wait that a new window at its address would take for
// its own (its hides would then never happen).
void TestToolkit::windowGoneWhileHideWaits()
{
    const HidesWaitForFrames wait;
    alignas(ProbeForm) unsigned char place[sizeof(ProbeForm)];
    auto *form = new (place) ProbeForm(TForm::poDesigned);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->hide();
    const QPointer<QTimer> bound = form->findChild<QTimer *>(u"hideFrameBound"_s);
    QVERIFY(bound);
    form->~ProbeForm();
    QVERIFY(bound.isNull());

    auto *next = new (place) ProbeForm(TForm::poDesigned);
    const auto destroy = qScopeGuard([next] { next->~ProbeForm(); });
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next));
    next->hide();
    QTRY_VERIFY(!next->isVisible());
}

void TestToolkit::activationComesOnlyFromAnotherForm()
{
    ProbeForm first(TForm::poDesigned);
    ProbeForm second(TForm::poDesigned);
    QSignalSpy firstActivated(&first, &TForm::activated);
    QSignalSpy secondActivated(&second, &TForm::activated);

    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&first, &activate);
    QCOMPARE(firstActivated.count(), 1);

    // The player goes to another application and comes back to the same window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&first, &deactivate);
    QCoreApplication::sendEvent(&first, &activate);
    QCOMPARE(firstActivated.count(), 1);

    // Focus passes between two windows of the program: each raises it.
    QCoreApplication::sendEvent(&second, &activate);
    QCoreApplication::sendEvent(&first, &activate);
    QCOMPARE(secondActivated.count(), 1);
    QCOMPARE(firstActivated.count(), 2);
}

void TestToolkit::focusRefusedToHiddenOrDisabledWindow()
{
    ProbeForm form(TForm::poDesigned);
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form.focusWindow());
    form.show();
    form.setEnabled(false);
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form.focusWindow());
    form.setEnabled(true);
    form.focusWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// An error escaping a handler is caught where the handler returns: it is
// shown, the event that called the handler is handled to its end (the button
// is let go), and the next event is handled as usual.
void TestToolkit::errorInHandlerIsShownAndLoopGoesOn()
{
    HandlerForm form;
    form.show();
    form.error = u"Cannot focus a disabled or invisible window"_s;
    MessageBoxCloser closer;
    closer.arm();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(closer.text, u"Cannot focus a disabled or invisible window"_s);
    QCOMPARE(form.handled, 1);
    QVERIFY(!form.Button1->isDown());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.handled, 2);
}

void TestToolkit::timerKeepsRunningWhileHidden()
{
    ProbeForm form(TForm::poDesigned);
    auto *timer = new TTimer(&form);
    timer->setInterval(10);
    QSignalSpy ticks(timer, &TTimer::timer);
    QVERIFY(!form.isVisible());
    QVERIFY(ticks.wait());
    // Switched off, it ticks no more, not even a tick already on its way.
    timer->setEnabled(false);
    const int seen = ticks.count();
    QVERIFY(runUntilNextTickDue(10));
    QCOMPARE(ticks.count(), seen);
}

void TestToolkit::timerTicksAfterItsInterval_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("changedAfter");  // ms after switching on; -1: not changed
    QTest::addColumn<int>("changedTo");
    QTest::newRow("the countdown's 1056 ms") << 1056 << -1 << 0;
    QTest::newRow("150 ms") << 150 << -1 << 0;
    QTest::newRow("changed halfway through a period") << 300 << 150 << 200;
}

// The first tick comes a whole interval after the timer is switched on, or
// after its interval is changed while it runs, never sooner, by the test's
// own clock: the timer keeps exact time (a coarse one may fire a twentieth of
// its interval early, and a countdown step would be short), and a change
// starts its period afresh (kept, the period would end 150 ms after the
// change).
void TestToolkit::timerTicksAfterItsInterval()
{
    QFETCH(int, interval);
    QFETCH(int, changedAfter);
    QFETCH(int, changedTo);

    TTimer timer;
    timer.setEnabled(false);
    timer.setInterval(interval);
    QSignalSpy ticks(&timer, &TTimer::timer);
    QElapsedTimer clock;
    // The change comes from a precise timer due before the first tick, so
    // before any tick, however late the event loop gets to both.
    QTimer change;
    change.setTimerType(Qt::PreciseTimer);
    change.setSingleShot(true);
    bool changed = false;
    connect(&change, &QTimer::timeout, &timer, [&] {
        clock.start();
        timer.setInterval(changedTo);
        changed = true;
    });
    const int expected = changedAfter < 0 ? interval : changedTo;

    clock.start();
    timer.setEnabled(true);
    if (changedAfter >= 0)
        change.start(changedAfter);
    QVERIFY(ticks.wait(expected + 5000));
    const qint64 elapsedNs = clock.nsecsElapsed();
    QCOMPARE(changed, changedAfter >= 0);
    QVERIFY2(elapsedNs >= qint64(expected) * 1000000,
             qPrintable(u"a tick %1 ms after the period began, of %2 ms"_s
                            .arg(double(elapsedNs) / 1e6).arg(expected)));
}

// Setting the interval of a running timer starts it; a timer switched off
// stays off, and runs with the longest game's interval once switched on.
void TestToolkit::timerIntervalChangeRestarts()
{
    TTimer timer;
    timer.setInterval(60000);
    QVERIFY(timer.remainingTime() > 59000);
    timer.setEnabled(false);
    timer.setInterval(5759000);
    QCOMPARE(timer.remainingTime(), -1);
    timer.setEnabled(true);
    QVERIFY(timer.remainingTime() > 5758000);
}

void TestToolkit::labelFitsItsCaption()
{
    TLabel label;
    label.setFont(toolkit::parseFont("MS Sans Serif, -11").font);
    label.setCaption(" 2 ");
    const int narrow = label.width();
    QCOMPARE(narrow, label.fontMetrics().horizontalAdvance(" 2 "));
    label.setCaption("Количество кликнутых кнопок: 17");
    QVERIFY(label.width() > narrow);
    label.setCaption("<b>x</b>");
    QCOMPARE(label.text(), QString("<b>x</b>"));  // shown as written, not as markup
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestToolkit::labelFitPutOffUntilShownEndsTheSame_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("countdown window") << "Form3";
    QTest::newRow("About window") << "Form4";
}

// The program creates its windows with fitting put off until a label is first
// shown. A second copy of a window made that way must, once shown, have every
// label where and as large as the window created at once has it, and a label
// that has been shown fits at once again, hidden or not.
void TestToolkit::labelFitPutOffUntilShownEndsTheSame()
{
    QFETCH(QString, window);
    struct Restore {
        ~Restore() { TLabel::setFitWhenFirstShown(false); }
    } restore;
    TLabel::setFitWhenFirstShown(true);
    std::unique_ptr<TForm> late;
    TForm *early = nullptr;
    if (window == u"Form3") {
        late = std::make_unique<TForm3>();
        early = Form3;
    } else {
        late = std::make_unique<TForm4>();
        early = Form4;
    }
    late->show();
    QVERIFY(QTest::qWaitForWindowExposed(late.get()));
    const QList<TLabel *> labels = late->findChildren<TLabel *>();
    QVERIFY(!labels.isEmpty());
    for (TLabel *label : labels) {
        const auto *twin = early->findChild<TLabel *>(label->objectName());
        QVERIFY(twin);
        QCOMPARE(label->Caption(), twin->Caption());
        QCOMPARE(label->geometry(), twin->geometry());
    }

    late->hide();
    TLabel *label = labels.first();
    label->setCaption(QStringLiteral("Количество кликнутых кнопок: 17"));
    QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->Caption()));
    QCOMPARE(label->height(), label->fontMetrics().height());
}

void TestToolkit::disabledGlyphIsGrey()
{
    TBitBtn button;
    button.setKind(TBitBtn::bkIgnore);
    const QImage normal = button.icon().pixmap(18, 18, QIcon::Normal).toImage();
    const QImage greyed = button.icon().pixmap(18, 18, QIcon::Disabled).toImage();
    QVERIFY(!normal.isNull());
    bool coloured = false;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            const QRgb g = greyed.pixel(x, y);
            if (qAlpha(g) > 0)
                QVERIFY(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g));
            const QRgb n = normal.pixel(x, y);
            coloured |= qAlpha(n) > 0 && qGreen(n) > qRed(n);
        }
    }
    QVERIFY(coloured);  // the walking figure is green
}

void TestToolkit::xpmPictureReadsAsQtDoes_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"zumbalo", "about", "glyph_ignore", "glyph_ok"})
        QTest::newRow(name) << QStringLiteral(":/%1.xpm").arg(QLatin1String(name));
}

// The windows' pictures are read without Qt's image reader (which loads every
// image-format plugin): pixel for pixel the picture Qt's reader makes.
void TestToolkit::xpmPictureReadsAsQtDoes()
{
    QFETCH(QString, path);
    const QImage own = toolkit::xpmPicture(path);
    const QImage qt(path, "XPM");
    QVERIFY(!qt.isNull());
    QCOMPARE(own.size(), qt.size());
    QCOMPARE(own.convertToFormat(QImage::Format_ARGB32), qt.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(toolkit::xpmPicture(u":/no-such-picture.xpm"_s).isNull());
}

ZUMBALO_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
