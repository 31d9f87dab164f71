// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#include "toolkit/heldwindow.h"

#include "toolkit/placement.h"
#include "toolkit/windowsystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace toolkit {

HeldWindow::HeldWindow(QWidget *window, Placement &placement)
    : QObject(window)
    , m_window(window)
    , m_placement(placement)
{
    window->installEventFilter(this);
}

// Disabled, shown, and blocked by a modal window of the program.
bool HeldWindow::held() const
{
    const QWindow *handle = m_window->windowHandle();
    const QWindow *modal = QGuiApplication::modalWindow();
    const bool blocked = handle && modal && modal != handle;
    return !m_window->isEnabled() && m_window->isVisible() && blocked;
}

void HeldWindow::hold(bool on)
{
    if (on == m_holding)
        return;
    m_holding = on;
    m_placement.hold(on);
    QWindow *handle = m_window->windowHandle();
    if (!handle)
        return;
    // A window that takes no focus is not activated on a click: a click on
    // it would otherwise ask the window manager to make it the active window,
    // ahead of the modal window. Only an X window manager does so; on
    // Wayland the flag's change would have Qt ask the compositor afresh who
    // draws the window's decorations, and a tiling one takes Qt's away.
    if (onX11())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, on);
    // Nor is it to be moved or minimised meanwhile (the flag change above
    // has Qt write the hints afresh first).
    setMovableByWindowManager(handle, !on);
}

bool HeldWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
    case QEvent::Hide:
        hold(held());
        break;
    default:
        break;
    }
    return false;
}

} // namespace toolkit
