// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// Waiting for the event loop: until it has nothing left to do, or until the
// moment a timer's next tick falls due, for a test that checks that a timer
// no longer ticks.

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTimer>

// Lets the event loop handle all it has to hand, and all that this sets off
// in turn, until a pass finds nothing to do: the window system's events, what
// the windows queued on them, a repaint, a timer that has fallen due. Returns
// false if the loop never runs out of work within the deadline (something
// that queues itself again and again), which only a fault reaches.
[[nodiscard]] inline bool settleEventLoop(int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

// Lets the event loop run until a timer of the given interval, whose period
// began before this call, has had its next tick handled, had it still been
// running. The moment is marked by a precise timer of the same interval
// started now: it falls due no earlier than that tick, and the event loop
// hands out due timers in the order they fall due, however late it gets to
// them. A timer that ran late is due again one interval after its late tick
// at the latest, so the call may follow a tick. Returns false only if the
// mark does not come within the deadline, which only a fault reaches.
[[nodiscard]] inline bool runUntilNextTickDue(int intervalMs, int timeoutMs = 5000)
{
    QTimer mark;
    mark.setTimerType(Qt::PreciseTimer);
    mark.setSingleShot(true);
    QSignalSpy due(&mark, &QTimer::timeout);
    mark.start(intervalMs);
    return due.wait(intervalMs + timeoutMs);
}
