// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace toolkit {

// Keeps a disabled window out of the window manager's hands while a modal
// window of the program blocks it: a click on it does not ask for it to be
// activated (the window manager hands the activation to the modal window
// instead), a move the window manager makes of it (its title bar dragged)
// is undone, so that it stays where it stood when it was disabled, and so is
// minimising it (its minimise box, which minimises the modal window with it).
// Enabled again, the window is the window manager's as before.
class HeldWindow : public QObject {
    Q_OBJECT

public:
    explicit HeldWindow(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold(bool on);
    bool held() const;

    QWidget *m_window;
    QPoint m_clientPosition;  // where the window stood when it was disabled
    bool m_holding = false;
};

} // namespace toolkit
