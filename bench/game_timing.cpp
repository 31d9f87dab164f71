// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Plays real games through the event loop, each started by the Start button,
// and prints how closely the game keeps time:
//   - when the board opens after Start, against the countdown's four ticks at
//     the interval its timer's definition gives (TForm3.ui);
//   - when the game timer ends the game, against the game length GameTimeMs;
//   - where the remaining-time display's one-second ticks fall over the whole
//     run, against a whole number of seconds from its first tick (drift);
//   - the remaining time of the longest game's timer as the board opens.
// A simulated player hits the target every 150 ms during each game, so the
// timers are measured with the board busy. It prints figures and checks nothing.
//
//   QT_QPA_PLATFORM=offscreen bench/bench_game_timing

#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "shell/windowset.h"
#include "toolkit/application.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

QElapsedTimer runClock;

double nowMs()
{
    return runClock.nsecsElapsed() / 1e6;
}

// Notes the moment the board is shown.
class ShowWatcher : public QObject {
public:
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && onShow)
            onShow();
        return false;
    }
};

// The countdown's ticks from Start to the board: " 2 ", " 1 ", "GO! ", and the
// one that opens the board.
constexpr int CountdownTicks = 4;

struct Game {
    int minutes;
    int seconds;
    bool playOut;  // false: abort as soon as the board opens
};

struct Result {
    Game game;
    double startMs = 0;
    double countdownTicksMs[CountdownTicks] = {};
    int countdownTicks = 0;
    double boardShownMs = 0;
    double endMs = 0;
    int remainingAtOpening = -1;
    qint32 gameTimeMs = 0;
    int hits = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    runClock.start();
    TApplication application(argc, argv);
    startUp(application);
    const double createdMs = nowMs();  // the display timer starts with the board

    const QList<Game> games{{0, 1, true}, {0, 10, true}, {1, 1, true}, {95, 59, false}};
    QList<Result> results;
    int current = -1;

    QList<double> displayTicks;
    QObject::connect(Form2->Timer2, &TTimer::timer, [&] { displayTicks << nowMs(); });

    QObject::connect(Form3->Timer1, &TTimer::timer, [&] {
        Result &r = results[current];
        if (r.countdownTicks < CountdownTicks)
            r.countdownTicksMs[r.countdownTicks++] = nowMs();
    });

    ShowWatcher boardShown;
    Form2->installEventFilter(&boardShown);
    boardShown.onShow = [&] {
        Result &r = results[current];
        r.boardShownMs = nowMs();
        r.remainingAtOpening = Form2->Timer1->remainingTime();
        r.gameTimeMs = Form1->GameTimeMs;
        if (!r.game.playOut) {
            QTimer::singleShot(0, Form2, [] { Form2->Image1Click(); });
        }
    };

    std::function<void()> startNext;
    QObject::connect(Form2->Timer1, &TTimer::timer, [&] {
        Result &r = results[current];
        r.endMs = nowMs();
        r.hits = Form2->Hits;
    });
    // After either end the start window is back; the next game starts a
    // moment later, as a player would press Start again.
    ShowWatcher startShown;
    Form1->installEventFilter(&startShown);
    startShown.onShow = [&] {
        if (current >= 0)
            QTimer::singleShot(300, Form1, startNext);
    };

    // The player: hits the target every 150 ms while the board is open.
    QTimer player;
    player.setInterval(150);
    QObject::connect(&player, &QTimer::timeout, [] {
        if (!Form2->isVisible())
            return;
        for (TButton *b : Form2->Buttons()) {
            if (b->text() == QStringLiteral("Click!")) {
                b->click();
                break;
            }
        }
    });
    player.start();

    startNext = [&] {
        ++current;
        if (current >= games.size()) {
            QCoreApplication::quit();
            return;
        }
        const Game &g = games[current];
        results << Result{g};
        std::printf("game %d:%02d %s...\n", g.minutes, g.seconds,
                    g.playOut ? "playing" : "opening, then aborting");
        std::fflush(stdout);
        Form1->up1->setPosition(g.minutes);
        Form1->Up2->setPosition(g.seconds);
        Form1->BitBtn1->click();  // its last step starts the countdown timer
        results[current].startMs = nowMs();
    };

    QTimer::singleShot(500, Form1, [&] { startNext(); });
    application.Run();
    player.stop();

    // What the countdown timer's definition makes of the opening.
    const int interval = Form3->Timer1->Interval();
    const int opening = CountdownTicks * interval;
    QStringList tickTimes;
    for (int i = 1; i <= CountdownTicks; ++i)
        tickTimes << QString::number(i * interval);
    std::printf("\nBoard opening after Start (expected %d x %d = %d ms)\n", CountdownTicks, interval, opening);
    std::printf("  %-6s %14s %10s   %s\n", "game", "opened at ms", "error ms",
                qPrintable(QStringLiteral("countdown ticks at ms (expected %1)").arg(tickTimes.join(u", "))));
    for (const Result &r : results) {
        std::printf("  %2d:%02d  %14.3f %+10.3f  ", r.game.minutes, r.game.seconds,
                    r.boardShownMs - r.startMs, r.boardShownMs - r.startMs - opening);
        for (int i = 0; i < r.countdownTicks; ++i)
            std::printf(" %.3f", r.countdownTicksMs[i] - r.startMs);
        std::printf("\n");
    }

    std::printf("\nGame timer: from the board's opening to the end of the game\n");
    std::printf("  %-6s %12s %14s %10s %6s\n", "game", "GameTimeMs", "measured ms", "error ms", "hits");
    for (const Result &r : results) {
        if (!r.game.playOut)
            continue;
        std::printf("  %2d:%02d  %12d %14.3f %+10.3f %6d\n", r.game.minutes, r.game.seconds,
                    r.gameTimeMs, r.endMs - r.boardShownMs, r.endMs - r.boardShownMs - r.gameTimeMs, r.hits);
    }
    for (const Result &r : results) {
        if (r.game.playOut)
            continue;
        std::printf("  %2d:%02d  %12d  armed: %d ms remaining as the board opened (error %+d ms); aborted\n",
                    r.game.minutes, r.game.seconds, r.gameTimeMs, r.remainingAtOpening,
                    r.remainingAtOpening - r.gameTimeMs);
    }

    std::printf("\nRemaining-time display timer (1000 ms, running since the board was created)\n");
    if (displayTicks.size() >= 2) {
        double worst = 0;
        qsizetype worstTick = 0;
        double sumInterval = 0;
        double minInterval = 1e9, maxInterval = 0;
        for (qsizetype k = 0; k < displayTicks.size(); ++k) {
            const double error = displayTicks[k] - displayTicks[0] - 1000.0 * k;
            if (std::fabs(error) > worst) {
                worst = std::fabs(error);
                worstTick = k;
            }
            if (k > 0) {
                const double interval = displayTicks[k] - displayTicks[k - 1];
                sumInterval += interval;
                minInterval = std::min(minInterval, interval);
                maxInterval = std::max(maxInterval, interval);
            }
        }
        const qsizetype n = displayTicks.size() - 1;
        const double drift = displayTicks.last() - displayTicks.first() - 1000.0 * n;
        std::printf("  first tick %.3f ms after the board was created (expected 1000)\n",
                    displayTicks.first() - createdMs);
        std::printf("  %lld ticks over %.3f s\n", static_cast<long long>(n + 1),
                    (displayTicks.last() - displayTicks.first()) / 1000.0);
        std::printf("  drift at the last tick: %+.3f ms (tick %lld against %lld x 1000 ms)\n", drift,
                    static_cast<long long>(n), static_cast<long long>(n));
        std::printf("  largest offset of any tick from its whole second: %.3f ms (tick %lld, %.3f s into the run)\n",
                    worst, static_cast<long long>(worstTick), displayTicks[worstTick] / 1000.0);
        std::printf("  intervals: mean %.4f ms, shortest %.3f ms, longest %.3f ms\n", sumInterval / n,
                    minInterval, maxInterval);
    }
    return 0;
}
