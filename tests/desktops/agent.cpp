// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A player inside the real program, for the desktop matrix (matrix.py).
//
// Loaded into the unchanged game with LD_PRELOAD, it starts with the
// application object and plays the road a player takes: the About window
// opened and closed ten times, by OK and by the window manager; games played
// to their timed end and aborted by the board's close box, two of them on the
// game's own timers and the others with the countdown's and the game timer's
// ticks given by hand (the game's own held meanwhile), so that eleven games
// fit in a minute. On the
// way it asks the window manager to maximise windows (the EWMH request
// wmctrl sends), minimises the board and closes it, sends close requests to
// the hidden About window and board as any client can, and has the window
// manager stopped and restarted during two games (by matrix.py, on its word:
// killed the first time, told to end the second).
//
// It presses buttons and menu items through their clicked/triggered signals
// (the same handlers a mouse click reaches) and asks the window manager to
// close windows by running the command in ZUMBALO_AGENT_CLOSE ("{title}"
// stands for the window's title, "{pattern}" for a regular expression of it),
// so that close requests take the window system's own road.
//
// Nothing waits for a fixed time: a step waits for what it needs, polled every
// 20 ms, with a timeout that only a fault reaches. A window has settled when
// it is shown and exposed and, on X, the window manager has set its frame
// extents and has answered a request sent after everything the game asked of
// it (a frame-extents request for a window of the agent's own), and when the
// game has painted it.
//
// On X the agent watches the X server on a connection of its own: every
// ConfigureNotify of each frame window (the window manager's window around a
// client) from its MapNotify on is recorded, so that a window mapped at one
// size or place and moved afterwards is seen. The client windows get a
// background colour no window of the game paints, so that any pixel of the
// client area the game has not painted shows in it.
//
// After every step that shows a window it prints one JSON line with every
// window: shown or not, its frame and client rectangles, the client area below
// the menu bar, the rectangle of every control in that area, and on X the
// X server's account (place, frame extents, the frame's geometries since it
// was mapped, unpainted pixels). matrix.py checks them.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMargins>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The colour no window of the game paints: the X client windows' background,
// and sway's output background (set by matrix.py), so that a pixel of a
// client area the game has not painted, or painted transparent, shows in it.
constexpr QRgb kProbeColour = 0xfe01fd;
// The game timer's interval while the agent holds it: an hour, which only a
// fault waits out.
constexpr int kHeldGameMs = 3600 * 1000;

QWidget *form(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

// The game's windows in the order the program creates them: its top-level
// windows of the toolkit's form class, FormN by N (each resources/TFormN.ui
// defines FormN).
QList<QWidget *> gameWindows()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("TForm"))
            found << w;
    }
    std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) {
        return a->objectName().mid(4).toInt() < b->objectName().mid(4).toInt();
    });
    return found;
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

void fail(const QString &why)
{
    std::printf("AGENT-FAIL %s\n", qPrintable(why));
    std::fflush(stdout);
    std::_Exit(3);
}

template <class T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

// ------------------------------------------------------------------ X server

// The agent's own connection to the X server: it records what happens to the
// frame windows, reads properties and sends requests as any client can.
class XWatch : public QObject {
public:
    static XWatch *instance()
    {
        static XWatch *watch = qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != u"xcb"_s
                                   ? nullptr
                                   : new XWatch;
        return watch && watch->m_c ? watch : nullptr;
    }

    xcb_atom_t atom(const char *name)
    {
        XReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(qstrlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit values of a property, empty when it is not set.
    std::vector<uint32_t> property(xcb_window_t window, const char *name, xcb_atom_t type = XCB_ATOM_ANY)
    {
        XReply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, false, window, atom(name), type, 0, 1024), nullptr),
            &std::free);
        std::vector<uint32_t> values;
        if (r && r->format == 32) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
            values.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
        }
        return values;
    }

    // The window's top left on the screen, as the X server has it.
    QPoint position(xcb_window_t window)
    {
        XReply<xcb_translate_coordinates_reply_t> r(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr),
            &std::free);
        return r ? QPoint(r->dst_x, r->dst_y) : QPoint();
    }

    QSize size(xcb_window_t window)
    {
        XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr),
                                           &std::free);
        return g ? QSize(g->width, g->height) : QSize();
    }

    // WM_STATE, _NET_WM_STATE and the map state of the window and its frame.
    QString describeState(xcb_window_t window)
    {
        QStringList parts;
        const std::vector<uint32_t> wmState = property(window, "WM_STATE");
        parts << u"WM_STATE %1"_s.arg(wmState.empty() ? -1 : int(wmState[0]));
        for (uint32_t a : property(window, "_NET_WM_STATE", XCB_ATOM_ATOM)) {
            XReply<xcb_get_atom_name_reply_t> n(xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr),
                                                &std::free);
            if (n)
                parts << QString::fromLatin1(xcb_get_atom_name_name(n.get()), xcb_get_atom_name_name_length(n.get()));
        }
        for (xcb_window_t w : {window, topLevel(window)}) {
            XReply<xcb_get_window_attributes_reply_t> r(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr), &std::free);
            parts << u"0x%1 map state %2"_s.arg(w, 0, 16).arg(r ? int(r->map_state) : -1);
        }
        return parts.join(u", "_s);
    }

    bool viewable(xcb_window_t window)
    {
        XReply<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr), &std::free);
        return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool exists(xcb_window_t window)
    {
        XReply<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr), &std::free);
        return bool(r);
    }

    // The window's ancestor that is a child of the root: its frame, or the
    // window itself when no window manager has reparented it.
    xcb_window_t topLevel(xcb_window_t window)
    {
        xcb_window_t current = window;
        for (int depth = 0; depth < 16; ++depth) {
            XReply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, current), nullptr),
                                             &std::free);
            if (!r || r->parent == m_root || r->parent == XCB_WINDOW_NONE)
                return current;
            current = r->parent;
        }
        return current;
    }

    // The frame's geometries since it was last mapped, as the X server told
    // them (MapNotify at the geometry it had, then every ConfigureNotify).
    QJsonArray configures(xcb_window_t client)
    {
        pump();
        QJsonArray list;
        for (const QRect &r : m_sinceMap.value(topLevel(client)))
            list.append(rect(r));
        return list;
    }

    // The client's pixels that show the probe background: never painted.
    int unpainted(xcb_window_t client, const QSize &size, const QList<QRect> &covered)
    {
        XReply<xcb_get_image_reply_t> r(
            xcb_get_image_reply(m_c,
                                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, client, 0, 0, uint16_t(size.width()),
                                              uint16_t(size.height()), ~0u),
                                nullptr),
            &std::free);
        if (!r || r->depth < 24)
            return -1;
        const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(r.get()));
        const int length = xcb_get_image_data_length(r.get()) / 4;
        int count = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int i = y * size.width() + x;
                if (i >= length || (pixels[i] & 0xffffff) != kProbe)
                    continue;
                bool hidden = false;
                for (const QRect &c : covered)
                    hidden |= c.contains(x, y);
                count += hidden ? 0 : 1;
            }
        }
        return count;
    }

    // Gives the client window the probe background: what the X server shows
    // of it wherever the game has not painted.
    void probeBackground(xcb_window_t client)
    {
        const uint32_t value = kProbe;
        xcb_change_window_attributes(m_c, client, XCB_CW_BACK_PIXEL, &value);
        xcb_flush(m_c);
    }

    // Sends a client message to the root window, as wmctrl and xdotool do.
    void toRoot(xcb_window_t window, const char *type, std::initializer_list<uint32_t> data)
    {
        xcb_client_message_event_t m = {};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = atom(type);
        int i = 0;
        for (uint32_t d : data)
            m.data.data32[i++] = d;
        xcb_send_event(m_c, false, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&m));
        xcb_flush(m_c);
    }

    // WM_DELETE_WINDOW sent to the client itself, as any client can.
    void deleteWindow(xcb_window_t window)
    {
        xcb_client_message_event_t m = {};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = atom("WM_PROTOCOLS");
        m.data.data32[0] = atom("WM_DELETE_WINDOW");
        m.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&m));
        xcb_flush(m_c);
    }

    // A round trip through the window manager: a frame-extents request for a
    // window of the agent's own, sent after everything before it, is answered
    // once the window manager has handled all of that. Returns true once the
    // answer is in; false while it is awaited. A window manager that does not
    // take the request has its round trip as the X server's.
    bool windowManagerRoundTrip()
    {
        if (!windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS")) {
            xcb_aux_sync();
            return true;
        }
        if (!m_probeSent) {
            xcb_delete_property(m_c, m_probe, atom("_NET_FRAME_EXTENTS"));
            toRoot(m_probe, "_NET_REQUEST_FRAME_EXTENTS", {});
            m_probeSent = true;
            return false;
        }
        if (property(m_probe, "_NET_FRAME_EXTENTS").size() == 4) {
            m_probeSent = false;
            m_probePolls = 0;
            return true;
        }
        // A window manager that has just started may list the request before
        // it takes requests at all: the request is sent again each second.
        if (++m_probePolls % 50 == 0)
            toRoot(m_probe, "_NET_REQUEST_FRAME_EXTENTS", {});
        return false;
    }

    // Whether the window manager has the window maximised, as its
    // _NET_WM_STATE says.
    bool maximised(xcb_window_t window)
    {
        for (uint32_t a : property(window, "_NET_WM_STATE", XCB_ATOM_ATOM)) {
            if (a == atom("_NET_WM_STATE_MAXIMIZED_VERT") || a == atom("_NET_WM_STATE_MAXIMIZED_HORZ"))
                return true;
        }
        return false;
    }

    // The work area of the current desktop as the window manager tells it
    // (_NET_WORKAREA: the screen less its panels' struts), or an empty
    // rectangle where it tells none.
    QRect workArea()
    {
        const std::vector<uint32_t> area = property(m_root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> desktop = property(m_root, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
        const std::size_t at = 4 * (desktop.empty() ? 0 : desktop[0]);
        return area.size() >= at + 4 ? QRect(int(area[at]), int(area[at + 1]), int(area[at + 2]), int(area[at + 3]))
                                     : QRect();
    }

    // Whether the running window manager lists the atom in _NET_SUPPORTED.
    bool windowManagerSupports(const char *name)
    {
        const xcb_atom_t a = atom(name);
        for (uint32_t s : property(m_root, "_NET_SUPPORTED", XCB_ATOM_ATOM)) {
            if (s == a)
                return true;
        }
        return false;
    }

    void pump()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            handle(e);
            std::free(e);
        }
    }

private:
    static constexpr uint32_t kProbe = kProbeColour;  // never painted by the game

    XWatch()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c)) {
            m_c = nullptr;
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        // The windows already there, with their geometry.
        XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr), &std::free);
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                XReply<xcb_get_geometry_reply_t> g(
                    xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, children[i]), nullptr), &std::free);
                if (g)
                    m_geometry[children[i]] = QRect(g->x, g->y, g->width, g->height);
            }
        }
        m_probe = xcb_generate_id(m_c);
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_probe, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_flush(m_c);
        auto *notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { pump(); });
    }

    void xcb_aux_sync()
    {
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    void handle(xcb_generic_event_t *e)
    {
        switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            auto *c = reinterpret_cast<xcb_create_notify_event_t *>(e);
            if (c->parent == m_root)
                m_geometry[c->window] = QRect(c->x, c->y, c->width, c->height);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto *c = reinterpret_cast<xcb_configure_notify_event_t *>(e);
            if (c->event != m_root)
                break;
            const QRect r(c->x, c->y, c->width, c->height);
            m_geometry[c->window] = r;
            if (m_mapped.value(c->window)) {
                QList<QRect> &list = m_sinceMap[c->window];
                if (list.isEmpty() || list.last() != r)
                    list.append(r);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (m->event != m_root)
                break;
            m_mapped[m->window] = true;
            m_sinceMap[m->window] = {m_geometry.value(m->window)};
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto *u = reinterpret_cast<xcb_unmap_notify_event_t *>(e);
            if (u->event == m_root)
                m_mapped[u->window] = false;
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto *r = reinterpret_cast<xcb_reparent_notify_event_t *>(e);
            if (r->parent == m_root) {
                XReply<xcb_get_geometry_reply_t> g(
                    xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, r->window), nullptr), &std::free);
                if (g)
                    m_geometry[r->window] = QRect(r->x, r->y, g->width, g->height);
            }
            break;
        }
        default:
            break;
        }
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_probe = XCB_WINDOW_NONE;
    bool m_probeSent = false;
    int m_probePolls = 0;
    QHash<xcb_window_t, QRect> m_geometry;
    QHash<xcb_window_t, bool> m_mapped;
    QHash<xcb_window_t, QList<QRect>> m_sinceMap;
};

// ------------------------------------------------------------------ sway

// The game's other shown windows that may stand over the window, whose
// pixels there are not the window's: those shown after it in the window set,
// and the About window, which stands over the start window. The other
// windows are never shown together.
QList<QWidget *> windowsOver(QWidget *window)
{
    QList<QWidget *> over;
    bool above = false;
    for (QWidget *other : gameWindows()) {
        if (other == window) {
            above = true;
            continue;
        }
        if (other->isVisible() && (above || other->objectName() == "Form4"_L1))
            over << other;
    }
    return over;
}

// A window of the game as sway has it in its layout tree (swaymsg -t
// get_tree): the area it gives the window's surface (its tile, or its
// floating size) and its whole container, sway's title bar and borders
// included.
//
// sway tells a container's place and size from the layout it has decided,
// and its border, and with it the title bar's height (deco_rect), from the
// layout it shows, which it takes up once the windows have answered it (a
// transaction). A container it has mapped but not yet shown has no border
// shown yet: it reports "none", no title bar, and a client area a title
// bar's height above the one it gets. Every row gives every window a
// border ("normal", or "csd" where the window draws its own).
struct SwayWindow {
    QString title;
    qint64 xid = 0;  // the X window on sway's Xwayland, 0 for a Wayland window
    QRect content;
    QRect box;
    QString border;  // as sway shows the container now
};

bool onSway()
{
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

// The game's own windows in sway's tree, found by the game's process.
QList<SwayWindow> swayWindows()
{
    QProcess tree;
    tree.start(u"swaymsg"_s, {u"-r"_s, u"-t"_s, u"get_tree"_s});
    tree.waitForFinished(10000);
    QList<SwayWindow> found;
    const auto box = [](const QJsonValue &v) {
        const QJsonObject r = v.toObject();
        return QRect(r.value(u"x"_s).toInt(), r.value(u"y"_s).toInt(), r.value(u"width"_s).toInt(),
                     r.value(u"height"_s).toInt());
    };
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        if (node.value(u"pid"_s).toInteger() == QCoreApplication::applicationPid()) {
            const QRect r = box(node.value(u"rect"_s));
            const QRect w = box(node.value(u"window_rect"_s));
            const QRect deco = box(node.value(u"deco_rect"_s));
            // sway's rect starts below its title bar, whose height is the deco_rect's.
            found.append({node.value(u"name"_s).toString(), node.value(u"window"_s).toInteger(),
                          QRect(r.topLeft() + w.topLeft(), w.size()),
                          r.adjusted(0, -deco.height(), 0, 0), node.value(u"border"_s).toString()});
        }
        for (const char *key : {"nodes", "floating_nodes"}) {
            for (const QJsonValue &child : node.value(QLatin1String(key)).toArray())
                walk(child.toObject());
        }
    };
    walk(QJsonDocument::fromJson(tree.readAllStandardOutput()).object());
    return found;
}

// A pointer into the list: the list must outlive it, so a list made for the
// call alone is refused.
const SwayWindow *swayWindow(QList<SwayWindow> &&windows, const QWidget *window) = delete;
const SwayWindow *swayWindow(const QList<SwayWindow> &windows, const QWidget *window)
{
    for (const SwayWindow &w : windows) {
        if (w.xid ? w.xid == qint64(window->internalWinId()) : w.title == window->windowTitle())
            return &w;
    }
    return nullptr;
}

// The window's surface as the compositor has it: the game's own size and,
// where Qt draws the decorations, those around it.
QSize surfaceSize(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? window->size().grownBy(handle->frameMargins()) : window->size();
}

// What sway shows on its output now, or in an area of it, read through its
// screencopy protocol (grim). The agent takes it from inside the game with the game's event loop
// held, once the window has settled: the game can change nothing between the
// moment it was judged settled and the picture.
QImage swayScreenshot(const QRect &area = QRect())
{
    QProcess grim;
    QStringList args{u"-t"_s, u"ppm"_s};
    if (area.isValid())
        args << u"-g"_s << u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    grim.start(u"grim"_s, args << u"-"_s);
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
        std::printf("AGENT-NOTE grim: %s\n", grim.readAllStandardError().constData());
        return {};
    }
    return QImage::fromData(grim.readAllStandardOutput(), "PPM");
}

// On sway's native Wayland, the window as sway has it: the area sway gives its
// surface, the surface's size, and the client area's pixels that show sway's
// background (those under another shown window of the game left out). The
// surface stands at the area's top left, centred in it where it is smaller
// (a tile the window does not fill), and is cut by it where it is larger.
void swayAccount(QWidget *window, QJsonObject &o, const QList<SwayWindow> &windows, const QImage &screen)
{
    const SwayWindow *w = swayWindow(windows, window);
    if (!w) {
        o[u"unpainted"] = -1;
        return;
    }
    const QSize surface = surfaceSize(window);
    o[u"sway"] = rect(w->content);
    o[u"sway border"] = w->border;
    o[u"surface"] = QJsonArray{surface.width(), surface.height()};
    const QMargins decoration = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QPoint at = w->content.topLeft()
                      + QPoint(qMax(0, (w->content.width() - surface.width()) / 2),
                               qMax(0, (w->content.height() - surface.height()) / 2));
    const QRect client = QRect(at + QPoint(decoration.left(), decoration.top()), window->size()) & w->content;
    QList<QRect> covered;
    for (QWidget *other : windowsOver(window)) {
        if (const SwayWindow *ow = swayWindow(windows, other))
            covered << ow->box;
    }
    if (screen.isNull()) {
        o[u"unpainted"] = -1;
        return;
    }
    int count = 0;
    for (int y = client.top(); y <= client.bottom(); ++y) {
        for (int x = client.left(); x <= client.right(); ++x) {
            if (!screen.valid(x, y) || (screen.pixel(x, y) & 0xffffff) != kProbeColour)
                continue;
            bool hidden = false;
            for (const QRect &c : covered)
                hidden |= c.contains(x, y);
            count += hidden ? 0 : 1;
        }
    }
    o[u"unpainted"] = count;
}

QHash<QString, QJsonArray> &extentsAtShow()
{
    static QHash<QString, QJsonArray> extents;
    return extents;
}

// On X, the window as the X server and the window manager have it, asked
// apart from Qt: the client's place on the screen, the frame extents the
// window manager set on it, the frame's geometries since it was mapped and
// the client's unpainted pixels (those under another shown window of the
// game left out).
void serverAccount(QWidget *window, QJsonObject &o)
{
    XWatch *x = XWatch::instance();
    const auto id = xcb_window_t(window->internalWinId());
    const std::vector<uint32_t> e = x->property(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    const int l = e.size() == 4 ? int(e[0]) : 0, r = e.size() == 4 ? int(e[1]) : 0;
    const int t = e.size() == 4 ? int(e[2]) : 0, b = e.size() == 4 ? int(e[3]) : 0;
    const QRect client(x->position(id), window->size());
    o[u"server"] = QJsonArray{client.x() - l, client.y() - t, client.width() + l + r, client.height() + t + b,
                              client.x(), client.y(), client.width(), client.height()};
    o[u"configures"] = x->configures(id);
    QList<QRect> covered;
    for (QWidget *other : windowsOver(window))
        covered << other->frameGeometry().translated(-client.topLeft());
    o[u"unpainted"] = x->unpainted(id, window->size(), covered);
    const std::vector<uint32_t> state = x->property(id, "WM_STATE");
    o[u"wm state"] = state.empty() ? -1 : int(state[0]);
    o[u"extents at show"] = extentsAtShow().value(window->objectName());
    o[u"extents"] = QJsonArray{l, r, t, b};
    o[u"exposed for Qt"] = window->windowHandle() && window->windowHandle()->isExposed();
    // A window manager that lists no allowed actions (sway's Xwayland) marks
    // the windows it tiles maximised: the game keeps that state.
    o[u"actions listed"] = x->windowManagerSupports("_NET_WM_ALLOWED_ACTIONS");
    // The size the client window has on the X server, and the least and
    // largest sizes its WM_NORMAL_HINTS allow (-1 where they set none): a
    // window manager may hold a window to its hints.
    const QSize onServer = x->size(id);
    o[u"server size"] = QJsonArray{onServer.width(), onServer.height()};
    const std::vector<uint32_t> hints = x->property(id, "WM_NORMAL_HINTS");
    constexpr uint32_t minimumSet = 1u << 4, maximumSet = 1u << 5;
    const auto pair = [&](uint32_t flag, std::size_t at) {
        return hints.size() >= at + 2 && (hints[0] & flag) ? QJsonArray{int(hints[at]), int(hints[at + 1])}
                                                             : QJsonArray{-1, -1};
    };
    o[u"size hints"] = QJsonArray{pair(minimumSet, 5), pair(maximumSet, 7)};
}

QJsonObject describe(QWidget *window, const QList<SwayWindow> &swayTree, const QImage &swayScreen)
{
    QJsonObject o;
    if (window->isVisible() && XWatch::instance())
        serverAccount(window, o);
    else if (window->isVisible() && onSway())
        swayAccount(window, o, swayTree, swayScreen);
    o[u"visible"] = window->isVisible();
    o[u"title"] = window->windowTitle();
    o[u"frame"] = rect(window->frameGeometry());
    o[u"client"] = rect(window->geometry());
    o[u"maximised"] = bool(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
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

// ------------------------------------------------------------------ GNOME Shell and KWin

// A Wayland compositor's own account of the game's windows: the frame it has
// for each (its title bar included, whoever draws it), and its work area.
// ZUMBALO_AGENT_SESSION names the compositor. GNOME Shell ("gnome") answers
// through its Eval method, which the session's own extension lets it take;
// KWin ("kwin") runs a script loaded through its Scripting interface, which
// prints the account on KWin's log (ZUMBALO_AGENT_KWIN_LOG), read back here.
struct CompositorWindow {
    QString title;
    QRect frame;
    QSize surface;  // the window's own part of it, which it draws: the frame less the compositor's title bar
    bool x11 = false;  // an X window on the compositor's Xwayland
};

struct CompositorAccount {
    bool valid = false;
    QList<CompositorWindow> windows;
    QRect workArea;
};

QString session()
{
    static const QString name = qEnvironmentVariable("ZUMBALO_AGENT_SESSION");
    return name;
}

QRect rectFrom(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// What both compositors' scripts give: {"windows": [{"title", "frame", "x11"}], "area"}.
CompositorAccount accountFrom(const QByteArray &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    CompositorAccount account;
    account.valid = o.contains(u"windows"_s);
    for (const QJsonValue &w : o.value(u"windows"_s).toArray()) {
        const QJsonObject window = w.toObject();
        account.windows.append({window.value(u"title"_s).toString(), rectFrom(window.value(u"frame"_s)),
                                rectFrom(window.value(u"surface"_s)).size(), window.value(u"x11"_s).toBool()});
    }
    account.workArea = rectFrom(o.value(u"area"_s));
    return account;
}

// A text as a JavaScript string literal.
QString jsString(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
}

// GNOME Shell: the value of a JavaScript expression, as JSON.
QByteArray gnomeEval(const QString &script)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.gnome.Shell"_s, u"/org/gnome/Shell"_s,
                                                       u"org.gnome.Shell"_s, u"Eval"_s);
    call << script;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    const QList<QVariant> args = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || args.size() != 2 || !args[0].toBool()) {
        std::printf("AGENT-NOTE GNOME Shell's Eval: %s %s\n", qPrintable(reply.errorMessage()),
                    args.size() == 2 ? qPrintable(args[1].toString()) : "");
        return {};
    }
    return args[1].toString().toUtf8();
}

// KWin: runs a script that may print one line starting with a mark of its
// own; returns the rest of that line, read from KWin's log, once it is there.
// KWin runs the scripts it loaded when told to start them.
QByteArray kwinScript(const QString &body)
{
    static int number = 0;
    const QString name = u"zumbalo-agent-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++number);
    const QString mark = u"ZUMBALO-ACCOUNT "_s + name + u' ';
    const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name + u".js"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(u"cannot write %1"_s.arg(path));
    file.write((u"var mark = %1;\n"_s.arg(jsString(mark)) + body).toUtf8());
    file.close();
    QFile log(qEnvironmentVariable("ZUMBALO_AGENT_KWIN_LOG"));
    const qint64 from = log.size();
    const auto scripting = [](const QString &method, const QVariantList &args) {
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.kde.KWin"_s, u"/Scripting"_s,
                                                           u"org.kde.kwin.Scripting"_s, method);
        call.setArguments(args);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    };
    scripting(u"loadScript"_s, {path, name});
    scripting(u"start"_s, {});
    QByteArray found;
    // KWin prints the line as it runs the script, right after start: a
    // bounded wait for it, which only a fault ends unanswered.
    QElapsedTimer clock;
    clock.start();
    while (found.isEmpty() && clock.elapsed() < 10000) {
        if (log.open(QIODevice::ReadOnly)) {
            log.seek(from);
            for (const QByteArray &line : log.readAll().split('\n')) {
                const int at = line.indexOf(mark.toUtf8());
                if (at >= 0)
                    found = line.mid(at + mark.size());
                else if (line.contains(name.toUtf8()) && line.contains("error"))
                    fail(u"KWin could not run the agent's script: "_s + QString::fromUtf8(line));
            }
            log.close();
        }
        if (found.isEmpty())
            QThread::msleep(5);  // between two looks at the log
    }
    scripting(u"unloadScript"_s, {name});
    QFile::remove(path);
    if (found.isEmpty())
        std::printf("AGENT-NOTE KWin's script printed no account\n");
    return found;
}

// The compositor's account now of the game's own windows (by the process)
// that it shows: GNOME Shell has a window's actor from its start, and shows
// it once it has placed the window.
CompositorAccount compositorAccount()
{
    const qint64 pid = QCoreApplication::applicationPid();
    if (session() == u"gnome"_s) {
        return accountFrom(gnomeEval(uR"((() => {
            const area = global.display.get_workspace_manager().get_active_workspace()
                .get_work_area_for_monitor(global.display.get_primary_monitor());
            const windows = global.get_window_actors().filter(a => a.visible).map(a => a.meta_window)
                .filter(w => w.get_pid() === %1).map(w => {
                    const r = w.get_frame_rect();
                    return {title: w.get_title(), frame: [r.x, r.y, r.width, r.height],
                            surface: [r.x, r.y, r.width, r.height], x11: w.get_client_type() === 1};
                });
            return {windows: windows, area: [area.x, area.y, area.width, area.height]};
        })())"_s.arg(pid)));
    }
    if (session() == u"kwin"_s) {
        return accountFrom(kwinScript(uR"(var windows = [];
var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    var w = list[i];
    if (w.pid !== %1)
        continue;
    var g = w.frameGeometry;
    var c = w.bufferGeometry;
    windows.push({title: w.caption, frame: [g.x, g.y, g.width, g.height],
                  surface: [c.x, c.y, c.width, c.height], x11: !w.wayland});
}
var a = workspace.clientArea(KWin.MaximizeArea, workspace.activeScreen, workspace.currentDesktop);
print(mark + JSON.stringify({windows: windows, area: [a.x, a.y, a.width, a.height]}));
)"_s.arg(pid)));
    }
    return {};
}

// Asks the compositor to close the game's window of that title, as its
// title bar's close box does.
void compositorClose(const QString &title)
{
    const qint64 pid = QCoreApplication::applicationPid();
    const QString quoted = jsString(title);
    if (session() == u"gnome"_s) {
        gnomeEval(uR"(global.get_window_actors().map(a => a.meta_window)
            .filter(w => w.get_pid() === %1 && w.get_title() === %2)
            .forEach(w => w.delete(global.get_current_time())))"_s.arg(pid).arg(quoted));
    } else if (session() == u"kwin"_s) {
        kwinScript(uR"(var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    if (list[i].pid === %1 && list[i].caption === %2)
        list[i].closeWindow();
}
print(mark + "closed");
)"_s.arg(pid).arg(quoted));
    }
}

// The compositor's account of one window of the game, found by its title. It
// is a copy, good after the account is gone: the account is often made for
// one look alone (compositorWindow(compositorAccount(), f)), and a pointer
// into it then read freed memory, whatever was written there next (the
// start window first seen 472 px wide at 2,64 where GNOME Shell had it at
// 146,64 328 px wide, in about one loaded row in seven).
std::optional<CompositorWindow> compositorWindow(const CompositorAccount &account, const QWidget *window)
{
    for (const CompositorWindow &w : account.windows) {
        if (w.title == window->windowTitle())
            return w;
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ the road

// The output of a short command (xdotool, xprop), run to its end.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class Agent : public QObject {
public:
    Agent()
        : m_close(qEnvironmentVariable("ZUMBALO_AGENT_CLOSE"))
        , m_restartMarker(qEnvironmentVariable("ZUMBALO_AGENT_WM_RESTARTED"))
        , m_tiling(qEnvironmentVariableIsSet("ZUMBALO_AGENT_TILING"))
    {
        // Painted since shown, per window (any of its widgets): what settles a
        // window where the window system tells nothing more (Wayland).
        qApp->installEventFilter(this);
        for (QWidget *f : gameWindows()) {
            m_painted[f->objectName()] = shownAndExposed(qPrintable(f->objectName()));
            if (XWatch *x = XWatch::instance(); x && f->internalWinId())
                x->probeBackground(xcb_window_t(f->internalWinId()));
        }
        build();
        QTimer::singleShot(0, this, [this] { next(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close && watched->isWindowType()) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->windowHandle() == watched)
                    m_closeSeen[w->objectName()] = true;
            }
            return false;
        }
        if ((type != QEvent::Paint && type != QEvent::Hide && type != QEvent::Show && type != QEvent::Resize)
            || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (type == QEvent::Paint) {
            m_painted[widget->window()->objectName()] = true;
        } else if (widget->isWindow()) {
            m_painted[widget->objectName()] = false;  // a new size is painted anew
            if (type == QEvent::Show)
                m_firstSeen.remove(widget->objectName());
            // The frame extents the window manager had told when the game
            // showed the window: the frame it was sized and placed with.
            if (XWatch *x = XWatch::instance(); x && type == QEvent::Show && widget->internalWinId()) {
                QJsonArray told;
                for (uint32_t v : x->property(xcb_window_t(widget->internalWinId()), "_NET_FRAME_EXTENTS"))
                    told.append(int(v));
                extentsAtShow()[widget->objectName()] = told;
                // The game makes its other windows' native windows after
                // the agent started: each gets the probe background as it
                // is shown, before it is mapped.
                x->probeBackground(xcb_window_t(widget->internalWinId()));
            }
        }
        return false;
    }

private:
    struct Step {
        QString what;
        std::function<bool()> ready;  // polled until true
        std::function<void()> action; // then run
        int timeoutMs = 60000;        // only a fault waits that long
    };

    void wait(const QString &what, std::function<bool()> ready)
    {
        m_steps.push_back({what, std::move(ready), {}});
    }
    void act(const QString &what, std::function<void()> action)
    {
        m_steps.push_back({what, [] { return true; }, std::move(action)});
    }

    // Waits until the window is shown and the window system is done with it.
    void settled(const char *name)
    {
        wait(u"%1 settled"_s.arg(QLatin1String(name)), [this, name] {
            QWidget *f = form(name);
            XWatch *x = XWatch::instance();
            // On X the X server says whether the window is on the screen:
            // Qt's own account can lag behind a window manager's restart.
            const bool onScreen = x ? x->viewable(xcb_window_t(f->internalWinId()))
                                    : f->windowHandle() && f->windowHandle()->isExposed();
            if (!f->isVisible() || !onScreen) {
                m_why = u"not shown and on the screen (shown for the game: %1, start window shown: %2, %3)"_s
                            .arg(f->isVisible()).arg(form("Form1")->isVisible())
                            .arg(control<QLabel>("Form1", "Label1")->text() + u" / "_s
                                 + control<QLabel>("Form1", "Label5")->text());
                if (x)
                    m_why += u": "_s + x->describeState(xcb_window_t(f->internalWinId()));
                return false;
            }
            // Where the compositor first has the window at this showing,
            // looked at from the moment it is on the screen.
            if (!session().isEmpty() && !m_firstSeen.contains(QLatin1String(name))) {
                if (const auto w = compositorWindow(compositorAccount(), f); w && w->frame.isValid())
                    m_firstSeen[QLatin1String(name)] = w->frame;
            }
            if (!m_painted.value(QLatin1String(name))) {
                m_why = u"not painted since shown"_s;
                return false;
            }
            if (!x) {
                if (onSway())
                    return settledOnSway(f);
                return session().isEmpty() || settledOnCompositor(f);
            }
            x->pump();
            const auto id = xcb_window_t(f->internalWinId());
            const std::vector<uint32_t> e = x->property(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
            if (x->windowManagerSupports("_NET_FRAME_EXTENTS") && e.size() != 4) {
                m_why = u"no frame extents set"_s;
                return false;
            }
            // The game has taken in the frame the window manager set, and
            // the X server has the geometry the game asked for last.
            if (e.size() == 4 && f->windowHandle()->frameMargins() != QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]))) {
                m_why = u"the game has not read the frame extents"_s;
                return false;
            }
            const QRect server(x->position(id), x->size(id));
            if (server != f->geometry() && !m_tiling) {
                m_why = u"the X server has the window at %1,%2 %3x%4, the game at %5,%6 %7x%8"_s
                            .arg(server.x()).arg(server.y()).arg(server.width()).arg(server.height())
                            .arg(f->x()).arg(f->y()).arg(f->width()).arg(f->height());
                return false;
            }
            // The windows the game has hidden are off the screen too (a
            // tiling compositor lays out its tiles anew once they are).
            for (QWidget *o : gameWindows()) {
                if (!o->isVisible() && o->internalWinId() && x->viewable(xcb_window_t(o->internalWinId()))) {
                    m_why = u"%1 hidden by the game but still on the screen"_s.arg(o->objectName());
                    return false;
                }
            }
            // sway lays out its tiles anew once it has let a hidden window
            // go: the hidden windows are out of its tree, and the X server
            // has the window where sway's tree puts it.
            if (m_tiling && !qEnvironmentVariableIsEmpty("SWAYSOCK")) {
                QProcess tree;
                tree.start(u"swaymsg"_s, {u"-r"_s, u"-t"_s, u"get_tree"_s});
                tree.waitForFinished(10000);
                QHash<qint64, QRect> placed;
                std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
                    if (node.contains(u"window"_s) && !node.value(u"window"_s).isNull()) {
                        const QJsonObject r = node.value(u"rect"_s).toObject();
                        const QJsonObject w = node.value(u"window_rect"_s).toObject();
                        placed[node.value(u"window"_s).toInteger()] =
                            QRect(r.value(u"x"_s).toInt() + w.value(u"x"_s).toInt(),
                                  r.value(u"y"_s).toInt() + w.value(u"y"_s).toInt(), w.value(u"width"_s).toInt(),
                                  w.value(u"height"_s).toInt());
                    }
                    for (const char *key : {"nodes", "floating_nodes"}) {
                        for (const QJsonValue &child : node.value(QLatin1String(key)).toArray())
                            walk(child.toObject());
                    }
                };
                walk(QJsonDocument::fromJson(tree.readAllStandardOutput()).object());
                for (QWidget *o : gameWindows()) {
                    if (!o->isVisible() && o->internalWinId() && placed.contains(qint64(o->internalWinId()))) {
                        m_why = u"%1 still in sway's layout"_s.arg(o->objectName());
                        return false;
                    }
                }
                const QRect swayRect = placed.value(qint64(id));
                if (swayRect.isValid() && swayRect != QRect(x->position(id), x->size(id))) {
                    m_why = u"sway's layout not applied yet"_s;
                    return false;
                }
            }
            m_why = u"the window manager's round trip not answered"_s;
            if (!x->windowManagerRoundTrip())
                return false;
            // A window manager that takes no frame-extents request has no
            // round trip of its own: its frame has to stand still for five
            // polls (100 ms) instead.
            if (!x->windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS")) {
                const QJsonArray now = x->configures(id);
                if (now != m_lastConfigures) {
                    m_lastConfigures = now;
                    m_stillPolls = 0;
                }
                m_why = u"the frame still moving"_s;
                if (++m_stillPolls < 5)
                    return false;
                m_stillPolls = 0;
                m_lastConfigures = {};
            }
            return session().isEmpty() || settledOnCompositor(f);
        });
    }

    // Under GNOME Shell and KWin: the compositor has the window, at a frame
    // that stands the same in two looks running.
    bool settledOnCompositor(QWidget *f)
    {
        const CompositorAccount account = compositorAccount();
        const std::optional<CompositorWindow> w = compositorWindow(account, f);
        if (!w || !w->frame.isValid()) {
            m_why = account.valid ? u"not in the compositor's account"_s : u"the compositor gave no account"_s;
            m_compositorFrame = {};
            return false;
        }
        // Natively: the compositor has taken the size the window last gave
        // its surface (GNOME Shell the window's frame, which Qt draws; KWin
        // the frame less its own title bar).
        // A compositor that holds the window at another size answers by
        // its frame standing still at that size: a bounded wait, of 5 s of
        // it standing still, for the size that may never come, after which
        // the window is taken as settled where the compositor holds it, and
        // the snapshot shows that size. (Counted in looks, 25 of them, the
        // wait ran out on a busy machine before GNOME Shell had taken the
        // countdown's new width; no row holds a window so.)
        const bool sized = w->x11 || w->surface == surfaceSize(f);
        const bool still = w->frame == m_compositorFrame;
        m_compositorFrame = w->frame;
        if (!sized) {
            m_why = u"the compositor has the window's surface at %1x%2, the window at %3x%4"_s
                        .arg(w->surface.width()).arg(w->surface.height())
                        .arg(surfaceSize(f).width()).arg(surfaceSize(f).height());
            if (!still || !m_unsizedStill.isValid())
                m_unsizedStill.start();
            if (m_unsizedStill.elapsed() < 5000)
                return false;
            std::printf("AGENT-NOTE %s: %s\n", qPrintable(f->objectName()), qPrintable(m_why));
        }
        m_unsizedStill.invalidate();
        if (!still) {
            m_why = u"the compositor's frame still changing"_s;
            return false;
        }
        m_compositorFrame = {};
        return true;
    }

    // On sway's native Wayland: sway lays out its tiles anew once it has let
    // a hidden window go, and tells a window the size of its tile, which the
    // window takes and paints. The window has settled once the hidden windows
    // are out of sway's tree, sway shows the window's container (its border
    // is told, see SwayWindow), its surface has the size sway gives it, and
    // sway's output shows it there.
    bool settledOnSway(QWidget *f)
    {
        const QList<SwayWindow> windows = swayWindows();
        for (QWidget *o : gameWindows()) {
            if (!o->isVisible() && swayWindow(windows, o)) {
                m_why = u"%1 hidden by the game but still in sway's layout"_s.arg(o->objectName());
                return false;
            }
        }
        const SwayWindow *w = swayWindow(windows, f);
        if (!w) {
            m_why = u"not in sway's layout"_s;
            return false;
        }
        // The two pictures alike below must both come once sway shows the
        // window: while it waits for the window's answer its output stands
        // still too, on the layout before.
        if (w->border == u"none"_s) {
            m_why = u"in sway's layout, not yet shown by sway (its border \"none\")"_s;
            m_swayBox = {};
            m_swayShown = {};
            return false;
        }
        const QSize surface = surfaceSize(f);
        if (w->content.size() != surface) {
            m_why = u"sway gives it %1x%2, its surface is %3x%4"_s.arg(w->content.width())
                        .arg(w->content.height()).arg(surface.width()).arg(surface.height());
            return false;
        }
        // sway's tree is the layout it has decided, which it shows once the
        // windows have taken it (a transaction): the window has settled once
        // sway's output shows it, the same in two pictures running, at the
        // place the tree has.
        const QScreen *output = QGuiApplication::primaryScreen();
        const QImage shown = swayScreenshot(output ? w->box & output->geometry() : w->box);
        const bool same = w->box == m_swayBox && shown == m_swayShown;
        m_swayBox = w->box;
        m_swayShown = shown;
        bool drawn = false;
        for (int y = 0; y < shown.height() && !drawn; ++y) {
            for (int x = 0; x < shown.width() && !drawn; ++x)
                drawn = (shown.pixel(x, y) & 0xffffff) != kProbeColour;
        }
        if (!drawn || !same) {
            m_why = drawn ? u"sway's output still changing"_s : u"not on sway's output"_s;
            return false;
        }
        m_swayBox = {};
        m_swayShown = {};
        return true;
    }

    void snapshot(const QString &label)
    {
        act(u"snapshot "_s + label, [this, label] {
            QJsonObject line;
            line[u"step"] = label;
            QJsonObject forms;
            // Under GNOME Shell and KWin, the compositor's account of the windows.
            const CompositorAccount account = session().isEmpty() ? CompositorAccount() : compositorAccount();
            // On sway's native Wayland: its tree and its output as they are now.
            QList<SwayWindow> swayTree;
            QImage swayScreen;
            if (onSway() && !XWatch::instance()) {
                swayTree = swayWindows();
                swayScreen = swayScreenshot();
            }
            for (QWidget *f : gameWindows()) {
                const QString name = f->objectName();
                QJsonObject o = describe(f, swayTree, swayScreen);
                if (const auto w = compositorWindow(account, f); w && f->isVisible()) {
                    o[u"compositor"] = rect(w->frame);
                    if (m_firstSeen.contains(name))
                        o[u"compositor first"] = rect(m_firstSeen.value(name));
                }
                forms[name] = o;
            }
            if (account.valid)
                line[u"compositor work area"] = rect(account.workArea);
            line[u"forms"] = forms;
            line[u"platform"] = QGuiApplication::platformName();
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                line[u"screen"] = rect(screen->geometry());
            if (XWatch *x = XWatch::instance(); x && x->workArea().isValid())
                line[u"work area"] = rect(x->workArea());
            std::printf("AGENT %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        });
    }
    void shown(const char *name, const QString &label)
    {
        settled(name);
        snapshot(label);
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
            if (command == u"compositor"_s) {
                compositorClose(f->windowTitle());
                return;
            }
            command.replace(u"{title}"_s, f->windowTitle()).replace(u"{pattern}"_s, pattern);
            QProcess::startDetached(u"/bin/sh"_s, {u"-c"_s, command});
        });
    }

    // Asks the window manager to maximise the window, as wmctrl -b
    // add,maximized_vert,maximized_horz does, and waits until the window
    // manager has handled it and the window is not maximised any more
    // (where the window manager lists the actions it allows).
    void maximiseByWindowManager(const char *name)
    {
        if (!XWatch::instance())
            return;
        act(u"maximise %1"_s.arg(QLatin1String(name)), [name] {
            const auto id = xcb_window_t(form(name)->internalWinId());
            XWatch *x = XWatch::instance();
            x->toRoot(id, "_NET_WM_STATE", {1, x->atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                            x->atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0});
        });
        wait(u"the window manager has had the request"_s, [] { return XWatch::instance()->windowManagerRoundTrip(); });
        act(u"maximised?"_s, [name] {
            const bool maximised = XWatch::instance()->maximised(xcb_window_t(form(name)->internalWinId()));
            std::printf("AGENT-MAXIMISE %s %s\n", name, maximised ? "maximised by the window manager" : "left as it was by the window manager");
            std::fflush(stdout);
        });
        // A window manager that lists no allowed actions maximises a window
        // of its own accord (sway's Xwayland marks the windows it tiles so):
        // the window keeps that state. Elsewhere the window is back from the
        // maximised state, as the X server has it.
        if (!XWatch::instance()->windowManagerSupports("_NET_WM_ALLOWED_ACTIONS")) {
            settled(name);
            return;
        }
        wait(u"%1 not maximised"_s.arg(QLatin1String(name)), [name] {
            return !XWatch::instance()->maximised(xcb_window_t(form(name)->internalWinId()))
                && !(form(name)->windowState() & Qt::WindowMaximized);
        });
        settled(name);
    }

    // A close request sent to the hidden window itself: it is refused, and
    // the window keeps its X window.
    void closeRequestWhileHidden(const char *name)
    {
        if (!XWatch::instance())
            return;
        act(u"close request to the hidden %1"_s.arg(QLatin1String(name)), [this, name] {
            m_closeSeen[QLatin1String(name)] = false;
            QWidget *f = form(name);
            if (f->isVisible())
                fail(u"%1 is not hidden"_s.arg(QLatin1String(name)));
            XWatch::instance()->deleteWindow(xcb_window_t(f->internalWinId()));
        });
        wait(u"the game has had the request"_s, [this, name] { return m_closeSeen.value(QLatin1String(name)); });
        act(u"%1 kept its X window"_s.arg(QLatin1String(name)), [name] {
            QWidget *f = form(name);
            QCoreApplication::processEvents();
            if (f->isVisible() || !f->internalWinId() || !XWatch::instance()->exists(xcb_window_t(f->internalWinId())))
                fail(u"the close request to the hidden %1 took its X window away"_s.arg(QLatin1String(name)));
            std::printf("AGENT-LATE-CLOSE %s kept its X window\n", name);
            std::fflush(stdout);
        });
    }

    static void tick(const char *formName)
    {
        QObject *timer = form(formName)->findChild<QObject *>(u"Timer1"_s);
        if (!timer)
            fail(u"no %1.Timer1"_s.arg(QLatin1String(formName)));
        QMetaObject::invokeMethod(timer, "timer");
    }

    enum class End { Timer, CloseBox, MinimisedCloseBox };

    // A step that runs its action in the same pass of the event loop in which
    // it finds the game ready, so that no timer of the game comes between.
    void when(const QString &what, std::function<bool()> ready, std::function<void()> action)
    {
        m_steps.push_back({what, std::move(ready), std::move(action)});
    }

    static void hitTarget()
    {
        for (QAbstractButton *b : form("Form2")->findChildren<QAbstractButton *>()) {
            if (b->text() == u"Click!"_s) {
                b->click();
                return;
            }
        }
        fail(u"no button shows the target"_s);
    }

    // One game whose countdown and game time the agent ticks by hand. The
    // game's own timers are held from the moment they start, in the same
    // pass of the event loop, so that however long the agent takes to look
    // at a window (a picture of sway's output on a loaded machine), no real
    // tick moves the game on behind its back: the countdown timer is
    // stopped right after Start, and the game timer, started by the last
    // tick, is given an interval that only a fault waits out. The game is
    // still running for the board's close box, and the next "GO! " tick
    // sets the game timer's interval anew.
    void game(int number, End end, std::function<void()> duringBoard = {})
    {
        const QString n = QString::number(number);
        act(u"click Form1.BitBtn1, countdown held"_s, [] {
            control<QAbstractButton>("Form1", "BitBtn1")->click();
            control<QObject>("Form3", "Timer1")->setProperty("Enabled", false);
        });
        shown("Form3", u"countdown "_s + n);
        act(u"countdown to GO!"_s, [] {
            for (int i = 0; i < 3 && control<QLabel>("Form3", "Label1")->text() != u"GO! "_s; ++i)
                tick("Form3");
        });
        settled("Form3");
        snapshot(u"go "_s + n);
        act(u"last tick, game time held"_s, [] {
            tick("Form3");
            control<QObject>("Form2", "Timer1")->setProperty("Interval", kHeldGameMs);
        });
        shown("Form2", u"board "_s + n);
        if (duringBoard)
            duringBoard();
        switch (end) {
        case End::CloseBox:
            closeByWindowManager("Form2");
            break;
        case End::MinimisedCloseBox:
            if (XWatch::instance()) {
                // As xdotool windowminimize asks it.
                act(u"minimise the board"_s, [] {
                    XWatch::instance()->toRoot(xcb_window_t(form("Form2")->internalWinId()), "WM_CHANGE_STATE", {3});
                });
                wait(u"the window manager has had the request"_s, [] { return XWatch::instance()->windowManagerRoundTrip(); });
                act(u"minimised?"_s, [] {
                    const std::vector<uint32_t> state =
                        XWatch::instance()->property(xcb_window_t(form("Form2")->internalWinId()), "WM_STATE");
                    std::printf("AGENT-MINIMISE Form2 %s\n", !state.empty() && state[0] == 3 ? "iconic" : "not iconic");
                    std::fflush(stdout);
                });
            }
            closeByWindowManager("Form2");
            break;
        case End::Timer:
            act(u"hit the target"_s, [] { hitTarget(); });
            act(u"time is up"_s, [] { tick("Form2"); });
            break;
        }
        wait(u"start window back"_s, [] { return form("Form1")->isVisible() && !form("Form2")->isVisible(); });
        shown("Form1", u"start "_s + n);
    }

    // One game on the game's own timers, from Start to its end, as a player
    // plays it. The agent looks at no window while they run, since a look
    // may take longer than the countdown's second: the countdown and the
    // board are looked at in the games ticked by hand. A game ended by its
    // timer is three seconds long, and its target is hit in the pass of the
    // event loop that finds the board shown, long before the game time is
    // up. A game ended by the close box lasts five minutes, which only a
    // fault waits out, so that the board can settle before it is closed.
    void realGame(int number, End end)
    {
        const QString n = QString::number(number);
        act(u"game length"_s, [end] {
            control("Form1", "up1")->setProperty("Position", end == End::Timer ? 0 : 5);
            control("Form1", "Up2")->setProperty("Position", 3);
        });
        click("Form1", "BitBtn1");
        if (end == End::Timer) {
            when(u"board shown, hit the target"_s, [] { return form("Form2")->isVisible(); }, [] { hitTarget(); });
        } else {
            shown("Form2", u"board "_s + n);
            closeByWindowManager("Form2");
        }
        wait(u"start window back"_s, [] { return form("Form1")->isVisible() && !form("Form2")->isVisible(); });
        shown("Form1", u"start "_s + n);
    }

    void about(int number, bool byWindowManager, bool maximise = false)
    {
        const QString n = QString::number(number);
        act(u"About"_s, [] {
            if (auto *item = form("Form1")->findChild<QAction *>(u"N1"_s))
                item->trigger();
        });
        shown("Form4", u"about "_s + n);
        // Once, on the X rows: clicks on the start window under the About window.
        if (number == 1 && qEnvironmentVariableIsSet("ZUMBALO_AGENT_X_CLICKS"))
            aboutHoldsStartWindow();
        if (maximise) {
            maximiseByWindowManager("Form4");
            snapshot(u"about maximised "_s + n);
        }
        if (byWindowManager)
            closeByWindowManager("Form4");
        else
            click("Form4", "BitBtn1");
        wait(u"About closed"_s, [] { return !form("Form4")->isVisible() && form("Form1")->isEnabled(); });
    }

    // matrix.py stops the window manager and starts it again (killed the
    // first time, told to end the second, as a desktop's own restart does);
    // the agent waits for its word that the new one manages the screen.
    void restartWindowManager(int number)
    {
        if (m_restartMarker.isEmpty())
            return;
        act(u"window manager restart asked"_s, [number] {
            std::printf("AGENT-RESTART-WM %d\n", number);
            std::fflush(stdout);
        });
        const QString marker = m_restartMarker + u'-' + QString::number(number);
        wait(u"window manager restarted"_s, [marker] { return QFile::exists(marker); });
        settled("Form2");
        snapshot(u"board after the window manager's restart "_s + QString::number(number));
    }

    void build()
    {
        shown("Form1", u"start 0"_s);
        for (int i = 1; i <= 10; ++i)
            about(i, i % 2 == 0, i == 3);
        closeRequestWhileHidden("Form4");
        about(11, false);
        shown("Form1", u"start about"_s);
        maximiseByWindowManager("Form1");
        snapshot(u"start maximised"_s);
        // The first game is ticked by hand, so that the first showings of
        // the countdown and the board are looked at.
        game(1, End::Timer);
        realGame(2, End::CloseBox);
        game(3, End::Timer, [this] {
            maximiseByWindowManager("Form2");
            snapshot(u"board maximised"_s);
        });
        game(4, End::MinimisedCloseBox);
        realGame(5, End::Timer);
        closeRequestWhileHidden("Form2");
        game(6, End::Timer, [this] { restartWindowManager(1); });
        for (int i = 7; i <= 11; ++i)
            game(i, i == 8 ? End::CloseBox : End::Timer, [this, i] {
                if (i == 9)
                    restartWindowManager(2);
            });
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
            held->aboutAt = about->geometry().topLeft();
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
        wait(u"the window manager has had the clicks"_s,
             [] { return XWatch::instance()->windowManagerRoundTrip(); });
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
        // Back as the player would move it, by its client's place.
        act(u"About back"_s, [held, xdotool] {
            xdotool({u"windowmove"_s, u"--sync"_s, QString::number(form("Form4")->winId()),
                     QString::number(held->aboutAt.x()), QString::number(held->aboutAt.y())});
        });
        wait(u"About back"_s, [held] { return form("Form4")->geometry().topLeft() == held->aboutAt; });
    }

    void next()
    {
        if (m_index >= m_steps.size())
            return;
        Step &step = m_steps[m_index];
        if (!m_stepClock.isValid())
            m_stepClock.start();
        if (!step.ready()) {
            // Counted on the clock: a poll that asks sway or grim takes time of its own.
            if (m_stepClock.elapsed() > step.timeoutMs)
                fail(u"timed out waiting for: "_s + step.what + (m_why.isEmpty() ? QString() : u" ("_s + m_why + u")"_s));
            QTimer::singleShot(20, Qt::PreciseTimer, this, [this] { next(); });
            return;
        }
        if (step.action)
            step.action();
        ++m_index;
        m_stepClock.invalidate();
        m_why.clear();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    std::vector<Step> m_steps;
    size_t m_index = 0;
    QElapsedTimer m_stepClock;  // since the current step was first polled
    QString m_close;
    QString m_restartMarker;
    // A tiling compositor gives windows the geometry of their tile, which the
    // game may not take over: its account and the X server's then differ.
    bool m_tiling = false;
    QString m_why;  // what the step waited for last
    QJsonArray m_lastConfigures;
    int m_stillPolls = 0;
    QHash<QString, bool> m_painted;
    QRect m_swayBox;      // the settling window's place in sway's tree at the last poll
    QImage m_swayShown;   // and what sway's output showed there
    QHash<QString, bool> m_closeSeen;  // a close request has reached the window
    QRect m_compositorFrame;              // the settling window's frame at the compositor's last look
    QElapsedTimer m_unsizedStill;         // since it stands still at another size than the window's
    QHash<QString, QRect> m_firstSeen;    // where the compositor first had each window since shown
};

void startAgent()
{
    // The X server is watched from the start, before the first window is
    // mapped: the program shows its start window before its event loop runs,
    // and a watch begun later, on a busy machine, may miss the window
    // manager's frame being made or mapped, or take its geometry of a later
    // moment for the one it had when mapped. Qt calls this once the
    // application's platform is up.
    XWatch::instance();
    // The player waits for the windows, which the program makes next.
    QTimer::singleShot(0, [] { new Agent; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAgent)
