// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/application.h"

#include "toolkit/accessible.h"
#include "toolkit/appearance.h"
#include "toolkit/disabledlook.h"
#include "toolkit/form.h"
#include "toolkit/pixelart.h"
#include "toolkit/timer.h"
#include "toolkit/windowsystem.h"

#include <QIcon>
#include <QInputEvent>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Application = this;
    // Windows are hidden and shown again all the time; only closing the main
    // window ends the program.
    setQuitOnLastWindowClosed(false);
    // A disabled window keeps its look (toolkit/disabledlook.h).
    setStyle(new toolkit::KeepLookStyle);
    setWindowIcon(toolkit::pixelArtIcon(QStringLiteral(":/zumbalo.xpm")));
    toolkit::installFontSubstitutes();
    toolkit::installAccessibility();
    // The window manager's news of a window reach that window; a window
    // manager that started is news for every window.
    toolkit::watchFrameExtents([this](WId native, toolkit::WindowNews news) {
        for (TForm *form : std::as_const(m_forms)) {
            if (news == toolkit::WindowNews::ManagerChanged || form->internalWinId() == native)
                form->toldByWindowManager(news);
        }
    });
}

TApplication::~TApplication()
{
    destroyForms();
    Application = nullptr;
}

void TApplication::destroyForms()
{
    // The windows go with their controls; no handler of the program runs now.
    const QList<TForm *> forms = std::exchange(m_forms, {});
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        forms[i]->blockSignals(true);
        delete forms[i];
    }
    TForm::setMainForm(nullptr);
    for (const auto &forget : std::exchange(m_references, {}))
        forget();
}

void TApplication::adopt(TForm *form)
{
    m_forms.append(form);
    if (TForm::mainForm())
        return;
    TForm::setMainForm(form);
    // The other windows' native windows are made once the main window is on
    // the screen, after the event that put it there, so that making them
    // does not hold up the first window the player sees.
    connect(form, &TForm::firstOnScreen, this, [this] {
        for (TForm *each : std::as_const(m_forms))
            each->prepareNativeWindow();
    }, Qt::QueuedConnection);
}

int TApplication::Run()
{
    // The main window is shown at once, or, where it has asked the window
    // manager for its frame, as soon as the answer is in (its first showing
    // is then sized and centred with its own frame), or the wait for it is
    // over.
    if (TForm *main = TForm::mainForm()) {
        if (main->frameAwaited())
            connect(main, &TForm::frameKnown, main, [main] { main->show(); }, Qt::SingleShotConnection);
        else
            main->show();
    }
    return exec();
}

void TApplication::Halt()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

void TApplication::showError(const std::exception &error)
{
    QMessageBox::critical(activeWindow(), applicationName(), QString::fromLocal8Bit(error.what()));
}

void TApplication::showError()
{
    QMessageBox::critical(activeWindow(), applicationName(), tr("Unknown error"));
}

// Errors of the windows' handlers never come here: the guard around each
// handler has caught them. What comes here was thrown inside Qt's or the
// toolkit's own handling of the event, which Qt does not undo: its objects
// may be half changed (an edit holding a text it never finished laying out),
// and going on would only crash later. The error is shown, and once the
// player has read it the program ends at once.
bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        // The player's input as the window system hands it to a window: the
        // timers' ticks that fell due before it was made come first.
        if (event->spontaneous() && receiver->isWindowType()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
                TTimer::inputComing(static_cast<QInputEvent *>(event)->timestamp());
                break;
            default:
                break;
            }
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(error);
    } catch (...) {
        showError();
    }
    std::fflush(nullptr);
    std::_Exit(kBrokenExitCode);
}
