// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The memory of the About window's round: the real window set, the start
// window on screen, and the About window opened from the menu item and closed
// by its OK button again and again, as the player does. Prints the resident
// memory after 0, 100 and 1,000 rounds (and any other counts given); checks
// nothing.
//
//   bench/bench_about_cycles [counts...]      (0 100 1000 by default)
//
// Runs on the display in DISPLAY (run.sh gives it a virtual X server), or on
// the offscreen platform when there is none.

#include "about/Unit4.h"
#include "shell/Unit1.h"
#include "shell/windowset.h"
#include "toolkit/application.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Resident memory in MB, as the kernel counts it.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : -1;
}

// Lets the event loop handle everything the round brought: showing, painting,
// activation, and what was handed to deleteLater().
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void round()
{
    Form1->N1->trigger();  // the menu item: shows the About window, disables the start window
    settle();
    Form4->BitBtn1->click();  // OK: enables the start window, hides the About window, focuses it
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {0, 100, 1000};
    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    startUp(application);
    Form1->show();
    settle();

    std::printf("  About window opened and closed by OK, %s platform\n",
                qPrintable(QGuiApplication::platformName()));
    int done = 0;
    for (int count : counts) {
        while (done < count) {
            round();
            ++done;
        }
        std::printf("  after %5d rounds: %6.1f MB resident\n", done, residentMb());
        std::fflush(stdout);
    }
    return 0;
}
