// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// The windows' geometry as their definitions (resources/TForm*.ui) give it. tests/definitions.py reads the definitions and the
// build writes what it read into a data file whenever a definition changes;
// the scripts that play the game read the definitions through the same
// reader. A test compares a window with these, never with a size of its own.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The whole data file.
inline const QJsonObject &definitionData()
{
    static const QJsonObject all = [] {
        QFile file(QStringLiteral(ZUMBALO_DEFINITIONS_JSON));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", ZUMBALO_DEFINITIONS_JSON);
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return all;
}

// The windows that have a definition ("Form1" ...), in the order of their
// definitions' numbers, which is the order the program creates them in.
inline QStringList definedWindows()
{
    QStringList names;
    for (const QJsonValue &name : definitionData().value(u"windows").toArray())
        names << name.toString();
    return names;
}

// One window's part of the data file ("Form1" ...): "outer" or "client" size,
// "menuBar", "controls" with their "classes" and "fonts", the window's
// "font", "extent", and the board's grid.
inline QJsonObject definitionOf(const QString &form)
{
    const QJsonObject window = definitionData().value(form).toObject();
    if (window.isEmpty())
        qFatal("%s holds no window %s", ZUMBALO_DEFINITIONS_JSON, qPrintable(form));
    return window;
}

// [x, y, width, height] or [width, height] of the data file.
inline QRect rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 2 ? QRect(0, 0, a[0].toInt(), a[1].toInt())
                         : QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

// A [width, height] of the data file.
inline QSize sizeOf(const QJsonValue &value)
{
    return rectOf(value).size();
}
