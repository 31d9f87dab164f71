// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// What the window tests share: a main() that builds the real window set, as
// the program does, before the test object runs.

#include "shell/windowset.h"
#include "support/formats.h"
#include "toolkit/application.h"
#include "toolkit/updown.h"

#include <QToolButton>
#include <QtTest>

#include <initializer_list>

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

#define ZUMBALO_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char *argv[])                                                      \
    {                                                                                     \
        TApplication application(argc, argv);                                             \
        support::readDecimalSeparator();                                                  \
        support::installDecimalSeparatorWatcher(&application);                            \
        createWindows(application);                                                       \
        TestObject test;                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                        \
        return QTest::qExec(&test, argc, argv);                                           \
    }
