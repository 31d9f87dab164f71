// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/geometry.h"

#include <algorithm>

namespace toolkit {

// Converts between a window's outer size, its own size (menu bar included) and its client area.
// The functions keep no state and depend on their arguments alone. Placement works on outer
// frames; clientPosition then gives the window's own top left.
QSize windowSizeFor(const SizeRequest &asked, const QSize &current, const QMargins &frame,
                    int menuHeight, const QSize &controls)
{
    QSize size = current;
    if (asked.outer.width() > 0)
        size.setWidth(asked.outer.width() - frame.left() - frame.right());
    else if (asked.client.width() > 0)
        size.setWidth(asked.client.width());
    // The own height includes the menu bar: outer 300 less a frame of 30 and 5 gives 265, client
    // 300 plus a menu bar of 20 gives 320.
    if (asked.outer.height() > 0)
        size.setHeight(asked.outer.height() - frame.top() - frame.bottom());
    else if (asked.client.height() > 0)
        size.setHeight(asked.client.height() + menuHeight);
    return size.expandedTo(QSize(controls.width(), controls.height() + menuHeight));
}

QSize outerSize(const QSize &windowSize, const QMargins &frame)
{
    return windowSize.grownBy(frame);
}

namespace {
// Half of a difference, rounded down also when it is negative (a window
// larger than the area it is centred in).
int halfDown(int difference)
{
    // For -3 this gives -(4 / 2) = -2; plain division would give -1.
    return difference >= 0 ? difference / 2 : -((1 - difference) / 2);
}
} // namespace

QPoint centredIn(const QSize &outer, const QRect &area)
{
    return {area.x() + halfDown(area.width() - outer.width()), area.y() + halfDown(area.height() - outer.height())};
}

QPoint wholeOnScreen(const QRect &frame, const QRect &screen)
{
    // The left edge is applied last, so it wins: a frame 2000 wide on a screen from 0 to 1920 goes
    // to -80, then back to 0.
    const int x = std::max(screen.left(), std::min(frame.x(), screen.x() + screen.width() - frame.width()));
    const int y = std::max(screen.top(), std::min(frame.y(), screen.y() + screen.height() - frame.height()));
    return {x, y};
}

int monitorOf(const QRect &frame, const QList<QRect> &monitors)
{
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        if (monitors[i].contains(frame.center()))
            return i;
        const QRect common = monitors[i].intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        // No overlap gives area 0 and is passed over; on a tie the earlier monitor stays.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

QPoint clientPosition(const QPoint &framePosition, const QMargins &frame)
{
    return framePosition + QPoint(frame.left(), frame.top());
}

bool isDecorationShrink(const QSize &shown, const QSize &reported, const QMargins &decoration)
{
    const QSize less = shown.shrunkBy(decoration);
    // With null margins an unchanged size would match, hence the first test.
    return !decoration.isNull() && reported == less;
}

} // namespace toolkit
