// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/image.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

// Shows a picture from a path, decoded when first needed and kept until setPicture names another.
// Painting goes through pixmap(), and a left press followed by a release inside the widget emits
// clicked.
TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QString &path)
{
    m_path = path;
    m_pixmap = QPixmap();
    m_decoded = false;
    update();
}

const QPixmap &TImage::pixmap() const
{
    // A separate flag, not a null pixmap, marks the attempt, so a file that fails to load is not
    // read again at every paint.
    if (!m_decoded) {
        m_pixmap = QPixmap(m_path);
        m_decoded = true;
    }
    return m_pixmap;
}

bool TImage::isClickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TImage::clicked));
}

void TImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    const QPixmap &picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch)
        painter.drawPixmap(rect(), picture);
    else
        painter.drawPixmap(0, 0, picture);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot that runs its own event loop finds no press left over.
    m_pressed = false;
    if (click)
        emit clicked();
}
