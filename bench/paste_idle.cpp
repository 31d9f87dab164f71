// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A long text pasted into the seconds edit: the real window set, the start
// window on screen with the keyboard focus in the seconds edit, and a text
// of the given size put there as a paste does. Prints the CPU time the
// program takes while it then sits idle, and how long Start takes to answer
// (the click handled and the countdown window painted); checks nothing.
//
//   bench/bench_paste_idle [kind] [bytes] [seconds]
//       kind: digits (the default) or mixed (Latin and Hebrew words)
//       bytes: 1000000 by default; seconds idle: 10 by default
//
// Runs on the display in DISPLAY (run.sh gives it a virtual X server), or on
// the offscreen platform when there is none.

#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "shell/windowset.h"
#include "toolkit/application.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString pastedText(const QString &kind, int bytes)
{
    QString text;
    if (kind == QLatin1String("mixed")) {
        const QString words = QStringLiteral("abc 123 \u05E9\u05DC\u05D5\u05DD ");
        while (text.toUtf8().size() < bytes)
            text += words;
    } else {
        text = QString(bytes, QLatin1Char('7'));
    }
    return text;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("digits");
    const int bytes = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    startUp(application);
    Form1->show();
    runFor(500);

    Form1->Edit2->setFocus();
    Form1->Edit2->selectAll();
    Form1->Edit2->insert(pastedText(kind, bytes));  // what a paste does
    runFor(500);

    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double idle = cpuSeconds() - before;
    std::printf("  %s, %d bytes pasted: idle %.1f s with the focus in the edit: CPU %.1f %% of a core\n",
                qPrintable(kind), bytes, wall.elapsed() / 1000.0, 100.0 * idle / (wall.elapsed() / 1000.0));

    QElapsedTimer answer;
    answer.start();
    Form1->BitBtn1->click();
    QCoreApplication::processEvents();
    Form3->repaint();
    std::printf("  Start answered in %.1f ms (%s platform)\n", answer.nsecsElapsed() / 1e6,
                qPrintable(QGuiApplication::platformName()));
    return 0;
}
