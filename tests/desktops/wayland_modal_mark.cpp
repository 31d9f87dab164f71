// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A main window and two windows over it, one modal (as the About window),
// one not, each shown and hidden a few times on native Wayland; the modal
// one is hidden once by a close request too. Prints "MARKED {...}" with the
// showings made, and checks nothing: wayland_modal_mark.py reads the
// protocol log and checks what each surface was told.
//
//   wayland_modal_mark SHOWINGS

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QTimer>
#include <QWindow>

#include <functional>

#include <cstdio>
#include <cstdlib>

namespace {

// Counts its paints: a showing is on the screen once it has painted.
class Painted : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

class Window : public TForm {
public:
    Window(const QString &name, TPosition rule, Qt::WindowModality modality)
    {
        setObjectName(name);
        setWindowTitle(name);
        m_client = new Painted(this);
        setCentralWidget(m_client);
        setPosition(rule);
        setWindowModality(modality);
        setWidth(240);
        setHeight(180);
        loaded();
    }

    // Shown, then hidden once it has painted at this showing, SHOWINGS times
    // in all; done() then.
    void cycle(int left, bool closeOnce, std::function<void()> done)
    {
        if (left == 0) {
            done();
            return;
        }
        m_paintsBefore = m_client->paints;
        show();
        ++showings;
        watchExposed(left, closeOnce, std::move(done));
    }

    int showings = 0;

private:
    void watchExposed(int left, bool closeOnce, std::function<void()> done)
    {
        if (m_client->paints == m_paintsBefore) {
            QTimer::singleShot(1, Qt::PreciseTimer, this,
                               [=, this] { watchExposed(left, closeOnce, done); });
            return;
        }
        if (closeOnce && left == 1)
            close();
        else
            hide();
        waitHidden(left, closeOnce, std::move(done));
    }

    Painted *m_client;
    int m_paintsBefore = 0;

    void waitHidden(int left, bool closeOnce, std::function<void()> done)
    {
        if (isVisible()) {
            QTimer::singleShot(1, Qt::PreciseTimer, this, [=, this] { waitHidden(left, closeOnce, done); });
            return;
        }
        cycle(left - 1, closeOnce, std::move(done));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const int showings = argc > 1 ? std::atoi(argv[1]) : 0;
    if (showings <= 0) {
        std::fprintf(stderr, "usage: %s SHOWINGS\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    TApplication app(qtArgc, argv);
    Window start(QStringLiteral("MarkMain"), TForm::poScreenCenter, Qt::NonModal);
    TForm::setMainForm(&start);
    start.show();
    Window dialog(QStringLiteral("MarkDialog"), TForm::poMainFormCenter, Qt::WindowModal);
    Window plain(QStringLiteral("MarkPlain"), TForm::poMainFormCenter, Qt::NonModal);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.cycle(showings, true, [&] { plain.cycle(2, false, [] { QCoreApplication::exit(0); }); });
    });
    const int code = app.exec();
    std::printf("MARKED {\"platform\": \"%s\", \"dialog\": %d, \"plain\": %d}\n",
                qPrintable(QGuiApplication::platformName()), dialog.showings, plain.showings);
    // As the game does on Wayland: Qt 6.4 can hang while it closes its
    // connection, and there is nothing to save.
    std::fflush(nullptr);
    std::_Exit(code);
}
