// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>

namespace toolkit {

namespace {

bool watched = false;

// The program's connection to the X server, or null on any other platform.
xcb_connection_t *x11Connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The connection to the X server, where the window has a native window there
// to speak of; null otherwise.
xcb_connection_t *connectionOf(const QWindow *window)
{
    return window && window->handle() ? x11Connection() : nullptr;
}

// The atoms the window layer uses, interned together in one round trip to the
// X server the first time any is needed: an atom stays the same for as long as
// the X server runs.
enum Atom {
    NetSupported,
    NetRequestFrameExtents,
    NetFrameExtents,
    NetWmState,
    NetWmStateMaximizedVert,
    NetWmStateMaximizedHorz,
    NetWmStateFullscreen,
    NetWmAllowedActions,
    NetSupportingWmCheck,
    WmS0,
    MotifWmHints,
    TimeMark,
    NetWmSyncRequestCounter,
    NetWmFrameDrawn,
    NetWmFrameTimings,
    AtomCount
};

xcb_atom_t atom(xcb_connection_t *connection, Atom which)
{
    static constexpr std::array<const char *, AtomCount> names{
        "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
        "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_SUPPORTING_WM_CHECK", "WM_S0",
        "_MOTIF_WM_HINTS", "_ZUMBALO_TIME_MARK",
        "_NET_WM_SYNC_REQUEST_COUNTER", "_NET_WM_FRAME_DRAWN", "_NET_WM_FRAME_TIMINGS"};
    static xcb_connection_t *internedFor = nullptr;
    static std::array<xcb_atom_t, AtomCount> atoms{};
    if (internedFor != connection) {
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, false, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        internedFor = connection;
    }
    return atoms[which];
}

// The root window the native window lives on: read from the connection's
// set-up where the X server has one screen, as nearly all have; asked
// otherwise.
xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 1)
        return screens.data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the window's property, a list of atoms, holds any of the atoms
// given.
bool listsAnyOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                std::initializer_list<xcb_atom_t> wanted)
{
    if (property == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, window, property, XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        for (xcb_atom_t a : wanted) {
            if (a != XCB_ATOM_NONE && atoms[i] == a)
                return true;
        }
    }
    return false;
}

// The window a window property names (a WINDOW property), or none.
xcb_window_t windowNamedBy(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, window, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply)
        return XCB_WINDOW_NONE;
    const bool isWindow = reply->type == XCB_ATOM_WINDOW && reply->format == 32;
    if (!isWindow || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

// Whether a window manager runs on the screen: one owns the WM_S0 selection
// (ICCCM), or the root window's _NET_SUPPORTING_WM_CHECK names a window that
// exists and names itself (EWMH). A window manager that died leaves its
// _NET_SUPPORTED and its check property on the root window, but its check
// window and its selection go with its connection: nobody would answer a
// request then.
bool windowManagerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t selection = atom(connection, WmS0);
    if (selection != XCB_ATOM_NONE) {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
            &std::free);
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
    }
    const xcb_atom_t check = atom(connection, NetSupportingWmCheck);
    const xcb_window_t named = windowNamedBy(connection, root, check);
    // A window that does not exist has no properties: it names nothing.
    return named != XCB_WINDOW_NONE && windowNamedBy(connection, named, check) == named;
}

// The Motif window manager hints: flags, functions, decorations, input mode,
// status. The functions and the decorations are read only where their flag is
// set.
using MotifHints = std::array<uint32_t, 5>;
constexpr uint32_t motifHasFunctions = 1u << 0, motifHasDecorations = 1u << 1;

// The window's Motif hints, or none (all zero) where it has none.
MotifHints motifHints(xcb_connection_t *connection, xcb_window_t window)
{
    MotifHints hints{};
    const xcb_atom_t motif = atom(connection, MotifWmHints);
    if (motif == XCB_ATOM_NONE)
        return hints;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, motif, motif, 0, 5),
                               nullptr),
        &std::free);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= int(sizeof hints))
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), sizeof hints);
    return hints;
}

void setMotifHints(xcb_connection_t *connection, xcb_window_t window, const MotifHints &hints)
{
    const xcb_atom_t motif = atom(connection, MotifWmHints);
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, uint32_t(hints.size()),
                        hints.data());
}

// Qt gives a window that has a title bar and no buttons Motif hints that name
// its functions and leave its decorations unsaid (their flag unset, the field
// 0): window managers draw their usual title bar and border. mutter's
// estimate of the frame, though, reads the field whatever the flag says and
// answers a frame of none, and then maps the window with its title bar. The
// field is filled with what the window gets, its border and title bar; a
// window manager that heeds the flag is told nothing new.
void fillUnsaidDecorations(xcb_connection_t *connection, xcb_window_t window)
{
    constexpr uint32_t decorationBorder = 1u << 1, decorationTitle = 1u << 3;
    MotifHints hints = motifHints(connection, window);
    if (!(hints[0] & motifHasFunctions) || (hints[0] & motifHasDecorations) || hints[2] != 0)
        return;
    hints[2] = decorationBorder | decorationTitle;
    setMotifHints(connection, window, hints);
}

// The X event a native event filter is handed, and its kind (the response
// type without the bit that marks a sent event); none off X11.
const xcb_generic_event_t *xcbEvent(const QByteArray &type, void *message, uint8_t &kind)
{
    if (type != "xcb_generic_event_t")
        return nullptr;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    kind = event->response_type & 0x7f;
    return event;
}

class FrameExtentsFilter : public QAbstractNativeEventFilter {
public:
    FrameExtentsFilter(xcb_atom_t extents, xcb_atom_t state, xcb_atom_t check,
                       std::function<void(WId, WindowNews)> told)
        : m_extents(extents)
        , m_state(state)
        , m_check(check)
        , m_told(std::move(told))
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        uint8_t kind = 0;
        const xcb_generic_event_t *event = xcbEvent(type, message, kind);
        if (!event)
            return false;
        if (kind == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (property->atom == m_extents) {
                m_told(property->window, property->state == XCB_PROPERTY_NEW_VALUE ? WindowNews::FrameSet
                                                                                 : WindowNews::FrameRemoved);
            } else if (property->atom == m_state) {
                m_told(property->window, WindowNews::StateChanged);
            } else if (property->atom == m_check) {
                m_told(property->window, WindowNews::ManagerChanged);
            }
        } else if (kind == XCB_REPARENT_NOTIFY) {
            const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            if (reparent->event == reparent->window && isRoot(reparent->parent))
                m_told(reparent->window, WindowNews::Released);
        }
        return false;  // Qt handles the event as ever
    }

private:
    static bool isRoot(xcb_window_t window)
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return false;
        for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
             xcb_screen_next(&screens)) {
            if (screens.data->root == window)
                return true;
        }
        return false;
    }

    xcb_atom_t m_extents;
    xcb_atom_t m_state;
    xcb_atom_t m_check;
    std::function<void(WId, WindowNews)> m_told;
};

// The window whose property the time marks change: an input-only window that
// is never mapped, so that nothing but this program hears of it.
xcb_window_t markWindow = XCB_WINDOW_NONE;

class TimeMarkFilter : public QAbstractNativeEventFilter {
public:
    TimeMarkFilter(xcb_atom_t mark, std::function<void(quint32)> told)
        : m_mark(mark)
        , m_told(std::move(told))
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        uint8_t kind = 0;
        const xcb_generic_event_t *event = xcbEvent(type, message, kind);
        if (!event || kind != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window != markWindow || property->atom != m_mark)
            return false;
        m_told(property->time);
        return true;  // the program's own; Qt knows nothing of the window
    }

private:
    xcb_atom_t m_mark;
    std::function<void(quint32)> m_told;
};

// A window's frame counter and the value it holds: odd while a frame is
// being drawn, even once it is.
struct FrameCounter {
    xcb_sync_counter_t counter = XCB_NONE;
    int64_t value = 0;
};

// The frame counters of the program's native windows.
std::map<xcb_window_t, FrameCounter> &frameCounters()
{
    static std::map<xcb_window_t, FrameCounter> counters;
    return counters;
}

void setFrameCounter(xcb_connection_t *connection, FrameCounter &frames, int64_t value)
{
    frames.value = value;
    const xcb_sync_int64_t wire{int32_t(value >> 32), uint32_t(value & 0xffffffffu)};
    xcb_sync_set_counter(connection, frames.counter, wire);
    xcb_flush(connection);
}

// Moves the window's frame counter on to the next odd value (a frame being
// drawn) or the next even one (drawn), where it does not hold one already.
void stepFrameCounter(QWindow *window, bool drawing)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return;
    const auto frames = frameCounters().find(static_cast<xcb_window_t>(window->winId()));
    if (frames != frameCounters().end() && (frames->second.value % 2 != 0) != drawing)
        setFrameCounter(connection, frames->second, frames->second.value + 1);
}

// A compositing manager answers each frame drawn with _NET_WM_FRAME_DRAWN and
// _NET_WM_FRAME_TIMINGS, for a client that paces its drawing by them. The
// program draws only when it has something new to show, and Qt would warn
// of each such message as unknown: they go no further.
class FrameAnswersFilter : public QAbstractNativeEventFilter {
public:
    FrameAnswersFilter(xcb_atom_t drawn, xcb_atom_t timings)
        : m_drawn(drawn)
        , m_timings(timings)
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        uint8_t kind = 0;
        const xcb_generic_event_t *event = xcbEvent(type, message, kind);
        if (!event || kind != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return (client->type == m_drawn || client->type == m_timings) && frameCounters().count(client->window);
    }

private:
    xcb_atom_t m_drawn;
    xcb_atom_t m_timings;
};

} // namespace

bool watchTimeMarks(std::function<void(quint32)> told)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || markWindow != XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t mark = atom(connection, TimeMark);
    if (mark == XCB_ATOM_NONE)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    markWindow = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, markWindow, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // Lives as long as the application; the window goes with the connection.
    auto *filter = new TimeMarkFilter(mark, std::move(told));
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [filter] {
        delete filter;
        markWindow = XCB_WINDOW_NONE;
    });
    return true;
}

bool sendTimeMark()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || markWindow == XCB_WINDOW_NONE)
        return false;
    // Appending nothing changes nothing but tells the change, with its time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, markWindow, atom(connection, TimeMark), XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection);
    return true;
}

bool requestFrameExtents(QWindow *window)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return false;
    const auto native = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootOf(connection, native);
    const xcb_atom_t request = atom(connection, NetRequestFrameExtents);
    // Asked afresh each time: a window manager started later may answer
    // otherwise, and one that died answers nothing.
    if (root == XCB_WINDOW_NONE || !listsAnyOf(connection, root, atom(connection, NetSupported), {request})
        || !windowManagerRuns(connection, root))
        return false;
    fillUnsaidDecorations(connection, native);
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = native;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

bool enlargedByWindowManager(QWindow *window)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return false;
    return listsAnyOf(connection, static_cast<xcb_window_t>(window->winId()), atom(connection, NetWmState),
                      {atom(connection, NetWmStateMaximizedVert), atom(connection, NetWmStateMaximizedHorz),
                       atom(connection, NetWmStateFullscreen)});
}

bool maximisedOnlyByWindowManager(QWindow *window)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return false;
    const xcb_window_t root = rootOf(connection, static_cast<xcb_window_t>(window->winId()));
    return root != XCB_WINDOW_NONE
        && !listsAnyOf(connection, root, atom(connection, NetSupported), {atom(connection, NetWmAllowedActions)});
}

void sendGeometry(QWindow *window, const QRect &geometry)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return;
    // Qt's logical pixels are the X server's at a scale of 1.
    const qreal scale = window->devicePixelRatio();
    const int32_t values[] = {int32_t(geometry.x() * scale), int32_t(geometry.y() * scale),
                              int32_t(geometry.width() * scale), int32_t(geometry.height() * scale)};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
}

// The pixel value of the colour in the window's visual, each component
// scaled into its mask.
uint32_t pixelOf(xcb_connection_t *connection, xcb_window_t window, const QColor &colour)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    const xcb_visualtype_t *visual = nullptr;
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
         attributes && !visual && screens.rem; xcb_screen_next(&screens)) {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screens.data); !visual && depths.rem;
             xcb_depth_next(&depths)) {
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == attributes->visual) {
                    visual = v.data;
                    break;
                }
            }
        }
    }
    const auto scaled = [](int component, uint32_t mask) -> uint32_t {
        if (!mask)
            return 0;
        const int shift = __builtin_ctz(mask);
        const uint32_t largest = mask >> shift;
        return (uint32_t(component) * largest + 127) / 255 << shift;
    };
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return uint32_t(colour.rgb() & 0xffffff);
    return scaled(colour.red(), visual->red_mask) | scaled(colour.green(), visual->green_mask)
         | scaled(colour.blue(), visual->blue_mask);
}

void setBackground(QWindow *window, const QColor &colour)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return;
    const auto native = static_cast<xcb_window_t>(window->winId());
    const uint32_t pixel = pixelOf(connection, native, colour);
    xcb_change_window_attributes(connection, native, XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}

void countFrames(QWindow *window)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return;
    const auto native = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t property = atom(connection, NetWmSyncRequestCounter);
    if (property == XCB_ATOM_NONE)
        return;
    // Qt's own counter, which it makes with the window where the X server
    // has SYNC; a window that already names two counts its frames.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, native, property, XCB_ATOM_CARDINAL, 0, 2),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != int(sizeof(uint32_t)))
        return;
    FrameCounter frames;
    frames.counter = xcb_generate_id(connection);
    xcb_sync_create_counter(connection, frames.counter, xcb_sync_int64_t{0, 0});
    const uint32_t counters[] = {*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())),
                                 frames.counter};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, property, XCB_ATOM_CARDINAL, 32, 2, counters);
    xcb_flush(connection);
    frameCounters()[native] = frames;
    // The counter goes with the program's connection; its entry with the window.
    QObject::connect(window, &QObject::destroyed, [native] { frameCounters().erase(native); });

    static FrameAnswersFilter *filter = nullptr;
    if (!filter) {
        // Lives as long as the application, which removes it when it goes.
        filter = new FrameAnswersFilter(atom(connection, NetWmFrameDrawn), atom(connection, NetWmFrameTimings));
        QCoreApplication::instance()->installNativeEventFilter(filter);
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
            delete filter;
            filter = nullptr;
            frameCounters().clear();
        });
    }
}

void frameStarted(QWindow *window)
{
    stepFrameCounter(window, true);
}

void frameDrawn(QWindow *window)
{
    stepFrameCounter(window, false);
}

void watchFrameExtents(std::function<void(WId, WindowNews)> told)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t extents = atom(connection, NetFrameExtents);
    if (extents == XCB_ATOM_NONE)
        return;
    // A window manager that starts sets the root window's check property:
    // the root window's property changes are heard too, added to whatever
    // Qt listens to there.
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        const xcb_window_t root = screens.data->root;
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr),
            &std::free);
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    }
    // Lives as long as the application, which removes it when it goes.
    auto *filter = new FrameExtentsFilter(extents, atom(connection, NetWmState),
                                          atom(connection, NetSupportingWmCheck), std::move(told));
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [filter] {
        delete filter;
        watched = false;
    });
    watched = true;
}

void setMovableByWindowManager(QWindow *window, bool movable)
{
    xcb_connection_t *connection = connectionOf(window);
    if (!connection)
        return;
    // With the "all" bit set the function bits are the ones taken away;
    // without it, the ones given.
    constexpr uint32_t functionAll = 1u << 0, functionMove = 1u << 2, functionMinimize = 1u << 3;
    const auto id = xcb_window_t(window->winId());
    MotifHints hints = motifHints(connection, id);
    if (!(hints[0] & motifHasFunctions)) {
        hints[0] |= motifHasFunctions;
        hints[1] = functionAll;
    }
    const uint32_t held = functionMove | functionMinimize;
    const bool excluding = hints[1] & functionAll;
    if (movable == excluding)
        hints[1] &= ~held;
    else
        hints[1] |= held;
    setMotifHints(connection, id, hints);
    xcb_flush(connection);
}

bool onX11()
{
    return x11Connection() != nullptr;
}

bool frameExtentsWatched()
{
    return watched;
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace toolkit
