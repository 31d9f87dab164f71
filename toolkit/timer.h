// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QObject>
#include <QTimer>

namespace toolkit {
class TickOrder;
}

// A repeating timer as the windows use it: Enabled and Interval (ms), one
// timer() signal per tick. It keeps exact time (a precise timer, which neither
// drifts nor rounds long intervals), and it runs whether its window is shown
// or not. Changing the interval of a running timer starts its period afresh.
//
// Its ticks keep their order with the player's input, as the window system
// stamped it (on X11): a tick comes after every input event made before it
// fell due, and before every one made after. A tick that falls due while the
// program is busy or stopped waits until the input made before it has been
// handled, and no longer: input that keeps coming after it does not hold it
// up. The tick of a timer whose window is hidden, which takes no input, and
// every tick elsewhere than on X11, comes when its time has come. A timer
// never has more than one tick waiting.
class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)

public:
    explicit TTimer(QObject *parent = nullptr);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_timer.interval(); }
    void setInterval(int ms);

    // Milliseconds until the next tick, or -1 when the timer is off.
    int remainingTime() const { return m_timer.remainingTime(); }

    // An input event the window system stamped at this time (QInputEvent's
    // timestamp) is about to be handled: every tick that fell due before it
    // comes first. TApplication calls it for each spontaneous input event.
    static void inputComing(quint64 stamp);

signals:
    void timer();

protected:
    bool event(QEvent *event) override;

private:
    friend class toolkit::TickOrder;
    void update();
    void timedOut();
    bool windowShown() const;

    QTimer m_timer;
    bool m_enabled = true;
    // When the next tick falls due, in milliseconds of the steady clock, as
    // the precise timer keeps it.
    double m_dueMs = 0;
    // The tick due at m_dueMs came already, before input made after it.
    bool m_early = false;
    // A tick fell due at m_waitingDueMs and waits for time mark m_waitMark to
    // come back, behind the input made before it.
    bool m_waiting = false;
    bool m_released = false;
    double m_waitingDueMs = 0;
    quint64 m_waitMark = 0;
};
