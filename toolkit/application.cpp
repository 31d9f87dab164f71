// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/application.h"

#include "toolkit/accessible.h"
#include "toolkit/appearance.h"
#include "toolkit/disabledlook.h"
#include "toolkit/form.h"
#include "toolkit/pixelart.h"
#include "toolkit/windowsystem.h"

#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

TApplication *Application = nullptr;

namespace {
TForm *theMainForm = nullptr;
} // namespace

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
    // The window manager sets or changes the frame of one of the windows, or
    // its state: the window reads its frame once Qt has taken the change in.
    // A frame taken away (as a hidden window's, by some) is not a new one:
    // the window keeps the frame it was last told.
    toolkit::watchFrameExtents([this](WId native, toolkit::WindowNews news) {
        for (TForm *form : std::as_const(m_forms)) {
            if (news == toolkit::WindowNews::ManagerChanged) {
                QMetaObject::invokeMethod(form, &TForm::windowManagerChanged, Qt::QueuedConnection);
                continue;
            }
            if (form->internalWinId() != native)
                continue;
            if (news == toolkit::WindowNews::Released) {
                form->releasedByWindowManager();  // now: Qt has not taken in the new place yet
            } else if (news == toolkit::WindowNews::FrameSet) {
                const bool hidden = !form->isVisible();
                QMetaObject::invokeMethod(
                    form, [form, hidden] { form->frameChangedByWindowSystem(hidden); }, Qt::QueuedConnection);
            } else if (news == toolkit::WindowNews::StateChanged) {
                QMetaObject::invokeMethod(form, &TForm::stateChangedByWindowSystem, Qt::QueuedConnection);
            }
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
    theMainForm = nullptr;
}

void TApplication::adopt(TForm *form)
{
    if (!theMainForm)
        theMainForm = form;
    m_forms.append(form);
}

TForm *TApplication::mainForm()
{
    return theMainForm;
}

int TApplication::Run()
{
    // The main window is shown at once, or, where it has asked the window
    // manager for its frame, as soon as the answer is in (its first showing
    // is then sized and centred with its own frame), or the wait for it is
    // over.
    if (TForm *main = theMainForm) {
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

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        QMessageBox::critical(activeWindow(), applicationName(), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), applicationName(), tr("Unknown error"));
    }
    return false;
}
