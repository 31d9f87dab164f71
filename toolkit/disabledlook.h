// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#pragma once

#include <QProxyStyle>

namespace toolkit {

// The application's style: the platform's own, except that a control that
// takes no input only because its window is disabled is drawn as an enabled
// one. A disabled window thus keeps its look; its colours for that state come
// from the window's palette (TForm).
class KeepLookStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    // The menu bar's overflow button gets a chevron drawn here rather than
    // the style's picture file, whose reading loads every image-format plugin
    // when each window's menu bar is built.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace toolkit
