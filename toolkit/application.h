// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QApplication>
#include <QList>

#include <functional>

class TForm;

// The application object: owns the windows, in the order they were created,
// with their global references; knows the main window (the first one created,
// whose closing ends the program); and keeps the event loop going when a
// handler lets an error escape, after showing it in a message box.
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

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void adopt(TForm *form);
    QList<TForm *> m_forms;
    QList<std::function<void()>> m_references;  // each sets one global reference to null
};

// The single application object, as long as it exists.
extern TApplication *Application;
