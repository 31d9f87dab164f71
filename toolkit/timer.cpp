// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/timer.h"

#include "toolkit/windowsystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The event that hands a waiting tick over once the input before it is in.
const QEvent::Type TickEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

namespace toolkit {

// Where the ticks of every timer meet the input. On X11 each tick that falls
// due sends a time mark (toolkit/windowsystem.h); the mark comes back behind
// every event the X server sent before it, so once it is back and Qt has
// handled what came before it, the input made before the tick has been
// handled, and the tick comes. An input event stamped after a tick fell due
// brings that tick first, so input that keeps coming cannot hold a tick up.
// The marks also tell how the X server's clock stands to the steady clock:
// a mark sent at s and back at b, stamped t by the server, says that the
// server's t came between s and b.
class TickOrder {
public:
    static TickOrder &the()
    {
        static TickOrder order;
        return order;
    }

    // Whether the X server's clock is known, so that ticks can wait.
    bool ordered() const { return m_marks && m_clockKnown; }

    void start()
    {
        if (m_started || !QCoreApplication::instance())
            return;
        m_started = true;
        m_marks = watchTimeMarks([this](quint32 stamp) { markBack(stamp); });
        if (!m_marks)
            return;
        // A mark that never comes back (an X server that stopped answering)
        // holds no tick up for longer than this: the bound only ends the wait.
        m_bound = new QTimer(QCoreApplication::instance());
        m_bound->setSingleShot(true);
        m_bound->setTimerType(Qt::PreciseTimer);
        m_bound->setInterval(kMarkAnswerBoundMs);
        QObject::connect(m_bound, &QTimer::timeout, [this] { releaseUpTo(m_sent); });
        sendMark();
        // The next application starts afresh (the tests make one after another).
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [this] {
            m_started = m_marks = m_clockKnown = false;
            m_readings = 0;
            m_sentAt.clear();
            m_sent = m_back = 0;
            m_bound = nullptr;
        });
    }

    // Sends a mark; returns its number, which comes back as m_back reaches
    // it, or 0 where none could be sent.
    quint64 sendMark()
    {
        const double at = nowMs();
        if (!sendTimeMark())
            return 0;
        m_sentAt.push_back(at);
        if (!m_bound->isActive())
            m_bound->start();
        return ++m_sent;
    }

    void running(TTimer *timer, bool on)
    {
        m_running.removeAll(timer);
        if (on)
            m_running.append(timer);
    }

    // The earliest time of the steady clock that the X server's time stamp
    // can stand for.
    double earliestSteadyOf(quint32 stamp) const
    {
        const qint64 server = m_lastServer + qint32(stamp - quint32(m_lastServer));
        return double(server) - m_high;
    }

    void inputComing(quint32 stamp)
    {
        if (!ordered())
            return;
        // Only what was surely made after a tick fell due comes after it.
        const double at = earliestSteadyOf(stamp);
        // The ticks due by then, earliest first; each may start or stop timers.
        for (;;) {
            TTimer *next = nullptr;
            double nextDue = 0;
            for (TTimer *timer : std::as_const(m_running)) {
                double due;
                if (timer->m_waiting)
                    due = timer->m_waitingDueMs;
                else if (!timer->m_early)
                    due = timer->m_dueMs;
                else
                    continue;
                if (due <= at && (!next || due < nextDue)) {
                    next = timer;
                    nextDue = due;
                }
            }
            if (!next)
                return;
            if (next->m_waiting)
                next->m_waiting = false;
            else
                next->m_early = true;
            emit next->timer();
        }
    }

private:
    static constexpr int kMarkAnswerBoundMs = 1000;
    static constexpr double kClockSpreadMs = 2;
    static constexpr int kClockReadings = 8;

    void markBack(quint32 stamp)
    {
        const double back = nowMs();
        if (m_sentAt.empty())
            return;
        const double sent = m_sentAt.front();
        m_sentAt.pop_front();
        ++m_back;
        // The server's time stamp counts whole milliseconds.
        const qint64 server = m_clockKnown ? m_lastServer + qint32(stamp - quint32(m_lastServer)) : qint64(stamp);
        const double low = double(server) - back;
        const double high = double(server) + 1 - sent;
        if (m_clockKnown && low <= m_high && high >= m_low) {
            m_low = std::max(m_low, low);
            m_high = std::min(m_high, high);
        } else {
            // The first reading, or a clock that moved: the new one stands.
            m_low = low;
            m_high = high;
        }
        m_lastServer = server;
        m_clockKnown = true;
        releaseUpTo(m_back);
        // The first marks go out while the program starts, and come back
        // only once its event loop runs: they leave the clock wide open. A
        // few more read it closely, on an X server that answers at once.
        if (m_high - m_low > kClockSpreadMs && m_readings < kClockReadings) {
            ++m_readings;
            sendMark();
        }
        if (m_sentAt.empty())
            m_bound->stop();
    }

    // The ticks that waited for marks up to this one are handed over behind
    // what Qt has read before the mark.
    void releaseUpTo(quint64 mark)
    {
        for (TTimer *timer : std::as_const(m_running)) {
            if (timer->m_waiting && !timer->m_released && timer->m_waitMark <= mark) {
                timer->m_released = true;
                QCoreApplication::postEvent(timer, new QEvent(TickEvent));
            }
        }
    }

    bool m_started = false;
    bool m_marks = false;
    bool m_clockKnown = false;
    int m_readings = 0;  // marks sent to read the clock more closely
    // The X server's clock less the steady clock lies between these (ms).
    double m_low = 0;
    double m_high = 0;
    qint64 m_lastServer = 0;  // the last mark's stamp, counted on past 32 bits
    std::deque<double> m_sentAt;  // when each mark still out was sent
    quint64 m_sent = 0;
    quint64 m_back = 0;
    QList<TTimer *> m_running;
    QTimer *m_bound = nullptr;
};

} // namespace toolkit

using toolkit::TickOrder;

TTimer::TTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::timedOut);
    update();
}

TTimer::~TTimer()
{
    TickOrder::the().running(this, false);
}

void TTimer::setEnabled(bool enabled)
{
    // Without this return, enabling a running timer again would restart its period.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void TTimer::setInterval(int ms)
{
    m_timer.setInterval(ms);
    update();
}

void TTimer::update()
{
    TickOrder &order = TickOrder::the();
    order.start();
    // Switched off or started afresh, no tick on its way comes.
    m_early = false;
    m_waiting = false;
    const bool on = m_enabled && m_timer.interval() > 0;
    if (on) {
        m_dueMs = nowMs() + m_timer.interval();
        m_timer.start();
    } else {
        m_timer.stop();
    }
    order.running(this, on);
}

void TTimer::timedOut()
{
    // The next tick falls due as the precise timer has it: one interval on,
    // or, where that has passed already, one interval from now.
    const double now = nowMs();
    const double due = m_dueMs;
    m_dueMs += m_timer.interval();
    if (m_dueMs < now)
        m_dueMs = now + m_timer.interval();
    if (m_early) {
        m_early = false;  // it came already, before input made after it
        return;
    }
    if (m_waiting)
        return;  // one tick waits already
    TickOrder &order = TickOrder::the();
    if (!order.ordered() || !windowShown()) {
        emit timer();
        return;
    }
    m_waitMark = order.sendMark();
    if (m_waitMark == 0) {
        emit timer();
        return;
    }
    m_waiting = true;
    m_released = false;
    m_waitingDueMs = due;
}

// A hidden window takes no input: the tick of its timer has no input to wait
// for. (Asking the X server for its time at every tick would wake the
// program thrice a second instead of once while it sits idle, the board's
// display timer ticking on behind the start window.)
bool TTimer::windowShown() const
{
    const QObject *owner = parent();
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    return !owner || static_cast<const QWidget *>(owner)->window()->isVisible();
}

bool TTimer::event(QEvent *event)
{
    if (event->type() != TickEvent)
        return QObject::event(event);
    if (m_waiting && m_released) {
        m_waiting = false;
        emit timer();
    }
    return true;
}

void TTimer::inputComing(quint64 stamp)
{
    TickOrder::the().inputComing(quint32(stamp));
}
