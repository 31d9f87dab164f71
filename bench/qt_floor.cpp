// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The smallest Qt Widgets program: one window with one label. Started by
// bench/startup.sh beside Zumbalo, it shows how much of Zumbalo's start-up time and
// memory is Qt's own, on the same machine in the same run.

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Zumbalo"));
    label.show();
    return application.exec();
}
