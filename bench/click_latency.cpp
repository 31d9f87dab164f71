// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Click handling on the real game board: from a mouse press delivered to the
// target button to the new target painted. Each round sends a press and a
// release to the button that shows "Click!" (the click handler counts the
// hit, empties the caption and places the next target), then repaints the
// board where it changed, the hit button and the new target, into the window
// and out to the display. Prints the median, 99th percentile and worst of
// the rounds; checks nothing.
//
//   bench/bench_click_latency [rounds]      (10000 by default)
//
// Runs on the display in DISPLAY (run.sh gives it a virtual X server), or on
// the offscreen platform when there is none.

#include "game/Unit2.h"
#include "shell/windowset.h"
#include "toolkit/application.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

TButton *target()
{
    return Form2->Buttons()[Form2->Target - 1];
}

void send(QWidget *button, QEvent::Type type)
{
    const QPointF local(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(local);
    QMouseEvent event(type, local, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &event);
}

double percentile(std::vector<qint64> sorted, double p)
{
    const size_t index = std::min(sorted.size() - 1, size_t(p * (sorted.size() - 1) + 0.5));
    return sorted[index] / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10000;

    TApplication application(argc, argv);
    startUp(application);

    // The board as a game opens it: counters at zero, one target, shown.
    Form2->Hits = 0;
    Form2->Clicks = 0;
    Form2->PlaceTarget();
    Form2->show();
    if (!QTest::qWaitForWindowExposed(Form2, 5000)) {
        std::fprintf(stderr, "the board did not come on screen\n");
        return 1;
    }
    QTest::qWait(200);

    std::vector<qint64> round;
    round.reserve(rounds);
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        TButton *hit = target();
        clock.start();
        send(hit, QEvent::MouseButtonPress);
        send(hit, QEvent::MouseButtonRelease);
        TButton *next = target();
        QWidget *board = Form2->centralWidget();
        QRegion changed(hit->geometry());
        changed += next->geometry();
        board->repaint(changed);
        round.push_back(clock.nsecsElapsed());
        // Whatever else the loop has (the display timer's tick) between rounds.
        QCoreApplication::processEvents();
    }

    if (Form2->Hits != rounds) {
        std::fprintf(stderr, "expected %d hits, counted %d\n", rounds, int(Form2->Hits));
        return 1;
    }
    std::sort(round.begin(), round.end());
    qint64 sum = 0;
    for (qint64 t : round)
        sum += t;
    std::printf("click on the target to the new target painted, %d clicks (%s platform):\n", rounds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  median %8.1f us\n", percentile(round, 0.5));
    std::printf("  p99    %8.1f us\n", percentile(round, 0.99));
    std::printf("  worst  %8.1f us\n", round.back() / 1000.0);
    std::printf("  mean   %8.1f us\n", sum / double(round.size()) / 1000.0);
    return 0;
}
