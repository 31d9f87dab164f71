// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A window manager tells a window's frame (_NET_FRAME_EXTENTS) and its state
// (_NET_WM_STATE) as two properties, in an order of its own: openbox, coming
// back from maximising a window, tells the normal frame before it takes the
// maximised state away, and a loaded machine may let the program read one
// before the other is told. Here the test itself plays the window manager,
// in a virtual X server with no other one, and tells the two in every order,
// each taken in by the program before the next comes: whatever the order,
// the window ends where it stood, at its size, with its own frame. It also
// plays two window managers' ways that the program must meet: sway's
// Xwayland, which tiles a window by maximising it, and mutter's estimate of a
// frame asked for before the window is mapped; and window managers that
// cannot answer: one killed, one that never answers, one started late. And
// it reads, as mutter does, the counter each window keeps of its frames.

#include "../frames.h"
#include "../testing.h"
#include "../waits.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "toolkit/geometry.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A frame as _NET_FRAME_EXTENTS has it: left, right, top, bottom.
using Extents = std::array<uint32_t, 4>;
constexpr Extents extentsOf(const QMargins &frame)
{
    return {uint32_t(frame.left()), uint32_t(frame.right()), uint32_t(frame.top()), uint32_t(frame.bottom())};
}

// The frames openbox draws around the start window: normal, maximised and
// full screen.
constexpr Extents kNormalFrame = extentsOf(frames::openbox);
constexpr Extents kMaximisedFrame = extentsOf(frames::openboxMaximised);
constexpr Extents kFullScreenFrame = extentsOf(frames::openboxFullScreen);

// The test's own connection to the X server, on which it plays the window
// manager.
class FakeWindowManager {
public:
    FakeWindowManager()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~FakeWindowManager() { xcb_disconnect(m_connection); }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Lists what this window manager supports on the root window, as a
    // running one does: the frame extents, the maximised and full-screen
    // states, and, as every desktop's window manager does, the list of
    // actions the player may take on each window. sway's Xwayland keeps no
    // such list.
    //
    // A window manager that answers frame requests (_NET_REQUEST_FRAME_EXTENTS)
    // also lists them, and the program then asks for each window's frame.
    enum class ActionList { Kept, None };
    enum class FrameRequests { NotAnswered, Answered };
    void announce(ActionList actions = ActionList::Kept, FrameRequests requests = FrameRequests::NotAnswered)
    {
        if (!connected())
            return;
        std::vector<xcb_atom_t> supported{atom("_NET_FRAME_EXTENTS"), atom("_NET_WM_STATE"),
                                          atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                          atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_WM_STATE_FULLSCREEN")};
        if (actions == ActionList::Kept)
            supported.push_back(atom("_NET_WM_ALLOWED_ACTIONS"));
        if (requests == FrameRequests::Answered) {
            supported.push_back(atom("_NET_REQUEST_FRAME_EXTENTS"));
            // The requests are sent to the root window for whoever listens
            // to its children's news.
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connection, root(), XCB_CW_EVENT_MASK, &mask);
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root(), atom("_NET_SUPPORTED"), XCB_ATOM_ATOM,
                            32, uint32_t(supported.size()), supported.data());
        showSignOfLife();
        waitUntilDone();
    }

    // A running window manager's sign of life: a window of its own that
    // names itself in _NET_SUPPORTING_WM_CHECK, and that the root window's
    // property of that name names too. The root window's property is set
    // anew, as a window manager does when it starts.
    void showSignOfLife()
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        if (m_checkWindow == XCB_WINDOW_NONE) {
            m_checkWindow = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_checkWindow, root(), -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_checkWindow, check, XCB_ATOM_WINDOW, 32, 1,
                                &m_checkWindow);
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root(), check, XCB_ATOM_WINDOW, 32, 1,
                            &m_checkWindow);
        waitUntilDone();
    }

    // Dies as a killed window manager does: its windows go with its
    // connection, what it set on the root window stays.
    void die()
    {
        if (m_checkWindow != XCB_WINDOW_NONE)
            xcb_destroy_window(m_connection, m_checkWindow);
        m_checkWindow = XCB_WINDOW_NONE;
        waitUntilDone();
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    // Moves and sizes the window as a window manager does (with none
    // running, the X server does it at once).
    void place(xcb_window_t window, const QRect &geometry)
    {
        const uint32_t values[] = {uint32_t(geometry.x()), uint32_t(geometry.y()), uint32_t(geometry.width()),
                                   uint32_t(geometry.height())};
        xcb_configure_window(m_connection, window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        waitUntilDone();
    }

    // The SYNC counters the window's _NET_WM_SYNC_REQUEST_COUNTER names.
    std::vector<xcb_sync_counter_t> syncCounters(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, false, window, atom("_NET_WM_SYNC_REQUEST_COUNTER"),
                                                    XCB_ATOM_CARDINAL, 0, 8),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto *counters = static_cast<const xcb_sync_counter_t *>(xcb_get_property_value(reply.get()));
        return {counters, counters + xcb_get_property_value_length(reply.get()) / 4};
    }

    // The counter's value now, or -1 where there is no such counter.
    int64_t counterValue(xcb_sync_counter_t counter)
    {
        std::unique_ptr<xcb_sync_query_counter_reply_t, decltype(&std::free)> reply(
            xcb_sync_query_counter_reply(m_connection, xcb_sync_query_counter(m_connection, counter), nullptr),
            &std::free);
        return reply ? (int64_t(reply->counter_value.hi) << 32) | reply->counter_value.lo : -1;
    }

    // The windows whose frame the program has asked for since the last call.
    std::vector<xcb_window_t> frameRequests()
    {
        std::vector<xcb_window_t> windows;
        const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (message->type == request)
                    windows.push_back(message->window);
            }
            std::free(event);
        }
        return windows;
    }

    // Whether mutter, asked for the window's frame, estimates one: it reads
    // the decorations field of the window's Motif hints whatever their flags
    // say, and estimates no frame at all where the field is 0, though it then
    // maps the window with a title bar.
    bool mutterEstimatesAFrame(xcb_window_t window)
    {
        const xcb_atom_t motif = atom("_MOTIF_WM_HINTS");
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, xcb_get_property(m_connection, false, window, motif, motif, 0, 5),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 12)
            return true;
        return static_cast<const uint32_t *>(xcb_get_property_value(reply.get()))[2] != 0;
    }

    // The window's place and size as the X server has them.
    QRect geometryOf(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    void setFrame(xcb_window_t window, const Extents &extents)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents.data());
        waitUntilDone();
    }

    // Sets the window's state to the named atoms (none: normal).
    void setState(xcb_window_t window, const QByteArrayList &names)
    {
        std::vector<xcb_atom_t> states;
        for (const QByteArray &name : names)
            states.push_back(atom(name.constData()));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                            32, uint32_t(states.size()), states.data());
        waitUntilDone();
    }

private:
    // Sends what is queued and waits until the X server has done it.
    void waitUntilDone()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_checkWindow = XCB_WINDOW_NONE;
};

// Counts the property changes of one window that reach the program, before
// Qt makes anything of them.
class PropertyNews : public QAbstractNativeEventFilter {
public:
    explicit PropertyNews(xcb_window_t window)
        : m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyNews() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    int count = 0;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t *>(event)->window == m_window)
            ++count;
        return false;
    }

private:
    xcb_window_t m_window;
};

// What a value read at each event of one type to an object was, before the
// object handles it: at each expose of a window that leaves it exposed, or
// each paint of a widget.
class ValuesAt : public QObject {
public:
    ValuesAt(QObject *object, QEvent::Type type, std::function<int64_t()> read)
        : m_type(type)
        , m_read(std::move(read))
    {
        // Installed after the object's own filters: called before them.
        object->installEventFilter(this);
    }

    std::vector<int64_t> values;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type
            && (m_type != QEvent::Expose || static_cast<QWindow *>(watched)->isExposed()))
            values.push_back(m_read());
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<int64_t()> m_read;
};

} // namespace

Q_DECLARE_METATYPE(Extents)

class TestXFrame : public WindowSetTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void enlargedAndBackInAnyOrder_data();
    void enlargedAndBackInAnyOrder();
    void tileOfAWindowManagerListingNoActions();
    void everyWindowAskedForWithItsTitleBar();
    void frameAskedOnlyOfARunningWindowManager_data();
    void frameAskedOnlyOfARunningWindowManager();
    void silentWindowManagerWaitedForWithinTheBound();
    void windowManagerStartedLaterIsAsked();
    void everyShowingCountsItsFrame();

private:
    // The windows built anew, now that the window manager is as the test
    // wants it: the main window asks for its frame as it is built.
    static void rebuildWindows();

    // Tells one thing as the window manager and waits until the program has
    // taken it in: the property change has reached it, and what it queued on
    // it has run.
    template<typename Tell>
    void tell(Tell told);

    FakeWindowManager m_manager;
    std::unique_ptr<PropertyNews> m_news;
};

void TestXFrame::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(m_manager.connected());
}

template<typename Tell>
void TestXFrame::tell(Tell told)
{
    const int before = m_news->count;
    told();
    QTRY_VERIFY_WITH_TIMEOUT(m_news->count > before, kTimeoutMs);
    // Qt's window-system events and the window's queued handlers.
    QVERIFY(settleEventLoop(kTimeoutMs));
}

void TestXFrame::enlargedAndBackInAnyOrder_data()
{
    QTest::addColumn<QByteArrayList>("enlarged");
    QTest::addColumn<Extents>("enlargedFrame");
    QTest::addColumn<bool>("frameFirstWhenMaximising");
    QTest::addColumn<bool>("frameFirstWhenRestoring");
    const QByteArrayList maximised{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
    const QByteArrayList fullScreen{"_NET_WM_STATE_FULLSCREEN"};
    for (const auto &[name, states, frame] : {std::tuple{"maximised", maximised, kMaximisedFrame},
                                              std::tuple{"full screen", fullScreen, kFullScreenFrame}}) {
        QTest::addRow("%s: state, then frame; state, then frame", name) << states << frame << false << false;
        QTest::addRow("%s: frame, then state; state, then frame", name) << states << frame << true << false;
        QTest::addRow("%s: state, then frame; frame, then state", name) << states << frame << false << true;
        QTest::addRow("%s: frame, then state; frame, then state (openbox)", name)
            << states << frame << true << true;
    }
}

void TestXFrame::enlargedAndBackInAnyOrder()
{
    QFETCH(QByteArrayList, enlarged);
    QFETCH(Extents, enlargedFrame);
    QFETCH(bool, frameFirstWhenMaximising);
    QFETCH(bool, frameFirstWhenRestoring);
    m_manager.announce();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1, kTimeoutMs));
    const auto window = xcb_window_t(Form1->winId());
    m_news = std::make_unique<PropertyNews>(window);

    // Framed: the window fits its definition's outer size to the frame.
    tell([&] { m_manager.setFrame(window, kNormalFrame); });
    const QSize outer = rectOf(definitionOf(u"Form1"_s).value(u"outer")).size();
    QTRY_COMPARE_WITH_TIMEOUT(Form1->size(), outer.shrunkBy(frames::openbox), kTimeoutMs);
    const QRect stood = Form1->geometry();

    // The window manager tells a frame and a state, one after the other, in
    // the row's order.
    const auto tellBoth = [&](bool frameFirst, const Extents &frame, const QByteArrayList &states) {
        const auto tellFrame = [&] { tell([&] { m_manager.setFrame(window, frame); }); };
        const auto tellState = [&] { tell([&] { m_manager.setState(window, states); }); };
        if (frameFirst) {
            tellFrame();
            tellState();
        } else {
            tellState();
            tellFrame();
        }
    };

    // Maximised or made full screen by the window manager, though it has no
    // maximise box: it asks to be restored at once.
    tellBoth(frameFirstWhenMaximising, enlargedFrame, enlarged);
    QTRY_VERIFY_WITH_TIMEOUT(!(Form1->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)), kTimeoutMs);

    // Restored by the window manager.
    tellBoth(frameFirstWhenRestoring, kNormalFrame, {});
    QTRY_COMPARE_WITH_TIMEOUT(Form1->frameMargins(), frames::openbox, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(Form1->geometry(), stood, kTimeoutMs);
}

// sway's Xwayland tiles a window by marking it maximised and handing it the
// tile, and keeps no list of the actions the player may take on a window: a
// maximised state there is the window manager's own placement. The window
// keeps it, and at its next showing asks for no size or place of its own
// (one asked just before it is mapped had sway keep it in its tile at that
// size at some showings).
void TestXFrame::tileOfAWindowManagerListingNoActions()
{
    m_manager.announce(FakeWindowManager::ActionList::None);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1, kTimeoutMs));
    const auto window = xcb_window_t(Form1->winId());
    m_news = std::make_unique<PropertyNews>(window);

    // A tile as sway hands one out: the screen less a title bar and thin
    // borders.
    const QRect tile = Form1->screen()->geometry().adjusted(2, 25, -2, -2);
    tell([&] {
        m_manager.setState(window, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
        m_manager.place(window, tile);
    });
    QTRY_COMPARE_WITH_TIMEOUT(Form1->geometry(), tile, kTimeoutMs);
    QVERIFY(settleEventLoop(kTimeoutMs));
    QVERIFY(Form1->windowState() & Qt::WindowMaximized);
    QCOMPARE(m_manager.geometryOf(window), tile);

    Form1->hide();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1, kTimeoutMs));
    QVERIFY(settleEventLoop(kTimeoutMs));
    QVERIFY(Form1->windowState() & Qt::WindowMaximized);
    QCOMPARE(m_manager.geometryOf(window), tile);
}

// Every window of the set is shown with a title bar, the countdown's with no
// buttons at all, and its frame is asked for before it is first shown, so
// that it is mapped at its place and size once and for all: each request must
// get an estimate of that title bar, mutter's included.
void TestXFrame::everyWindowAskedForWithItsTitleBar()
{
    m_manager.announce(FakeWindowManager::ActionList::Kept, FakeWindowManager::FrameRequests::Answered);
    m_manager.frameRequests();
    // The other windows' native windows are made, and their frames asked
    // for, once the start window is on the screen.
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1, kTimeoutMs));
    const QList<TForm *> others{Form2, Form3, Form4};
    std::vector<xcb_window_t> asked;
    const auto allAsked = [&] {
        for (xcb_window_t window : m_manager.frameRequests())
            asked.push_back(window);
        for (TForm *form : others) {
            if (!form->windowHandle() || !form->windowHandle()->handle()
                || std::find(asked.begin(), asked.end(), xcb_window_t(form->winId())) == asked.end())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allAsked(), kTimeoutMs);
    for (TForm *form : others)
        QVERIFY2(m_manager.mutterEstimatesAFrame(xcb_window_t(form->winId())), qPrintable(form->objectName()));
}

void TestXFrame::rebuildWindows()
{
    Application->destroyForms();
    startUp(*Application, LabelFit::AtOnce);
}

// A window manager that was killed leaves its list of what it supports on the
// root window, though nobody answers any more: a window that waited for its
// answer would never be shown. Only a running one is asked.
void TestXFrame::frameAskedOnlyOfARunningWindowManager_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("running") << false;
    QTest::newRow("killed, its list left behind") << true;
}

void TestXFrame::frameAskedOnlyOfARunningWindowManager()
{
    QFETCH(bool, killed);
    m_manager.announce(FakeWindowManager::ActionList::Kept, FakeWindowManager::FrameRequests::Answered);
    if (killed)
        m_manager.die();
    m_manager.frameRequests();
    rebuildWindows();
    QCOMPARE(Form1->frameAwaited(), !killed);
    if (!killed) {
        std::vector<xcb_window_t> asked;
        const auto anyAsked = [&] {
            for (xcb_window_t window : m_manager.frameRequests())
                asked.push_back(window);
            return !asked.empty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(anyAsked(), kTimeoutMs);
        QCOMPARE(asked.front(), xcb_window_t(Form1->winId()));
    }
}

// A window manager that lists the request and never answers it: the wait
// for the answer ends after the bound, and the frame told later, once the
// window is on the screen, is the window's: it fits its size to it and is
// centred by its rule again, frame included.
void TestXFrame::silentWindowManagerWaitedForWithinTheBound()
{
    m_manager.announce(FakeWindowManager::ActionList::Kept, FakeWindowManager::FrameRequests::Answered);
    rebuildWindows();
    QVERIFY(Form1->frameAwaited());
    QSignalSpy waitOver(Form1, &TForm::frameKnown);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(waitOver.wait(kTimeoutMs));
    qInfo("the wait for a frame never told ended after %lld ms", clock.elapsed());
    QVERIFY(clock.elapsed() >= TForm::kFrameAnswerBoundMs);
    QVERIFY(!Form1->frameAwaited());

    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1, kTimeoutMs));
    const auto window = xcb_window_t(Form1->winId());
    m_news = std::make_unique<PropertyNews>(window);
    tell([&] { m_manager.setFrame(window, kNormalFrame); });
    const QSize outer = rectOf(definitionOf(u"Form1"_s).value(u"outer")).size();
    QTRY_COMPARE_WITH_TIMEOUT(Form1->size(), outer.shrunkBy(frames::openbox), kTimeoutMs);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.geometryOf(window).topLeft(),
                              toolkit::clientPosition(toolkit::centredIn(outer, screen), frames::openbox), kTimeoutMs);
}

// No window manager ran when the windows were made; one that starts later
// announces itself on the root window, and a hidden window asks it for its
// frame then, so that it is shown with it.
void TestXFrame::windowManagerStartedLaterIsAsked()
{
    m_manager.announce(FakeWindowManager::ActionList::Kept, FakeWindowManager::FrameRequests::Answered);
    m_manager.die();
    rebuildWindows();
    QVERIFY(!Form1->frameAwaited());
    m_manager.frameRequests();

    m_manager.announce(FakeWindowManager::ActionList::Kept, FakeWindowManager::FrameRequests::Answered);
    std::vector<xcb_window_t> asked;
    const auto form1Asked = [&] {
        for (xcb_window_t window : m_manager.frameRequests())
            asked.push_back(window);
        return std::find(asked.begin(), asked.end(), xcb_window_t(Form1->winId())) != asked.end();
    };
    QTRY_VERIFY_WITH_TIMEOUT(form1Asked(), kTimeoutMs);
    QVERIFY(Form1->frameAwaited());
}

// A compositing manager that waits for a window's frames to be drawn
// (mutter) reads the second counter the window names after Qt's own: odd
// from before the window is mapped until it is painted, and even from then
// on, at every showing. Qt's own counter, which answers sync requests, is
// left to Qt.
void TestXFrame::everyShowingCountsItsFrame()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1, kTimeoutMs));
    QVERIFY(settleEventLoop(kTimeoutMs));
    for (TForm *form : {static_cast<TForm *>(Form1), static_cast<TForm *>(Form2)}) {
        const std::vector<xcb_sync_counter_t> counters = m_manager.syncCounters(xcb_window_t(form->winId()));
        QCOMPARE(counters.size(), 2u);
        QCOMPARE(m_manager.counterValue(counters[0]), 0);
        const xcb_sync_counter_t frames = counters[1];
        const auto read = [&] { return m_manager.counterValue(frames); };
        ValuesAt atExpose(form->windowHandle(), QEvent::Expose, read);
        ValuesAt atPaint(form->centralWidget(), QEvent::Paint, read);
        // Even: the start window's first showing drawn, the board shown
        // along with the start window's showings below, or never yet.
        int64_t drawn = m_manager.counterValue(frames);
        QCOMPARE(drawn % 2, 0);
        QCOMPARE(drawn, form == Form1 ? 2 : 4);
        for (int showing = 0; showing < 2; ++showing) {
            if (form == Form1)
                Form2->show();  // the start window hidden, as the game hides it, with another shown
            form->hide();
            QVERIFY(settleEventLoop(kTimeoutMs));
            QCOMPARE(m_manager.counterValue(frames), drawn);
            atExpose.values.clear();
            atPaint.values.clear();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form, kTimeoutMs));
            // Still being drawn as Qt paints the exposed window.
            QTRY_VERIFY_WITH_TIMEOUT(!atPaint.values.empty(), kTimeoutMs);
            QVERIFY(!atExpose.values.empty());
            QCOMPARE(atExpose.values.front(), drawn + 1);
            QCOMPARE(atPaint.values.front(), drawn + 1);
            QTRY_COMPARE_WITH_TIMEOUT(m_manager.counterValue(frames), drawn + 2, kTimeoutMs);
            drawn += 2;
            if (form == Form1)
                Form2->hide();
        }
        QCOMPARE(m_manager.counterValue(counters[0]), 0);
    }
}

int main(int argc, char *argv[])
{
    // The window manager is announced before Qt connects: Qt reads what it
    // supports when it starts.
    FakeWindowManager().announce();
    TApplication application(argc, argv);
    TestXFrame test;
    requireWindowSetInit(test);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xframe.moc"
