// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/disabledlook.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace toolkit {

namespace {

// True when the widget takes no input only because its window is disabled,
// not because it or a control it lies in was disabled on its own.
bool disabledWithWindowOnly(const QWidget *widget)
{
    if (!widget || widget->isEnabled())
        return false;
    // The widget that was disabled on its own carries WA_ForceDisabled; the
    // others are disabled because of it.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return w->isWindow();
        if (w->isWindow())
            return false;
    }
    return false;
}

// Marks the option enabled while the base style draws it. The option belongs
// to the caller's paint code, which does not look at it again in the meantime.
class EnabledLook {
public:
    EnabledLook(const QStyleOption *option, const QWidget *widget)
        : m_option(disabledWithWindowOnly(widget) ? const_cast<QStyleOption *>(option) : nullptr)
    {
        if (m_option) {
            m_state = m_option->state;
            m_option->state |= QStyle::State_Enabled;
        }
    }
    ~EnabledLook()
    {
        if (m_option)
            m_option->state = m_state;
    }
    EnabledLook(const EnabledLook &) = delete;
    EnabledLook &operator=(const EnabledLook &) = delete;

private:
    QStyleOption *m_option;
    QStyle::State m_state;
};

} // namespace

void KeepLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    const EnabledLook look(option, widget);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KeepLookStyle::drawControl(ControlElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    const EnabledLook look(option, widget);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void KeepLookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                       QPainter *painter, const QWidget *widget) const
{
    const EnabledLook look(option, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QIcon KeepLookStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                  const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Two chevrons, pointing right (horizontal bar) or down (vertical bar).
    QImage chevrons(10, 10, QImage::Format_ARGB32_Premultiplied);
    chevrons.fill(Qt::transparent);
    QPainter painter(&chevrons);
    painter.setPen(QPen(Qt::black, 1));
    for (int offset : {1, 5}) {
        for (int i = 0; i < 4; ++i) {
            const int along = offset + (i < 2 ? i : 3 - i);
            const int across = 2 + 2 * i;
            if (icon == SP_ToolBarHorizontalExtensionButton)
                painter.drawLine(along, across, along, across + 1);
            else
                painter.drawLine(across, along, across + 1, along);
        }
    }
    painter.end();
    return QIcon(QPixmap::fromImage(chevrons));
}

} // namespace toolkit
