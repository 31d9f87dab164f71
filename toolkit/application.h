// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QApplication>
#include <QList>

#include <exception>
#include <functional>

class TForm;

// The application object: owns the windows, in the order they were created,
// with their global references; knows the main window (the first one created,
// whose closing ends the program); and shows every error that escapes in a
// message box. An error escaping one of the windows' handlers is caught where
// the handler returns (toolkit/handlers.h), and the event loop goes on; one
// that reaches the event loop itself came from Qt's or the toolkit's own
// handling of an event, which it may have left half done, so the program ends
// once the box is answered.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Creates a window from its definition and sets its global reference,
    // which destroyForms() sets back to null. The first window created
    // becomes the main window.
    template <class Form>
    void CreateForm(Form *&reference)
    {
        reference = new Form;
        m_references.append([&reference] { reference = nullptr; });
        adopt(reference);
    }

    // Shows the main window and runs the event loop until it is closed.
    int Run();

    // Ends the process at once, from inside a handler: no further event is
    // handled, no window receives a close event, and the exit code is 0.
    [[noreturn]] static void Halt();

    // The windows created, in their order; the first is the main window.
    const QList<TForm *> &forms() const { return m_forms; }

    // Destroys the windows, the last created first, without running any of
    // their handlers, sets their global references to null, and forgets them
    // and the main window: the next window created becomes the main window
    // again.
    void destroyForms();

    // Shows the error in a message box over the active window and returns once
    // the player has answered it.
    static void showError(const std::exception &error);
    static void showError();  // an error that is no std::exception

    // The exit code of the program ended by an error in Qt's or the toolkit's
    // own handling of an event.
    static constexpr int kBrokenExitCode = 70;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void adopt(TForm *form);
    QList<TForm *> m_forms;
    QList<std::function<void()>> m_references;  // each sets one global reference to null
};

// The single application object, as long as it exists.
extern TApplication *Application;
