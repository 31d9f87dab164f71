// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/timer.h"

TTimer::TTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::timer);
    // Enabled starts out true, so the first period begins at construction.
    update();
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
    // An interval of 0 stops the ticks; a bare QTimer would fire continuously.
    if (m_enabled && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}
