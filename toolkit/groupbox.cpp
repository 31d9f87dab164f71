// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#include "toolkit/groupbox.h"

#include <QPainter>

TGroupBox::TGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
}

// As the classic group box has it: the caption font's text height, halved
// and rounded down, less one.
int TGroupBox::frameTop() const
{
    return fontMetrics().height() / 2 - 1;
}

void TGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    painter.fillRect(rect(), window);

    // The etched frame: the light line first, the shadow one pixel up and left
    // over it, so that each edge shows a shadow line and a light line.
    const int top = frameTop();
    const int w = width();
    const int h = height();
    painter.setPen(QColor::fromRgb(HighlightColor));
    painter.drawRect(QRect(1, top + 1, w - 2, h - top - 2));
    painter.setPen(QColor::fromRgb(ShadowColor));
    painter.drawRect(QRect(0, top, w - 2, h - top - 2));

    // The caption on the frame line, over the window's colour behind its text
    // only: the line runs up to its first and from its last pixel.
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const QRect text(CaptionLeft, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(text, window);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}
