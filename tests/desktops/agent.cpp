// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A player inside the real program, for the desktop matrix (matrix.py).
//
// Loaded into the unchanged game with LD_PRELOAD, it starts with the
// application object and plays the road a player takes: About opened and
// closed, a one-second game played to its timed end, a game aborted by the
// board's close box, and two more timed games. It presses buttons and menu
// items through their clicked/triggered signals (the same handlers a mouse
// click reaches) and asks the window manager to close windows by running the
// command in ZUMBALO_AGENT_CLOSE ("{title}" stands for the window's title,
// "{pattern}" for a regular expression of it), so
// that close requests take the window system's own road.
//
// After every step, once the window system has settled, it prints one JSON
// line with every window: shown or not, its frame and client rectangles as the
// window system reports them, the client area below the menu bar, and the
// rectangle of every control in that area. matrix.py checks them.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QWidget *form(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

template <class T = QWidget>
T *control(const char *formName, const char *name)
{
    QWidget *f = form(formName);
    return f ? f->findChild<T *>(QLatin1String(name)) : nullptr;
}

QJsonArray rect(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

bool shownAndExposed(const char *name)
{
    QWidget *f = form(name);
    return f && f->isVisible() && f->windowHandle() && f->windowHandle()->isExposed();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// On X, the window as the X server and the window manager have it, asked
// apart from Qt: the client's place on the screen and the frame extents the
// window manager set on it.
QJsonArray serverFrame(QWidget *window)
{
    const QString id = QString::number(window->winId());
    const QString info = run(u"xwininfo"_s, {u"-id"_s, id});
    auto field = [&info](const QString &name) {
        const qsizetype at = info.indexOf(name);
        return at < 0 ? 0 : info.mid(at + name.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    const int x = field(u"Absolute upper-left X:"_s), y = field(u"Absolute upper-left Y:"_s);
    const int w = field(u"Width:"_s), h = field(u"Height:"_s);
    const QString extents = run(u"xprop"_s, {u"-id"_s, id, u"_NET_FRAME_EXTENTS"_s});
    int l = 0, r = 0, t = 0, b = 0;
    if (extents.contains(u'=')) {
        const QStringList v = extents.section(u'=', 1).split(u',');
        if (v.size() == 4) {
            l = v[0].trimmed().toInt();
            r = v[1].trimmed().toInt();
            t = v[2].trimmed().toInt();
            b = v[3].trimmed().toInt();
        }
    }
    return {x - l, y - t, w + l + r, h + t + b, x, y, w, h};
}

QJsonObject describe(QWidget *window)
{
    QJsonObject o;
    if (window->isVisible() && QGuiApplication::platformName() == u"xcb"_s)
        o[u"server"] = serverFrame(window);
    o[u"visible"] = window->isVisible();
    o[u"title"] = window->windowTitle();
    o[u"frame"] = rect(window->frameGeometry());
    o[u"client"] = rect(window->geometry());
    auto *main = qobject_cast<QMainWindow *>(window);
    QWidget *area = main && main->centralWidget() ? main->centralWidget() : window;
    o[u"area"] = rect(QRect(area->mapTo(window, QPoint(0, 0)), area->size()));
    QJsonObject controls;
    for (QWidget *child : area->findChildren<QWidget *>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_") || !child->isVisibleTo(area))
            continue;
        // Controls inside a group box are checked by the group box's own rectangle too.
        controls[child->objectName()] = rect(QRect(child->mapTo(area, QPoint(0, 0)), child->size()));
    }
    o[u"controls"] = controls;
    return o;
}

class Agent : public QObject {
public:
    Agent()
        : m_close(qEnvironmentVariable("ZUMBALO_AGENT_CLOSE"))
    {
        build();
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    struct Step {
        QString what;
        std::function<bool()> ready;  // polled until true
        std::function<void()> action; // then run
        int settleMs = 0;             // time given to the window system before the action
        int timeoutMs = 15000;
    };

    void wait(const QString &what, std::function<bool()> ready, int settleMs = 600, int timeoutMs = 15000)
    {
        m_steps.push_back({what, std::move(ready), {}, settleMs, timeoutMs});
    }
    void act(const QString &what, std::function<void()> action)
    {
        m_steps.push_back({what, [] { return true; }, std::move(action), 0, 1000});
    }
    void snapshot(const QString &label)
    {
        act(u"snapshot "_s + label, [label] {
            QJsonObject line;
            line[u"step"] = label;
            QJsonObject forms;
            for (const char *name : {"Form1", "Form2", "Form3", "Form4"}) {
                if (QWidget *f = form(name))
                    forms[QLatin1String(name)] = describe(f);
            }
            line[u"forms"] = forms;
            line[u"platform"] = QGuiApplication::platformName();
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                line[u"screen"] = rect(screen->geometry());
            std::printf("AGENT %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        });
    }
    void click(const char *formName, const char *name)
    {
        act(u"click %1.%2"_s.arg(QLatin1String(formName), QLatin1String(name)), [formName, name] {
            if (auto *button = control<QAbstractButton>(formName, name))
                button->click();
            else
                fail(u"no button %1.%2"_s.arg(QLatin1String(formName), QLatin1String(name)));
        });
    }
    void closeByWindowManager(const char *formName)
    {
        act(u"close %1 by the window manager"_s.arg(QLatin1String(formName)), [this, formName] {
            QWidget *f = form(formName);
            QString command = m_close;
            // {pattern}: the title as a regular expression that needs no
            // quoting inside double quotes (a quote matches any character).
            QString pattern;
            for (QChar c : f->windowTitle()) {
                if (c == u'"')
                    pattern += u'.';
                else if (QStringView(u".^$*+?()[]{}|\\").contains(c))
                    pattern += u'\\' + QString(c);
                else
                    pattern += c;
            }
            command.replace(u"{title}"_s, f->windowTitle()).replace(u"{pattern}"_s, pattern);
            QProcess::startDetached(u"/bin/sh"_s, {u"-c"_s, command});
        });
    }

    static void fail(const QString &why)
    {
        std::printf("AGENT-FAIL %s\n", qPrintable(why));
        std::fflush(stdout);
        std::_Exit(3);
    }

    void game(int number, bool abort)
    {
        const QString n = QString::number(number);
        click("Form1", "BitBtn1");
        wait(u"countdown window shown"_s, [] { return shownAndExposed("Form3"); });
        snapshot(u"countdown "_s + n);
        wait(u"GO!"_s, [] {
            auto *label = control<QLabel>("Form3", "Label1");
            return label && label->text() == u"GO! "_s;
        }, 300);
        snapshot(u"go "_s + n);
        wait(u"board shown"_s, [] { return shownAndExposed("Form2"); });
        snapshot(u"board "_s + n);
        if (abort) {
            closeByWindowManager("Form2");
        } else {
            act(u"hit the target"_s, [] {
                for (QAbstractButton *b : form("Form2")->findChildren<QAbstractButton *>()) {
                    if (b->text() == u"Click!"_s) {
                        b->click();
                        return;
                    }
                }
                fail(u"no button shows the target"_s);
            });
        }
        wait(u"start window back"_s, [] { return shownAndExposed("Form1") && !form("Form2")->isVisible(); }, 800);
        snapshot(u"start "_s + n);
    }

    void build()
    {
        wait(u"start window shown"_s, [] { return shownAndExposed("Form1"); }, 800);
        snapshot(u"start 0"_s);
        act(u"one-second games"_s, [] {
            control("Form1", "up1")->setProperty("Position", 0);
            control("Form1", "Up2")->setProperty("Position", 1);
        });
        act(u"About"_s, [] {
            if (auto *item = form("Form1")->findChild<QAction *>(u"N1"_s))
                item->trigger();
        });
        wait(u"About shown"_s, [] { return shownAndExposed("Form4"); });
        snapshot(u"about 1"_s);
        if (qEnvironmentVariableIsSet("ZUMBALO_AGENT_X_CLICKS"))
            aboutHoldsStartWindow();
        click("Form4", "BitBtn1");
        wait(u"About closed"_s, [] { return !form("Form4")->isVisible() && form("Form1")->isEnabled(); });
        act(u"About again"_s, [] { form("Form1")->findChild<QAction *>(u"N1"_s)->trigger(); });
        wait(u"About shown"_s, [] { return shownAndExposed("Form4"); });
        snapshot(u"about 2"_s);
        closeByWindowManager("Form4");
        wait(u"About closed"_s, [] { return !form("Form4")->isVisible() && form("Form1")->isEnabled(); });
        snapshot(u"start about"_s);
        game(1, false);
        game(2, true);
        game(3, false);
        game(4, false);
        act(u"done"_s, [] { std::printf("AGENT-DONE\n"); std::fflush(stdout); });
        closeByWindowManager("Form1");
    }

    // While the About window is open, a real click (through the X server and
    // the window manager) on the start window and one on its title bar leave
    // the About window active and the start window where it stood. The About
    // window, larger than the start window and over it, is moved aside for the
    // clicks and back again afterwards. Prints one line, AGENT-HOLD, for
    // matrix.py: the active window and the start window's frame before and
    // after the clicks.
    void aboutHoldsStartWindow()
    {
        struct Held {
            QPoint aboutAt, startFrame;
            WId active = 0;
        };
        auto held = std::make_shared<Held>();
        auto xdotool = [](const QStringList &args) { run(u"xdotool"_s, args); };
        act(u"About aside"_s, [held, xdotool] {
            QWidget *about = form("Form4");
            held->aboutAt = about->frameGeometry().topLeft();
            held->startFrame = form("Form1")->frameGeometry().topLeft();
            xdotool({u"windowmove"_s, u"--sync"_s, QString::number(about->winId()), u"860"_s, u"40"_s});
        });
        wait(u"About aside"_s, [] { return form("Form4")->geometry().x() >= 800; });
        act(u"click the start window and its title bar"_s, [xdotool] {
            QWidget *start = form("Form1");
            const QPoint inside = start->mapToGlobal(QPoint(20, start->height() - 20));
            const QRect frame = start->frameGeometry();
            const QPoint title(frame.left() + 60, (frame.top() + start->geometry().top()) / 2);
            xdotool({u"mousemove"_s, QString::number(inside.x()), QString::number(inside.y()),
                     u"click"_s, u"1"_s, u"mousemove"_s, QString::number(title.x()),
                     QString::number(title.y()), u"click"_s, u"1"_s});
        });
        wait(u"the window manager settled"_s, [] { return true; }, 800);
        act(u"report the hold"_s, [held] {
            const QString out = run(u"xprop"_s, {u"-root"_s, u"-notype"_s, u"_NET_ACTIVE_WINDOW"_s});
            const WId active = out.section(u'#', 1).trimmed().section(u',', 0, 0).toULongLong(nullptr, 16);
            const QPoint after = form("Form1")->frameGeometry().topLeft();
            QJsonObject line;
            line[u"active"] = active == form("Form4")->winId()   ? u"Form4"_s
                              : active == form("Form1")->winId() ? u"Form1"_s
                                                                 : u"other"_s;
            line[u"start before"] = QJsonArray{held->startFrame.x(), held->startFrame.y()};
            line[u"start after"] = QJsonArray{after.x(), after.y()};
            std::printf("AGENT-HOLD %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        });
        act(u"About back"_s, [held] { form("Form4")->windowHandle()->setFramePosition(held->aboutAt); });
        wait(u"About back"_s, [held] { return form("Form4")->frameGeometry().topLeft() == held->aboutAt; });
    }

    void next()
    {
        if (m_index >= m_steps.size())
            return;
        Step &step = m_steps[m_index];
        if (!step.ready()) {
            m_waited += 20;
            if (m_waited > step.timeoutMs)
                fail(u"timed out waiting for: "_s + step.what);
            QTimer::singleShot(20, this, [this] { next(); });
            return;
        }
        auto run = [this] {
            Step &s = m_steps[m_index];
            if (s.action)
                s.action();
            ++m_index;
            m_waited = 0;
            QTimer::singleShot(0, this, [this] { next(); });
        };
        // Once ready, the window system gets its pause before the action.
        if (step.settleMs > 0)
            QTimer::singleShot(step.settleMs, this, run);
        else
            run();
    }

    std::vector<Step> m_steps;
    size_t m_index = 0;
    int m_waited = 0;  // milliseconds the current step has been polled
    QString m_close;
};

void startAgent()
{
    QTimer::singleShot(0, [] { new Agent; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAgent)
