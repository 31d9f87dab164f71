// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QObject>
#include <QTimer>

// A repeating timer as the windows use it: Enabled and Interval (ms), one
// timer() signal per tick. It keeps exact time (a precise timer, which neither
// drifts nor rounds long intervals), and it runs whether its window is shown
// or not. Changing the interval of a running timer starts its period afresh.
class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)

public:
    explicit TTimer(QObject *parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_timer.interval(); }
    void setInterval(int ms);

    // Milliseconds until the next tick, or -1 when the timer is off.
    int remainingTime() const { return m_timer.remainingTime(); }

signals:
    void timer();

private:
    void update();

    QTimer m_timer;
    bool m_enabled = true;
};
