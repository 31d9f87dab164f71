// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/label.h"

#include <QEvent>

namespace {
bool fitWhenFirstShown = false;
} // namespace

void TLabel::setFitWhenFirstShown(bool on)
{
    fitWhenFirstShown = on;
}

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitToCaption();
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToCaption();
}

void TLabel::fitToCaption()
{
    if (!m_autoSize)
        return;
    // Measuring the caption loads its font, the dearest step of creating a
    // window; a label no one has seen yet can wait for its first show.
    if (fitWhenFirstShown && !m_shown) {
        m_fitPending = true;
        return;
    }
    m_fitPending = false;
    const QFontMetrics metrics(font());
    // Leading and trailing spaces belong to the caption and take their room.
    const int width = metrics.horizontalAdvance(text());
    resize(qMax(width, 0), metrics.height());
}

void TLabel::showEvent(QShowEvent *event)
{
    // The label is shown before its window reaches the screen.
    m_shown = true;
    if (m_fitPending)
        fitToCaption();
    QLabel::showEvent(event);
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitToCaption();
    QLabel::changeEvent(event);
}
