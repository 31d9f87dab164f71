// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// What the window tests share: a test object that starts every test function
// on a window set built afresh, by the program's own start-up, a main() for
// it, and the steps and checks several tests take.

#include "definitions.h"
#include "figures.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "shell/windowset.h"
#include "toolkit/application.h"
#include "toolkit/updown.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <initializer_list>

// The base of the window tests: before each test function (each row of a
// data-driven one) the windows are destroyed and created again, hidden, by
// the program's start-up, with their global references (Form1 ...) pointing
// at the new ones; every label is measured as it is made (LabelFit::AtOnce),
// so that a test reads a hidden window's labels at their sizes. No test sees
// what another one left behind. A test object that needs more before each
// function does it in prepare(); it must not declare an init() of its own.
//
// A _data() function runs before init(), on the windows of the test before
// or on none: its rows name windows and controls, and the test function looks
// them up.
class WindowSetTest : public QObject {
    Q_OBJECT

protected:
    // Runs after the window set is built, before each test function.
    virtual void prepare() {}

private slots:
    void init()
    {
        Application->destroyForms();
        // What the old windows handed to deleteLater() goes with them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startUp(*Application, LabelFit::AtOnce);
        prepare();
    }
};

// Records, in order, the windows given being shown, hidden, enabled and
// disabled ("show Form3", "hide Form1", ...), so that a test can check the
// order of a window switch.
class WindowSteps : public QObject {
public:
    explicit WindowSteps(std::initializer_list<QWidget *> windows)
    {
        for (QWidget *w : windows)
            w->installEventFilter(this);
    }
    QStringList steps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QString name = watched->objectName();
        switch (event->type()) {
        case QEvent::Show:
            steps << "show " + name;
            break;
        case QEvent::Hide:
            steps << "hide " + name;
            break;
        case QEvent::EnabledChange:
            steps << (static_cast<QWidget *>(watched)->isEnabled() ? "enable " : "disable ") + name;
            break;
        default:
            break;
        }
        return false;
    }
};

// The caption that marks the board's target.
inline const QString TargetCaption = QStringLiteral("Click!");

// Numbers (1..TForm2::ButtonCount) of the board's buttons that show the
// target caption.
inline QList<int> targets()
{
    QList<int> result;
    for (int n = 1; n <= TForm2::ButtonCount; ++n) {
        if (Form2->Buttons()[n - 1]->text() == TargetCaption)
            result << n;
    }
    return result;
}

// The window of the set with the given name ("Form1" ...), or null.
inline TForm *formNamed(const QString &name)
{
    for (TForm *form : Application->forms()) {
        if (form->objectName() == name)
            return form;
    }
    return nullptr;
}

// The idle phase: the start window shown and enabled, the other windows
// hidden, neither the countdown nor a game running.
inline void backToIdle()
{
    Form3->Timer1->setEnabled(false);
    Form2->Timer1->setEnabled(false);
    const QList<TForm *> &forms = Application->forms();
    for (qsizetype i = forms.size() - 1; i > 0; --i)
        forms[i]->hide();
    Form1->setEnabled(true);
    Form1->show();
    // Shown, it becomes the active window as soon as the window system says so.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

// Start pressed with the length set in the spinners, and the countdown's four
// ticks given by hand: the board is open and the game timer runs.
inline void openBoard(int minutes, int seconds)
{
    Form1->up1->setPosition(minutes);
    Form1->Up2->setPosition(seconds);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    for (int i = 0; i < 4; ++i)
        emit Form3->Timer1->timer();
}

// A close request as the window system delivers it (WM_DELETE_WINDOW on X),
// whether the window is shown or not: the window system may hand on a request
// the player made a moment earlier, or another client may send one.
inline void requestClose(QWidget *window)
{
    window->winId();  // the native window the request is addressed to
    window->windowHandle()->close();
    // The request is handled as it is made; what its handling posted is
    // delivered now, deferred deletes included: a window deleted on close
    // would be gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the events of one type that an object receives.
class EventCounter : public QObject {
public:
    EventCounter(QObject *target, QEvent::Type type)
        : m_type(type)
    {
        target->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// The arrow of a spinner that a screen reader reads by the given name
// ("Больше" or "Меньше"), or null.
inline QToolButton *arrowOf(TUpDown *updown, const QString &name)
{
    for (QToolButton *arrow : updown->findChildren<QToolButton *>()) {
        if (arrow->accessibleName() == name)
            return arrow;
    }
    return nullptr;
}

// Fails at once when a test object hides the window set's init() behind its
// own, which would leave its functions on the windows of the one before.
inline void requireWindowSetInit(const QObject &test)
{
    const QMetaObject *meta = test.metaObject();
    const int init = meta->indexOfMethod("init()");
    if (init < 0 || meta->method(init).enclosingMetaObject() != &WindowSetTest::staticMetaObject)
        qFatal("%s: a window test prepares its windows in prepare(), not in an init() of its own",
               meta->className());
}

// The application object, then the test object, which builds the windows
// by the program's start-up before each of its functions. Unlike the
// program, which gives Qt its name alone, the application is given the
// test's command line: it takes Qt's own options out, and the test library
// reads the rest.
#define ZUMBALO_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char *argv[])                                                      \
    {                                                                                     \
        TApplication application(argc, argv);                                             \
        TestObject test;                                                                  \
        requireWindowSetInit(test);                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                        \
        return QTest::qExec(&test, argc, argv);                                           \
    }
