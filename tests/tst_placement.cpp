// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Where a window stands and what size it has, for each ordering of news that
// real window managers and compositors were seen to send: the window
// system's news and the program's wishes go in, the requests to the window
// come out. A small fake plays the window system: it grants every request
// at once, as a window manager that honours them does, and tells what the
// row has it tell. tst_xframe and the desktop matrix show the same on real
// servers.

#include "figures.h"
#include "frames.h"

#include "toolkit/geometry.h"
#include "toolkit/placement.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTest>

#include <functional>

using toolkit::Placement;
using Frames = Placement::Frames;
using Rule = Placement::Rule;

namespace {

// A window whose definition asks for this outer size, with no menu bar and
// no control that the frame could cut.
constexpr QSize kOuter(328, 301);
const QRect kScreen(QPoint(0, 0), figures::TestScreen);

QString rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window system as the row plays it.
class FakeWindow : public Placement::Window {
public:
    QRect client{0, 0, 100, 100};
    // The place and size the native window has from the window system, not
    // taken in by the window yet (Qt's handling of the X server's events has
    // it, the widget not yet).
    std::optional<QRect> handed;
    Qt::WindowStates states;
    bool isMade = false;
    bool isExposed = false;
    QMargins told;
    bool enlargedByWM = false;
    bool tiles = false;   // marks windows maximised of its own accord, and lists no actions
    bool answers = true;  // a window manager runs that lists the frame request
    QList<Placement::Monitor> screens = QList<Placement::Monitor>(1, Placement::Monitor{kScreen, kScreen});
    std::optional<QRect> mainFrame;
    QStringList requests;
    QList<Placement::Later> pending;
    bool waiting = false;
    int known = 0;
    Placement *placement = nullptr;

    QRect geometry() const override { return client; }
    QRect handedGeometry() const override { return handed.value_or(client); }
    Qt::WindowStates state() const override { return states; }
    bool made() const override { return isMade; }
    bool exposed() const override { return isExposed; }
    QMargins toldFrame() const override { return told; }
    bool enlargedByWindowManager() const override { return enlargedByWM; }
    bool maximisedOnlyByWindowManager() const override { return tiles && (states & Qt::WindowMaximized); }
    int menuHeightAt(int) override { return 0; }
    QSize controlsExtent() const override { return QSize(0, 0); }
    QList<Placement::Monitor> monitors() const override { return screens; }
    std::optional<QRect> mainWindowFrame() const override { return mainFrame; }

    void resize(const QSize &size) override
    {
        if (size == client.size())
            return;
        client.setSize(size);
        requests << u"size %1x%2"_qs.arg(size.width()).arg(size.height());
    }
    // Qt carries a change of the window's geometry, as the window has it, out
    // on the native window's: where the native window has a geometry the
    // window has not taken in, a change of place alone keeps the native
    // window's size, and the window system is sent nothing where the native
    // window has the result already (the window then ends where the request
    // before took it). Told anyway, the window system gets the whole.
    void place(const QRect &to, bool tellAnyway) override
    {
        QRect sent = to;
        const std::optional<QRect> native = std::exchange(handed, std::nullopt);
        if (native && !tellAnyway) {
            if (to.size() == client.size())
                sent.setSize(native->size());
            if (sent == *native)
                return;
        }
        client = sent;
        requests << u"place "_qs + rect(sent) + (tellAnyway ? u" told"_qs : QString());
    }
    // Qt tells a window of its new state at once.
    void setState(Qt::WindowStates state) override
    {
        requests << (state ? u"state %1"_qs.arg(int(state)) : u"normal"_qs);
        const Qt::WindowStates old = std::exchange(states, state);
        placement->stateChanged(old);
    }
    bool askFrame() override
    {
        requests << u"ask"_qs;
        return answers;
    }
    void waitForAnswer(bool on) override { waiting = on; }
    void frameKnown() override { ++known; }
    void later(Placement::Later work) override { pending.append(work); }
    void modalBack() override { requests << u"modal back"_qs; }
};

// One window on one desktop, of a program of its own or of one it shares
// with other windows.
struct Desk {
    Placement::Program ownProgram;
    FakeWindow window;
    Placement placement;

    explicit Desk(Frames frames)
        : Desk(frames, ownProgram)
    {
    }
    Desk(Frames frames, Placement::Program &program)
        : placement(window, program, frames)
    {
        window.placement = &placement;
    }
    // The frame on the desktop, as the window's own frame gives it.
    QRect frameRect() const { return window.client.marginsAdded(placement.frame()); }
};

using Step = std::function<void(Desk &)>;
using Steps = QList<Step>;

// The program's wishes.
Step asked(QSize outer)
{
    return [outer](Desk &d) { d.placement.setSize({outer, QSize(-1, -1)}); };
}
const Step made = [](Desk &d) {
    d.window.isMade = true;
    d.placement.made();
};
const Step show = [](Desk &d) { d.placement.show(); };
const Step hide = [](Desk &d) {
    d.placement.hide();
    d.window.isExposed = false;
};
// Work the window handed back, as the event loop runs it: all of it, or the
// first piece alone.
const Step loop = [](Desk &d) {
    while (!d.window.pending.isEmpty())
        d.placement.run(d.window.pending.takeFirst());
};
const Step next = [](Desk &d) { d.placement.run(d.window.pending.takeFirst()); };
// From here on the requests are the row's to compare.
const Step mark = [](Desk &d) { d.window.requests.clear(); };

// The window system's news.
const Step mapped = [](Desk &d) {
    d.window.isExposed = true;
    d.placement.geometryTold(false);
};
// A window manager's frame extents (X11), told while the window is shown
// or hidden as it is now.
Step frameTold(QMargins frame)
{
    return [frame](Desk &d) {
        d.window.told = frame;
        d.placement.frameTold(!d.placement.shown());
    };
}
// Qt's own title bar made as the window goes on the screen (Wayland), before
// the compositor has configured it; none where the compositor draws its own.
Step decoratedAtShow(QMargins frame)
{
    return [frame](Desk &d) {
        d.window.told = frame;
        d.placement.decorated();
    };
}
// Qt's own title bar told along with the window's geometry once it is exposed.
Step decorated(QMargins frame)
{
    return [frame](Desk &d) {
        d.window.told = frame;
        d.window.isExposed = true;
        d.placement.geometryTold(false);
    };
}
// The window system hands the window a geometry of its own.
Step configured(QRect client)
{
    return [client](Desk &d) {
        const QRect old = std::exchange(d.window.client, client);
        d.window.handed.reset();
        if (client.size() != old.size())
            d.placement.resized(client.size());
        d.placement.geometryTold(client.topLeft() != old.topLeft());
    };
}
// A report of the window manager's, made before it had handled the
// program's last request, reaches the native window, not yet the window (a
// busy X server: Qt has read it, the widget has not had it) ...
Step reachedNativeWindow(QRect client)
{
    return [client](Desk &d) { d.window.handed = client; };
}
// ... or the window as well, which takes in its place alone: Qt tells of a
// size only where it differs from the one it reported last, and the
// program's own request for another size in between is no report.
Step placeTakenIn(QRect client)
{
    return [client](Desk &d) {
        d.window.handed = client;
        d.window.client.moveTopLeft(client.topLeft());
        d.placement.geometryTold(true);
    };
}
// The window manager's own word on the state (_NET_WM_STATE) ...
Step wmSaysEnlarged(bool enlarged)
{
    return [enlarged](Desk &d) {
        d.window.enlargedByWM = enlarged;
        d.placement.stateTold();
    };
}
// ... and the state as Qt has taken it in.
Step qtState(Qt::WindowStates state)
{
    return [state](Desk &d) {
        const Qt::WindowStates old = std::exchange(d.window.states, state);
        d.placement.stateChanged(old);
    };
}
const Step released = [](Desk &d) { d.placement.released(); };
// A modal window of the program opened over the window, which it disables,
// and closed.
const Step held = [](Desk &d) { d.placement.hold(true); };
const Step letGo = [](Desk &d) { d.placement.hold(false); };
const Step managerStarted = [](Desk &d) {
    d.window.answers = true;
    d.placement.windowManagerStarted();
};
// The bound passed: the window's single-shot wait is over.
const Step waitOver = [](Desk &d) {
    d.window.waiting = false;
    d.placement.answerWaitOver();
};

// What the row expects a request to be.
QString placed(const QRect &frameRect, QMargins frame, bool told = false)
{
    return u"place "_qs + rect(frameRect.marginsRemoved(frame)) + (told ? u" told"_qs : QString());
}
QString sized(QSize outer, QMargins frame)
{
    const QSize s = outer.shrunkBy(frame);
    return u"size %1x%2"_qs.arg(s.width()).arg(s.height());
}
// The frame where the screen-centre rule puts it on the given area.
QRect centred(QSize outer = kOuter, const QRect &area = kScreen)
{
    return QRect(toolkit::centredIn(outer, area), outer);
}

// A window placed on openbox, which answers the frame request before the
// window is shown, and the request log cleared.
Steps shownOnOpenbox()
{
    return {asked(kOuter), made, frameTold(frames::openbox), show, mapped, mark};
}

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Frames)
Q_DECLARE_METATYPE(Rule)
Q_DECLARE_METATYPE(Placement::Monitor)

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void orderings_data();
    void orderings();
    void twoWindowsOnKWin();
    void decoratedAtShowing_data();
    void decoratedAtShowing();
    void frameAnswer_data();
    void frameAnswer();
    void monitorsAndPanels_data();
    void monitorsAndPanels();
};

// Each row: who tells the frames, the news and wishes in order, the requests
// made from the last mark on, and where the frame stands at the end.
void TestPlacement::orderings_data()
{
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QRect>("frameAtEnd");

    const QRect middle = centred();
    const Steps before{asked(kOuter), made, mark};

    // Window managers that answer the request before the first showing: the
    // window is mapped once, at its final size and place.
    for (const auto &[name, frame] : {std::pair{"openbox", frames::openbox}, std::pair{"xfwm4", frames::xfwm4},
                                      std::pair{"mutter", frames::mutter}}) {
        QTest::addRow("%s answers before showing", name)
            << Frames::WindowManager << (before + Steps{frameTold(frame), show, mapped, frameTold(frame)})
            << QStringList{sized(kOuter, frame), placed(middle, frame, true)} << middle;
    }

    // KWin tells a frame only once the window is mapped: the program's first
    // window is corrected once, placed by its rule again with its frame ...
    QTest::addRow("KWin, the first window")
        << Frames::WindowManager
        << Steps{[](Desk &d) { d.window.answers = false; }, asked(kOuter), made, mark, show, mapped,
                 frameTold(frames::kwin)}
        << QStringList{placed(middle, frames::none, true), placed(middle, frames::kwin)} << middle;
    // ... and a later one is shown with the frame KWin told for the first,
    // which its own confirms (twoWindowsOnKWin plays both windows).

    // Shown again: where the frame stood, whatever the window manager did
    // with the hidden window. openbox sets a hidden window's frame to none
    // as it lets it go; a close request reaching it late changes nothing here.
    const QRect moved(QPoint(40, 30), kOuter);
    QTest::addRow("moved, hidden, told none, shown")
        << Frames::WindowManager
        << (shownOnOpenbox() + Steps{configured(moved.marginsRemoved(frames::openbox)), hide,
                                     frameTold(frames::none), configured(QRect(0, 0, 326, 276)), show, mapped})
        << QStringList{placed(moved, frames::openbox, true)} << moved;
    QTest::addRow("resized by the player, hidden, shown")
        << Frames::WindowManager
        << (shownOnOpenbox()
            + Steps{configured(QRect(middle.topLeft(), QSize(400, 300)).marginsRemoved(frames::openbox)), hide, mark,
                    configured(QRect(0, 0, 10, 10)), show})
        << QStringList{sized(QSize(400, 300), frames::openbox),
                       placed(QRect(middle.topLeft(), QSize(400, 300)), frames::openbox, true)}
        << QRect(middle.topLeft(), QSize(400, 300));
    QTest::addRow("minimised, then closed, shown")
        << Frames::WindowManager
        << (shownOnOpenbox() + Steps{qtState(Qt::WindowMinimized), hide, show})
        << QStringList{u"normal"_qs, placed(middle, frames::openbox, true)} << middle;

    // A window with no maximise box maximised by the window manager, which
    // tells its state and the maximised frame in either order, and the
    // normal frame again before or after the state goes back: the window
    // goes back to its size and place.
    const QRect screenClient = kScreen.marginsRemoved(frames::openboxMaximised);
    const Steps maximise{wmSaysEnlarged(true), frameTold(frames::openboxMaximised), configured(screenClient),
                         qtState(Qt::WindowMaximized)};
    const Steps maximiseFrameFirst{frameTold(frames::openboxMaximised), wmSaysEnlarged(true),
                                   qtState(Qt::WindowMaximized), configured(screenClient)};
    const Steps back{loop, frameTold(frames::openbox), wmSaysEnlarged(false), loop};
    const Steps backStateFirst{loop, wmSaysEnlarged(false), frameTold(frames::openbox), loop};
    const QStringList leftAndBack{u"normal"_qs, placed(middle, frames::openbox), placed(middle, frames::openbox, true)};
    QTest::addRow("maximised: state, frame; back: frame, state")
        << Frames::WindowManager << (shownOnOpenbox() + maximise + back) << leftAndBack << middle;
    // A maximised frame told while neither the state nor Qt says maximised
    // yet is taken for the window's own, until the state passes it over
    // (openbox tells the frame first both ways).
    const QString onMaximisedFrame = placed(middle, frames::openboxMaximised);
    QTest::addRow("maximised: frame, state; back: frame, state")
        << Frames::WindowManager << (shownOnOpenbox() + maximiseFrameFirst + back)
        << QStringList{onMaximisedFrame, u"normal"_qs, onMaximisedFrame,
                       placed(middle, frames::openboxMaximised, true), placed(middle, frames::openbox)}
        << middle;
    QTest::addRow("maximised: state, frame; back: state, frame")
        << Frames::WindowManager << (shownOnOpenbox() + maximise + backStateFirst)
        << (leftAndBack + QStringList{onMaximisedFrame, placed(middle, frames::openbox)}) << middle;
    // With a busy X server, the window manager's reports of the window's
    // geometry reach the native window before the window. The normal place
    // openbox reports as it takes the maximised state away, before it has
    // handled the size fitted to the maximised frame: Qt's native window has
    // the place the window goes back to already, and Qt would send nothing.
    const QRect middleClient = middle.marginsRemoved(frames::openbox);
    QTest::addRow("maximised: state, frame; back: state, normal place reported early, frame")
        << Frames::WindowManager
        << (shownOnOpenbox() + maximise
            + Steps{loop, wmSaysEnlarged(false), reachedNativeWindow(middleClient), frameTold(frames::openbox),
                    loop})
        << (leftAndBack + QStringList{onMaximisedFrame, placed(middle, frames::openbox, true)}) << middle;
    // The maximised geometry reported late, after the program asked for its
    // own size: the window takes in the report's place alone, and Qt would
    // move the native window at the maximised size.
    QTest::addRow("maximised: state, frame; its size asked, maximised geometry reported late; back")
        << Frames::WindowManager
        << (shownOnOpenbox() + maximise
            + Steps{next, placeTakenIn(screenClient), next, frameTold(frames::openbox), wmSaysEnlarged(false), loop})
        << QStringList{u"normal"_qs, placed(middle, frames::openbox), placed(middle, frames::openbox, true)}
        << middle;

    // sway's Xwayland tiles every window: it marks it maximised and lists no
    // actions. The tile is its placement: the window keeps it, and at its
    // next showing asks no size or place of its own.
    const QRect tile(0, 0, 640, 1024);
    QTest::addRow("sway's Xwayland tile")
        << Frames::WindowManager
        << (before + Steps{frameTold(frames::none), show, [](Desk &d) { d.window.tiles = true; }, configured(tile),
                           mapped, qtState(Qt::WindowMaximized), loop, mark, hide, show, mapped, loop})
        << QStringList{} << tile;

    // A window manager that ends of its own accord lets its windows go:
    // mutter then leaves the client where its frame stood, its title bar's
    // height higher, and the next window manager frames it there. Killed,
    // it leaves the client where it was. Either way the window goes back.
    const Steps onMutter{asked(kOuter), made, frameTold(frames::mutter), show, mapped, mark};
    QTest::addRow("mutter told to end and started again")
        << Frames::WindowManager
        << (onMutter + Steps{released, configured(QRect(middle.topLeft(), kOuter.shrunkBy(frames::mutter))),
                             frameTold(frames::mutter)})
        << QStringList{placed(middle, frames::mutter)} << middle;
    QTest::addRow("mutter killed and started again")
        << Frames::WindowManager << (onMutter + Steps{released, frameTold(frames::mutter)})
        << QStringList{placed(middle, frames::mutter, true)} << middle;
    // Let go while shown and hidden before another window manager frames
    // it: where the window stood while let go is not the player's place;
    // it comes back where its frame stood.
    QTest::addRow("mutter told to end, hidden, started again")
        << Frames::WindowManager
        << (onMutter + Steps{released, configured(QRect(middle.topLeft(), kOuter.shrunkBy(frames::mutter))), hide,
                             frameTold(frames::mutter), show, mapped})
        << QStringList{placed(middle, frames::mutter, true)} << middle;
    QTest::addRow("another window manager takes over")
        << Frames::WindowManager << (shownOnOpenbox() + Steps{released, frameTold(frames::xfwm4)})
        << QStringList{placed(middle, frames::xfwm4)} << middle;
    // Hidden and shown again at once on a busy machine: mutter takes the
    // hidden window out of its frame only after the program has shown it
    // again, and first tells the client its new place, where the frame
    // stood, which the window takes in before it hears that it was let go.
    // That news is of the showing before; this one stands where it was
    // placed, and mutter frames it there.
    QTest::addRow("mutter, hidden and shown again before it let the hidden window go")
        << Frames::WindowManager
        << (onMutter + Steps{hide, show, configured(QRect(middle.topLeft(), kOuter.shrunkBy(frames::mutter))),
                             released, configured(middle.marginsRemoved(frames::mutter)),
                             frameTold(frames::mutter), mapped})
        << QStringList{placed(middle, frames::mutter, true)} << middle;

    // Held under the About window: a move the window manager makes of it
    // (its title bar dragged) is undone, and minimised (which takes the
    // About window along) it comes back with the About window, active. Let
    // go, or hidden and shown again, it is the window manager's as before.
    QTest::addRow("held, moved by the window manager")
        << Frames::WindowManager
        << (shownOnOpenbox() + Steps{held, configured(moved.marginsRemoved(frames::openbox))})
        << QStringList{placed(middle, frames::openbox)} << middle;
    QTest::addRow("held, minimised")
        << Frames::WindowManager << (shownOnOpenbox() + Steps{held, qtState(Qt::WindowMinimized)})
        << QStringList{u"normal"_qs, u"modal back"_qs} << middle;
    QTest::addRow("held, let go, minimised and moved")
        << Frames::WindowManager
        << (shownOnOpenbox()
            + Steps{held, letGo, qtState(Qt::WindowMinimized), qtState({}), configured(moved.marginsRemoved(frames::openbox))})
        << QStringList{} << moved;
    QTest::addRow("held, hidden, shown, moved")
        << Frames::WindowManager
        << (shownOnOpenbox() + Steps{held, hide, show, mapped, mark, configured(moved.marginsRemoved(frames::openbox))})
        << QStringList{} << moved;
    // Let go by the window manager while held: mutter told to end leaves the
    // client where its frame stood, which is undone; the next window manager
    // frames it where it stood. One with another frame takes it over where
    // its frame stood, and it is held there.
    QTest::addRow("held, mutter told to end and started again")
        << Frames::WindowManager
        << (onMutter + Steps{held, released, configured(QRect(middle.topLeft(), kOuter.shrunkBy(frames::mutter))),
                             frameTold(frames::mutter)})
        << QStringList{placed(middle, frames::mutter), placed(middle, frames::mutter, true)} << middle;
    QTest::addRow("held, another window manager takes over")
        << Frames::WindowManager
        << (shownOnOpenbox() + Steps{held, released, frameTold(frames::xfwm4),
                                     configured(moved.marginsRemoved(frames::xfwm4))})
        << QStringList{placed(middle, frames::xfwm4), placed(middle, frames::xfwm4)} << middle;

    // Qt draws the title bar (GNOME; KWin and sway, which are left no
    // decoration to offer): made anew at every showing as the window goes on
    // the screen, before the compositor's first configure and the window's
    // first buffer, which the compositor places. The first showing is fitted
    // to it then, inside its outer size; from the compositor's configure on,
    // nothing changes.
    const Steps qtTitleBar{show, decoratedAtShow(frames::qtDecoration)};
    QTest::addRow("Qt's own title bar, the first showing")
        << Frames::QtDecorations << (before + Steps{show, decoratedAtShow(frames::qtDecoration)})
        << QStringList{placed(middle, frames::none, true), placed(middle, frames::qtDecoration)} << middle;
    QTest::addRow("Qt's own title bar, once configured")
        << Frames::QtDecorations
        << (before + qtTitleBar + Steps{mark, mapped, configured(middle.marginsRemoved(frames::qtDecoration))})
        << QStringList{} << middle;
    // Shown again with the title bar of its last showing: one request, at the
    // final size, before the window goes on the screen.
    QTest::addRow("Qt's own title bar, shown again")
        << Frames::QtDecorations << (before + qtTitleBar + Steps{mapped, hide, mark} + qtTitleBar + Steps{mapped})
        << QStringList{placed(middle, frames::qtDecoration, true)} << middle;
    // Made only with the compositor's answer on how it wants them (sway
    // asked for Qt's decorations), told once the window is exposed: fitted
    // to them where it stands. Every showing starts with no frame, as the
    // first: the compositor puts each where a window of its outer size goes.
    const Steps answered{show, decoratedAtShow(frames::none), decorated(frames::qtDecoration)};
    QTest::addRow("Qt's own title bar told at the expose")
        << Frames::QtDecorations
        << (before + Steps{show, decoratedAtShow(frames::none), mark, decorated(frames::qtDecoration)})
        << QStringList{placed(middle, frames::qtDecoration)} << middle;
    QTest::addRow("Qt's own title bar told at the expose, shown again")
        << Frames::QtDecorations << (before + answered + Steps{hide, mark} + answered)
        << QStringList{sized(kOuter, frames::none), placed(middle, frames::none, true),
                       placed(middle, frames::qtDecoration)}
        << middle;
    // A compositor that takes the size of a window drawing its own title bar
    // for the size inside it: the window asks for its size again.
    QTest::addRow("Qt's title bar taken off the size")
        << Frames::QtDecorations
        << (before + qtTitleBar + Steps{mapped, mark,
                           configured(QRect(middle.marginsRemoved(frames::qtDecoration).topLeft(),
                                            kOuter.shrunkBy(frames::qtDecoration).shrunkBy(frames::qtDecoration))),
                           loop})
        << QStringList{sized(kOuter, frames::qtDecoration)} << middle;
    // A compositor that draws the title bars itself (sway where Qt lets it):
    // Qt makes none, and the window is its definition's size.
    QTest::addRow("the compositor's own title bars")
        << Frames::QtDecorations
        << (before + Steps{show, decoratedAtShow(frames::none), mapped, hide, mark}
            + Steps{show, decoratedAtShow(frames::none), mapped})
        << QStringList{placed(middle, frames::none, true)} << middle;
    // A tiling compositor hands the window its tile in its first configure:
    // the tile is the window system's, and the window takes it.
    QTest::addRow("Qt's title bar, then a tile")
        << Frames::QtDecorations
        << (before + qtTitleBar + Steps{mark, configured(tile.marginsRemoved(frames::qtDecoration)), mapped})
        << QStringList{} << tile;
    // The tile handed to the native window before the window itself has
    // taken it in, and the window exposed meanwhile.
    QTest::addRow("Qt's title bar, a tile handed before taken in")
        << Frames::QtDecorations
        << (before + qtTitleBar
            + Steps{mark, [tile](Desk &d) { d.window.handed = tile.marginsRemoved(frames::qtDecoration); },
                    mapped, configured(tile.marginsRemoved(frames::qtDecoration))})
        << QStringList{} << tile;
}

void TestPlacement::orderings()
{
    QFETCH(Frames, frames);
    QFETCH(Steps, steps);
    QFETCH(QStringList, requests);
    QFETCH(QRect, frameAtEnd);

    Desk desk(frames);
    desk.placement.setRule(Rule::ScreenCenter);
    desk.placement.setMaximisable(false);
    for (const Step &step : std::as_const(steps))
        step(desk);
    QCOMPARE(desk.window.requests.join(u" | "), requests.join(u" | "));
    QCOMPARE(desk.frameRect(), frameAtEnd);
}

// Two windows of one program on KWin, which tells a window's frame only once
// it is mapped: the first is corrected once its frame is told; the second,
// made and shown after that, is sized and placed with the first one's frame
// from the start, and its own confirms it.
void TestPlacement::twoWindowsOnKWin()
{
    Placement::Program program;
    Desk first(Frames::WindowManager, program);
    Desk second(Frames::WindowManager, program);
    const QRect middle = centred();
    const Steps showing{mark, show, mapped, frameTold(frames::kwin)};
    for (Desk *desk : {&first, &second}) {
        desk->window.answers = false;
        desk->placement.setRule(Rule::ScreenCenter);
        desk->placement.setMaximisable(false);
        for (const Step &step : {asked(kOuter), made})
            step(*desk);
    }

    for (const Step &step : showing)
        step(first);
    QCOMPARE(first.window.requests.join(u" | "),
             QStringList({placed(middle, frames::none, true), placed(middle, frames::kwin)}).join(u" | "));
    for (const Step &step : showing)
        step(second);
    QCOMPARE(second.window.requests.join(u" | "),
             QStringList({sized(kOuter, frames::kwin), placed(middle, frames::kwin, true)}).join(u" | "));
    QCOMPARE(second.frameRect(), middle);
}

// Whether Qt made the window's decorations as it went on the screen, before
// the compositor's first configure, at its last showing: a window of fixed
// size is bounded by that (toolkit/form.cpp), as the compositor reads its
// bounds with them (mutter) or floats it only with bounds of one size (sway).
void TestPlacement::decoratedAtShowing_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("decorated");

    const Steps before{asked(kOuter), made};
    const Steps qtTitleBar{show, decoratedAtShow(frames::qtDecoration), mapped};
    QTest::addRow("Qt's, as it goes on the screen") << (before + qtTitleBar) << true;
    QTest::addRow("the same, hidden") << (before + qtTitleBar + Steps{hide}) << true;
    QTest::addRow("Qt's, with the compositor's answer")
        << (before + Steps{show, decoratedAtShow(frames::none), decorated(frames::qtDecoration)}) << false;
    QTest::addRow("Qt's, then with the compositor's answer")
        << (before + qtTitleBar
            + Steps{hide, show, decoratedAtShow(frames::none), decorated(frames::qtDecoration)})
        << false;
    QTest::addRow("the compositor's own") << (before + Steps{show, decoratedAtShow(frames::none), mapped}) << false;
}

void TestPlacement::decoratedAtShowing()
{
    QFETCH(Steps, steps);
    QFETCH(bool, decorated);

    Desk desk(Frames::QtDecorations);
    desk.placement.setRule(Rule::ScreenCenter);
    for (const Step &step : std::as_const(steps))
        step(desk);
    QCOMPARE(desk.placement.decoratedAtShowing(), decorated);
}

// The main window is shown once the frame is known. A window manager that
// was killed leaves its word on the root window: nothing is asked, and
// nothing waited for. One that never answers is waited for no longer than
// the bound. One started later is asked, and frames a hidden window by its
// answer and a shown one as it takes it over.
void TestPlacement::frameAnswer_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("known");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QRect>("frameAtEnd");

    const QRect middle = centred();
    QTest::addRow("answered") << true << Steps{frameTold(frames::openbox), show, mapped} << 1
                              << QStringList{sized(kOuter, frames::openbox), placed(middle, frames::openbox, true)}
                              << middle;
    QTest::addRow("dead window manager")
        << false << Steps{show, mapped} << 0 << QStringList{placed(middle, frames::none, true)} << middle;
    QTest::addRow("silent window manager")
        << true << Steps{waitOver, show, mapped, waitOver} << 1 << QStringList{placed(middle, frames::none, true)}
        << middle;
    QTest::addRow("silent, answering after the showing")
        << true << Steps{waitOver, show, mapped, frameTold(frames::openbox)} << 1
        << QStringList{placed(middle, frames::none, true), placed(middle, frames::openbox)} << middle;
    QTest::addRow("dead, openbox started while hidden")
        << false << Steps{managerStarted, frameTold(frames::openbox), show, mapped} << 1
        << QStringList{u"ask"_qs, sized(kOuter, frames::openbox), placed(middle, frames::openbox, true)} << middle;
    QTest::addRow("dead, openbox started while shown")
        << false << Steps{show, mapped, managerStarted, frameTold(frames::openbox)} << 0
        << QStringList{placed(middle, frames::none, true), placed(middle, frames::openbox)} << middle;
}

void TestPlacement::frameAnswer()
{
    QFETCH(bool, answers);
    QFETCH(Steps, steps);
    QFETCH(int, known);
    QFETCH(QStringList, requests);
    QFETCH(QRect, frameAtEnd);

    Desk desk(Frames::WindowManager);
    desk.placement.setRule(Rule::ScreenCenter);
    desk.window.answers = answers;
    asked(kOuter)(desk);
    desk.window.requests.clear();
    made(desk);
    QCOMPARE(desk.window.requests, QStringList{u"ask"_qs});
    QCOMPARE(desk.placement.answerAwaited(), answers);
    QCOMPARE(desk.window.waiting, answers);
    desk.window.requests.clear();
    for (const Step &step : std::as_const(steps))
        step(desk);
    QCOMPARE(desk.window.known, known);
    QVERIFY(!desk.placement.answerAwaited());
    QVERIFY(!desk.window.waiting);
    QCOMPARE(desk.window.requests.join(u" | "), requests.join(u" | "));
    QCOMPARE(desk.frameRect(), frameAtEnd);
}

// The rule's monitor, and the work area: the screen-centre rule centres on
// the primary monitor; a window centred over the main window stays on the
// main window's monitor; no title bar goes under a panel.
void TestPlacement::monitorsAndPanels_data()
{
    QTest::addColumn<QList<Placement::Monitor>>("monitors");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QPoint>("framePosition");

    const QSize w = figures::TestScreen;
    const QRect left(QPoint(0, 0), w);
    const QRect right(QPoint(w.width(), 0), w);
    const QSize about(384, 360);
    QTest::addRow("right monitor primary")
        << QList<Placement::Monitor>{{right, right}, {left, left}} << Rule::ScreenCenter << kOuter << QRect()
        << centred(kOuter, right).topLeft();
    QTest::addRow("left monitor primary")
        << QList<Placement::Monitor>{{left, left}, {right, right}} << Rule::ScreenCenter << kOuter << QRect()
        << centred(kOuter, left).topLeft();
    // Centred over a main window at the seam's left, the dialog would cross
    // it: it stays whole on the main window's monitor.
    const QRect atSeam(QPoint(w.width() - kOuter.width(), 163), kOuter);
    QTest::addRow("over the main window at the seam")
        << QList<Placement::Monitor>{{right, right}, {left, left}} << Rule::MainFormCenter << about << atSeam
        << QPoint(w.width() - about.width(), toolkit::centredIn(about, atSeam).y());
    QTest::addRow("over the main window on the right monitor")
        << QList<Placement::Monitor>{{left, left}, {right, right}} << Rule::MainFormCenter << about
        << centred(kOuter, right) << toolkit::centredIn(about, centred(kOuter, right));

    // A short screen with a panel: the rule's place would put the title bar
    // under a top panel, or the bottom edge under a bottom one.
    const QRect shortScreen(0, 0, w.width(), 500);
    const QSize tall(553, 400);
    QTest::addRow("panel at the top")
        << QList<Placement::Monitor>{{shortScreen, shortScreen.adjusted(0, 60, 0, 0)}} << Rule::ScreenCenter << tall
        << QRect() << QPoint(centred(tall, shortScreen).x(), 60);
    QTest::addRow("panel at the bottom")
        << QList<Placement::Monitor>{{shortScreen, shortScreen.adjusted(0, 0, 0, -60)}} << Rule::ScreenCenter << tall
        << QRect() << QPoint(centred(tall, shortScreen).x(), 440 - tall.height());
    QTest::addRow("taller than the work area")
        << QList<Placement::Monitor>{{shortScreen, shortScreen.adjusted(0, 60, 0, -60)}} << Rule::ScreenCenter
        << QSize(553, 471) << QRect() << QPoint(centred(QSize(553, 471), shortScreen).x(), 60);
}

void TestPlacement::monitorsAndPanels()
{
    QFETCH(QList<Placement::Monitor>, monitors);
    QFETCH(Rule, rule);
    QFETCH(QSize, outer);
    QFETCH(QRect, mainFrame);
    QFETCH(QPoint, framePosition);

    Desk desk(Frames::WindowManager);
    desk.placement.setRule(rule);
    desk.window.screens = monitors;
    if (mainFrame.isValid())
        desk.window.mainFrame = mainFrame;
    for (const Step &step : {asked(outer), made, frameTold(frames::openbox), show, mapped})
        step(desk);
    QCOMPARE(desk.frameRect(), QRect(framePosition, outer));
    // Shown again where it stood, on the same monitor.
    for (const Step &step : {hide, show, mapped})
        step(desk);
    QCOMPARE(desk.frameRect(), QRect(framePosition, outer));
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
