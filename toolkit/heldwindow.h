// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#pragma once

#include <QObject>

class QWidget;

namespace toolkit {

class Placement;

// Keeps a disabled window out of the window manager's hands while a modal
// window of the program blocks it. A click on it does not ask for it to be
// activated (the window manager hands the activation to the modal window
// instead), and the window manager is told it may not move or minimise it.
// Its placement holds it meanwhile: a move the window manager makes of it all
// the same (its title bar dragged, or another client's request) is undone, so
// that it stays where it stood when it was disabled, and so is minimising it
// (its minimise box, which minimises the modal window with it). Enabled
// again, the window is the window manager's as before.
class HeldWindow : public QObject {
    Q_OBJECT

public:
    HeldWindow(QWidget *window, Placement &placement);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold(bool on);
    bool held() const;

    QWidget *m_window;
    Placement &m_placement;
    bool m_holding = false;
};

} // namespace toolkit
