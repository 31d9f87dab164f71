// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/memo.h"

#include <QKeyEvent>

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QStringList TMemo::Lines() const
{
    return toPlainText().split(u'\n');
}

void TMemo::setLines(const QStringList &lines)
{
    setPlainText(lines.join(u'\n'));
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // A multi-line box takes Enter itself, as a new line. A read-only one
    // changes nothing, but Enter still stops here: it does not go on to the
    // window's default button.
    if (isReadOnly() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
