// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Windows of the window layer that repaint without pause, hidden and shown
// again and again: a hide then finds a frame of the window outstanding
// almost every time, the moment at which Qt's Wayland plugin before 6.4.3
// can destroy the frame's callback twice and abort. Prints one line,
// "STRESS {...}", with the hides done and how they went; checks nothing
// (wayland_hide_stress.py reads the protocol log and counts the aborts).
//
//   wayland_hide_stress CYCLES [--direct]
//
// CYCLES hides in all, over two windows, counted as they happen. --direct
// hides at once, as the window layer did before it waited for the window's
// frame; without it the window layer decides (it waits on native Wayland
// with a Qt before 6.4.3).

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/framedonehide.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Paints a new picture each time and asks for the next one at once.
class Repainting : public QWidget {
public:
    using QWidget::QWidget;
    int painted = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++painted;
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromHsv(painted * 7 % 360, 200, 220));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(painted));
        update();
    }
};

// The window that stays shown, as the start window does while the other
// windows come and go.
class StillForm : public TForm {
public:
    StillForm()
    {
        setObjectName(QStringLiteral("StressMain"));
        setWindowTitle(objectName());
        setCentralWidget(new QWidget(this));
        setWidth(200);
        setHeight(150);
        loaded();
    }
};

struct Figures {
    int target = 0;
    int hides = 0;
    int putOff = 0;
    int boundReached = 0;
    qint64 longestWaitMs = 0;
    int stalls = 0;
};

// A window that shows, paints a few pictures, hides a little after, and
// shows again once it is hidden, until the hides are all done.
class StressForm : public TForm {
public:
    StressForm(const QString &name, Figures &figures)
        : m_figures(figures)
    {
        setObjectName(name);
        setWindowTitle(name);
        m_painter = new Repainting(this);
        setCentralWidget(m_painter);
        setWidth(320);
        setHeight(240);
        loaded();
        m_stall.setSingleShot(true);
        m_stall.setInterval(10000);
        QObject::connect(&m_stall, &QTimer::timeout, this, [this] { stalled(); });
    }

    void cycle()
    {
        if (m_figures.hides >= m_figures.target) {
            QCoreApplication::exit(0);
            return;
        }
        m_paintsBefore = m_painter->painted;
        m_paintsWanted = 1 + int(QRandomGenerator::global()->bounded(3));
        show();
        m_stall.start();
        watchPaints();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Hide && m_hiding) {
            m_hiding = false;
            ++m_figures.hides;
            const qint64 waited = m_hideClock.elapsed();
            m_figures.longestWaitMs = std::max(m_figures.longestWaitMs, waited);
            if (waited >= toolkit::kHideFrameBoundMs)
                ++m_figures.boundReached;
            QTimer::singleShot(int(QRandomGenerator::global()->bounded(5)), this, [this] { cycle(); });
        }
        return TForm::event(event);
    }

private:
    void watchPaints()
    {
        if (m_painter->painted - m_paintsBefore < m_paintsWanted) {
            QTimer::singleShot(1, this, [this] { watchPaints(); });
            return;
        }
        m_stall.stop();
        // Anywhere within the next frame or so.
        QTimer::singleShot(int(QRandomGenerator::global()->bounded(20)), Qt::PreciseTimer, this, [this] {
            m_hiding = true;
            m_hideClock.start();
            hide();
            if (toolkit::hidePending(this))
                ++m_figures.putOff;
        });
    }

    void stalled()
    {
        // Shown and never painted: the compositor has not shown it. Hidden
        // and shown again, the cycle goes on.
        ++m_figures.stalls;
        m_painter->painted = m_paintsBefore + m_paintsWanted;
    }

    Figures &m_figures;
    Repainting *m_painter;
    int m_paintsBefore = 0;
    int m_paintsWanted = 1;
    bool m_hiding = false;
    QElapsedTimer m_hideClock;
    QTimer m_stall;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s CYCLES [--direct]\n", argv[0]);
        return 2;
    }
    const bool direct = argc > 2 && std::strcmp(argv[2], "--direct") == 0;
    int qtArgc = 1;
    TApplication app(qtArgc, argv);
    if (direct)
        toolkit::setHidesWaitForFrames(false);

    Figures figures;
    figures.target = std::atoi(argv[1]);
    StillForm still;
    still.show();
    StressForm first(QStringLiteral("StressA"), figures);
    StressForm second(QStringLiteral("StressB"), figures);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, &first, [&first] { first.cycle(); });
    QTimer::singleShot(7, &second, [&second] { second.cycle(); });
    const int code = app.exec();

    std::printf("STRESS {\"platform\": \"%s\", \"qt\": \"%s\", \"hidesWait\": %s, \"hides\": %d, "
                "\"putOff\": %d, \"boundReached\": %d, \"longestWaitMs\": %lld, \"stalls\": %d, "
                "\"seconds\": %.1f}\n",
                qPrintable(QGuiApplication::platformName()), qVersion(),
                toolkit::hidesWaitForFrames() ? "true" : "false", figures.hides, figures.putOff,
                figures.boundReached, static_cast<long long>(figures.longestWaitMs), figures.stalls,
                double(clock.elapsed()) / 1000.0);
    // As the game does on Wayland: Qt 6.4 can hang while it closes its
    // connection, and there is nothing to save.
    std::fflush(nullptr);
    std::_Exit(code);
}
