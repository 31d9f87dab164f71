// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control. With Stretch on the picture fills the control without
// keeping its proportions. A click (press and release inside) raises clicked().
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString Picture() const { return m_path; }
    void setPicture(const QString &path);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    // The picture, decoded on first use: a window that is not shown yet costs
    // nothing at start-up for its pictures.
    const QPixmap &pixmap() const;
    // Whether a handler is bound to clicked(): such a picture acts as a button.
    bool isClickable() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_path;
    mutable QPixmap m_pixmap;
    mutable bool m_decoded = false;
    bool m_stretch = false;
    bool m_pressed = false;
};
