// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Watches what the screen shows of the game's windows from the moment each is
// mapped, for the desktop matrix (matrix.py).
//
//     firstframes SOURCE CLASS [MS [BACKGROUND]]
//
// On the X display named by DISPLAY it hears every window mapped (MapNotify
// on the root window, the window manager's frame or the client itself) whose
// client's WM_CLASS names CLASS, and from that moment takes pictures of the
// screen where the window stands, back to back, for MS milliseconds (300 by
// default), or until the window is unmapped, whichever comes first (a
// client the X server maps again on the root window as its window manager
// ends is no showing of the game's); where
// the window manager moves the frame meanwhile, the pictures follow it. SOURCE says who takes them:
//
//   x     the X server: GetImage of the root window (the screen as shown,
//         a compositing manager's output included);
//   kwin  KWin on Wayland: org.kde.KWin.ScreenShot2's CaptureArea;
//   gnome GNOME Shell on Wayland: org.gnome.Shell.Screenshot's
//         ScreenshotArea (which needs the Shell's unsafe mode).
//
// The pictures are of the window's frame, and each picture's client area (the
// client window's rectangle, the game's menu bar included) is judged against
// the last picture of the showing, which shows the window as the game painted
// it: a pixel counts as unpainted where it differs from that one so that the
// eye sees it (by more than kUnseenDifference in red, green or blue) and is
// black, or is what the screen showed there just before the window was
// mapped (what lay beneath). Without a compositing manager what lay beneath
// may be the window's own picture from its last showing, left on the screen,
// inactive: a picture taken before the window was activated shows it again,
// without what the game draws anew as it is activated (the focus frame, a
// control's shading). The window's own colour, as the X server fills a
// window with its background, is neither. A picture with more of them than
// a hundredth of its client area shows the client area unpainted. A picture is judged
// only where it shows the window's frame, all of it that lies outside the
// client area: where that still shows what lay beneath, nearly all of it, the window
// is not on the screen yet, or a compositing manager shows it moving in (as
// mutter zooms a window in as it maps it), and the picture is counted as
// held; so it is where most of the frame does not look as in the last
// picture: the screen beneath may have changed since the watch last saw it
// (a window gone or moved there, as the countdown goes when the board comes,
// which a compositor may still show fading out), and a picture taken before
// the compositor shows the window shows it neither. A picture whose client
// area is one colour, where the last is not, shows the window's X background
// before the game painted it (unless it is black), and none of its pixels
// counts as what lay beneath: a figure ("plain pictures"), not a fault; "first shown ms" is when the first
// picture with the frame on the screen was taken. What a window mapped later covers is left
// out of the judgement from the start. BACKGROUND (RRGGBB) names a colour
// the client windows may have been given as their X background in place of
// their own, which like theirs is never what lay beneath. (A few pixels may differ for the
// game's own reasons: a text cursor that blinks, a focus frame that moves.)
//
// One JSON line a showing, on standard output:
//
//   {"window": "0x400007", "title": "...", "at": [x, y, w, h],
//    "pictures": 93, "ms": 301.2, "cut": "",
//    "unpainted pictures": 2, "last unpainted ms": 8.1, "most unpainted": 81200,
//    "first unpainted ms": 0.4, "held pictures": 3, "plain pictures": 1,
//    "last plain ms": 4.2, "first shown ms": 3.1}
//
// "ms" is the time the showing was watched, "cut" why it was watched less
// long ("unmapped"), and the times are since the MapNotify. The
// program runs until it is ended (SIGTERM) or the X server goes. With
// FIRSTFRAMES_KEEP naming a folder, the pictures of each showing seen
// unpainted are kept there.

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QTemporaryDir>
#include <QVariantMap>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

template <class T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

// A picture with more unpainted pixels than this share of its client area
// (one in a hundred) shows an unpainted area: a window not painted yet shows
// most of it so (the fewest seen in one such picture: 4,591 of the start
// window's 85,280), while the game's own
// repaints as a window is activated (a focus frame drawn round a button, 280
// pixels on the board) stay well under it.
constexpr int kAllowedShare = 100;
// Two colours this close in each of red, green and blue look the same: a
// control's shading drawn anew as the window is activated differs from its
// look just before by no more than this.
constexpr int kUnseenDifference = 16;
// A picture shows the window's frame only where at least this share of the
// frame (three quarters) looks as in the showing's last picture: a frame on
// the screen does from its first picture on (nineteen twentieths of it or
// more, nearly always), while a picture of the screen before the window is
// shown has another window's frame there, or the desktop, with three fifths
// of it alike at most.
constexpr std::pair<int, int> kFrameShownShare{3, 4};

bool looksAlike(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > kUnseenDifference)
            return false;
    }
    return true;
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A picture of an area of the screen: one 0xRRGGBB value a pixel.
struct Picture {
    QRect area;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t((y - area.y()) * area.width() + (x - area.x()))]; }
    bool operator==(const Picture &o) const { return area == o.area && pixels == o.pixels; }
};

// Who takes the pictures.
class Source {
public:
    virtual ~Source() = default;
    virtual Picture take(const QRect &area) = 0;
};

class XSource : public Source {
public:
    XSource(xcb_connection_t *c, xcb_window_t root)
        : m_c(c)
        , m_root(root)
    {
    }

    Picture take(const QRect &area) override
    {
        Picture p{area, {}};
        XReply<xcb_get_image_reply_t> r(
            xcb_get_image_reply(m_c,
                                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()),
                                              int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                                nullptr),
            &std::free);
        if (!r || r->depth < 24)
            return p;
        const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(r.get()));
        const size_t n = size_t(xcb_get_image_data_length(r.get()) / 4);
        p.pixels.resize(size_t(area.width()) * size_t(area.height()));
        for (size_t i = 0; i < p.pixels.size() && i < n; ++i)
            p.pixels[i] = data[i] & 0xffffff;
        return p;
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root;
};

Picture fromImage(const QRect &area, QImage image)
{
    Picture p{area, {}};
    if (image.isNull())
        return p;
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.size() != area.size())
        image = image.scaled(area.size());
    p.pixels.resize(size_t(area.width()) * size_t(area.height()));
    for (int y = 0; y < area.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < area.width(); ++x)
            p.pixels[size_t(y * area.width() + x)] = line[x] & 0xffffff;
    }
    return p;
}

// KWin's screenshot interface writes the raw image to a pipe and tells its
// format in its answer.
class KWinSource : public Source {
public:
    Picture take(const QRect &area) override
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return {area, {}};
        QDBusMessage answer;
        {
            // The message holds a copy of the pipe's end until it goes: the
            // read below ends once KWin's copy is closed too.
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
            call << area.x() << area.y() << uint(area.width()) << uint(area.height()) << QVariantMap()
                 << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
            close(fds[1]);
            answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        }
        QByteArray raw;
        char buffer[1 << 16];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            raw.append(buffer, n);
        close(fds[0]);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return {area, {}};
        const QVariantMap results = qdbus_cast<QVariantMap>(answer.arguments().first());
        const int width = results.value(QStringLiteral("width")).toInt();
        const int height = results.value(QStringLiteral("height")).toInt();
        const int stride = results.value(QStringLiteral("stride")).toInt();
        const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
        if (raw.size() < qsizetype(stride) * height)
            return {area, {}};
        const QImage image(reinterpret_cast<const uchar *>(raw.constData()), width, height, stride, format);
        return fromImage(area, image.copy());
    }
};

// GNOME Shell writes a PNG file.
class GnomeSource : public Source {
public:
    Picture take(const QRect &area) override
    {
        const QString file = m_dir.filePath(QStringLiteral("picture.png"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
            QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("ScreenshotArea"));
        call << area.x() << area.y() << area.width() << area.height() << false << file;
        const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        if (answer.type() != QDBusMessage::ReplyMessage)
            return {area, {}};
        return fromImage(area, QImage(file));
    }

private:
    QTemporaryDir m_dir;
};

// One showing of a window, watched.
struct Showing {
    xcb_window_t top = XCB_WINDOW_NONE;  // the window mapped on the root (frame or client)
    xcb_window_t client = XCB_WINDOW_NONE;
    QString title;
    QRect frame;   // the top window's geometry at its mapping
    QRect area;    // the client's, on the screen
    QRect shot;    // what the pictures take: the frame, on the screen
    double mapped = 0;
    std::shared_ptr<Picture> beneath;  // what the screen showed at the shot before
    // The distinct pictures in turn, each with the time it was first seen,
    // where the client stood in it and what lay beneath.
    struct Seen {
        double at;
        Picture picture;
        QRect area;
        std::shared_ptr<Picture> beneath;
    };
    std::vector<Seen> seen;
    int pictures = 0;
    QString cut;
    int moves = 0;  // the times its client moved or changed size meanwhile
    // Held fully transparent by the program (_NET_WM_WINDOW_OPACITY 0): a
    // compositor shows nothing of it then, and a picture shows none of it.
    bool transparent = false;
    int opacityChanges = 0;
    int transparentPictures = 0;
    double shownAt = 0;  // when it was last let go, since the MapNotify
    // The windows mapped later, which may stand over it: every place each had.
    std::map<xcb_window_t, QList<QRect>> over;
};

class Watch {
public:
    Watch(xcb_connection_t *c, std::unique_ptr<Source> source, QByteArray wantedClass, double ms,
          std::optional<uint32_t> background)
        : m_c(c)
        , m_source(std::move(source))
        , m_class(std::move(wantedClass))
        , m_ms(ms)
        , m_background(background)
    {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_root = screen->root;
        m_screen = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        m_atomClass = XCB_ATOM_WM_CLASS;
        m_atomName = atom("_NET_WM_NAME");
        m_atomOpacity = atom("_NET_WM_WINDOW_OPACITY");
        m_mirror = m_source->take(m_screen);
        std::printf("{\"ready\": true}\n");
        std::fflush(stdout);
    }

    int run()
    {
        for (;;) {
            if (xcb_connection_has_error(m_c))
                return 0;
            if (m_showings.empty()) {
                // Nothing to watch: the screen as it is now, for what lies
                // beneath the next window, then wait for the X server's news.
                if (m_mirrorStale) {
                    m_mirror = m_source->take(m_screen);
                    m_mirrorStale = false;
                }
                xcb_generic_event_t *e = xcb_wait_for_event(m_c);
                if (!e)
                    return 0;
                handle(e);
                std::free(e);
            }
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                handle(e);
                std::free(e);
            }
            // A picture a millisecond at most, so that the X server has time
            // for the game: the X server's news end the pause.
            if (!m_showings.empty() && nowMs() - m_lastLook < 1.0) {
                pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
                poll(&fd, 1, 1);
                continue;
            }
            m_lastLook = nowMs();
            for (auto it = m_showings.begin(); it != m_showings.end();) {
                Showing &s = it->second;
                if (s.cut.isEmpty() && nowMs() - s.mapped < m_ms) {
                    look(s);
                    ++it;
                    continue;
                }
                report(s);
                it = m_showings.erase(it);
            }
        }
    }

private:
    xcb_atom_t atom(const char *name)
    {
        XReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t w, xcb_atom_t a)
    {
        XReply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, false, w, a, XCB_ATOM_ANY, 0, 1024), nullptr),
            &std::free);
        if (!r || r->type == XCB_ATOM_NONE)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())),
                          xcb_get_property_value_length(r.get()) * (r->format / 8));
    }

    bool transparent(xcb_window_t client)
    {
        const QByteArray value = property(client, m_atomOpacity);
        return value.size() == 4 && *reinterpret_cast<const uint32_t *>(value.constData()) == 0;
    }

    // The game's client window at or under the window mapped on the root, or none.
    xcb_window_t gameClient(xcb_window_t w, int depth = 0)
    {
        const QByteArray cls = property(w, m_atomClass);
        if (!cls.isEmpty())
            return cls.split('\0').contains(m_class) ? w : xcb_window_t(XCB_WINDOW_NONE);
        if (depth > 3)
            return XCB_WINDOW_NONE;
        XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr), &std::free);
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (xcb_window_t found = gameClient(children[i], depth + 1))
                return found;
        }
        return XCB_WINDOW_NONE;
    }

    QRect onScreen(xcb_window_t w)
    {
        XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr), &std::free);
        XReply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr),
            &std::free);
        if (!g || !t)
            return {};
        return QRect(t->dst_x, t->dst_y, g->width, g->height);
    }

    void handle(xcb_generic_event_t *e)
    {
        switch (e->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (m->event != m_root)
                break;
            const double mapped = nowMs();
            // A window mapped over the ones watched covers what it covers
            // from then on: those pixels are not theirs to judge.
            const QRect mappedFrame = onScreen(m->window);
            for (auto &[top, watched] : m_showings)
                watched.over[m->window].append(mappedFrame);
            const xcb_window_t client = gameClient(m->window);
            if (!client || m_putBack.erase(m->window))
                break;
            Showing s;
            s.top = m->window;
            s.client = client;
            s.mapped = mapped;
            s.title = QString::fromUtf8(property(client, m_atomName));
            s.transparent = transparent(client);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_c, client, XCB_CW_EVENT_MASK, &mask);
            s.frame = mappedFrame;
            s.area = onScreen(client) & m_screen;
            s.shot = (s.frame | s.area) & m_screen;
            if (s.area.isEmpty())
                break;
            s.beneath = std::make_shared<Picture>(crop(m_mirror, s.shot));
            // Mapped again before its last showing was watched to its end:
            // that one is told as it stands.
            if (auto earlier = m_showings.find(m->window); earlier != m_showings.end())
                report(earlier->second);
            m_showings[m->window] = std::move(s);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
            if (p->atom != m_atomOpacity)
                break;
            for (auto &[top, s] : m_showings) {
                if (s.client != p->window)
                    continue;
                const bool now = transparent(s.client);
                if (s.transparent && !now)
                    s.shownAt = nowMs() - s.mapped;
                s.transparent = now;
                ++s.opacityChanges;
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto *r = reinterpret_cast<xcb_reparent_notify_event_t *>(e);
            if (r->event == m_root && r->parent == m_root)
                m_putBack.insert(r->window);
            else if (r->event == m_root)
                m_putBack.erase(r->window);  // framed by a window manager
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto *u = reinterpret_cast<xcb_unmap_notify_event_t *>(e);
            if (u->event == m_root && m_showings.count(u->window))
                m_showings[u->window].cut = QStringLiteral("unmapped");
            m_mirrorStale = true;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto *c = reinterpret_cast<xcb_configure_notify_event_t *>(e);
            if (c->event != m_root)
                break;
            for (auto &[top, watched] : m_showings) {
                if (auto over = watched.over.find(c->window); over != watched.over.end())
                    over->second.append(QRect(c->x, c->y, c->width, c->height));
            }
            if (!m_showings.count(c->window))
                break;
            // A window manager may map a frame before it puts it in place
            // (KWin): the pictures follow the client from then on.
            Showing &s = m_showings[c->window];
            const QRect frame(c->x, c->y, c->width, c->height);
            if (frame == s.frame || !s.cut.isEmpty())
                break;
            s.frame = frame;
            const QRect area = onScreen(s.client) & m_screen;
            if (area.isEmpty()) {
                s.cut = QStringLiteral("off the screen");
            } else if (area != s.area || ((frame | area) & m_screen) != s.shot) {
                s.area = area;
                s.shot = (frame | area) & m_screen;
                s.beneath = std::make_shared<Picture>(crop(m_mirror, s.shot));
                ++s.moves;
            }
            break;
        }
        default:
            break;
        }
    }

    static QImage image(const Picture &p)
    {
        QImage i(p.area.size(), QImage::Format_RGB32);
        for (int y = 0; y < p.area.height(); ++y) {
            for (int x = 0; x < p.area.width(); ++x)
                i.setPixel(x, y, p.pixels[size_t(y * p.area.width() + x)] | 0xff000000);
        }
        return i;
    }

    static Picture crop(const Picture &from, const QRect &area)
    {
        Picture p{area, std::vector<uint32_t>(size_t(area.width()) * size_t(area.height()), 0x1000000)};
        if (from.pixels.empty())
            return p;
        const QRect both = area & from.area;
        for (int y = both.top(); y <= both.bottom(); ++y) {
            for (int x = both.left(); x <= both.right(); ++x)
                p.pixels[size_t((y - area.y()) * area.width() + (x - area.x()))] = from.at(x, y);
        }
        return p;
    }

    void paste(const Picture &p)
    {
        if (m_mirror.pixels.empty())
            return;
        const QRect both = p.area & m_mirror.area;
        for (int y = both.top(); y <= both.bottom(); ++y) {
            for (int x = both.left(); x <= both.right(); ++x)
                m_mirror.pixels[size_t(y * m_mirror.area.width() + x)] = p.at(x, y);
        }
    }

    void look(Showing &s)
    {
        const double at = nowMs() - s.mapped;
        const QRect area = s.area, shot = s.shot;
        const size_t covering = s.over.size();
        const int opacityChanges = s.opacityChanges;
        Picture p = m_source->take(shot);
        // The news that came while the picture was taken: a picture that
        // may show the window unmapped, moved, or another window mapped,
        // is not judged. (The X server sends its news before the answers
        // that follow them; a compositor hears them as this program does,
        // and renders the picture after.)
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            handle(e);
            std::free(e);
        }
        if (p.pixels.empty() || !s.cut.isEmpty() || s.area != area || s.shot != shot || s.over.size() != covering
            || s.opacityChanges != opacityChanges)
            return;
        if (s.transparent) {
            ++s.transparentPictures;
            return;
        }
        ++s.pictures;
        if (s.seen.empty() || !(s.seen.back().picture == p))
            s.seen.push_back({at, std::move(p), area, s.beneath});
    }

    struct Judgement {
        int unpainted = 0;  // client pixels that differ from the last picture, black or what lay beneath
        int client = 0;     // the client pixels judged
        bool shown = true;  // the frame is on the screen, where it stands
        bool plain = false;  // the client area is one colour
    };

    // A picture of the frame, its client area at client, against the last
    // one and what lay beneath. Pixels under a window mapped later are left
    // out.
    Judgement judge(const Picture &p, const QRect &client, const Picture &last, const Picture &beneath,
                    const std::map<xcb_window_t, QList<QRect>> &over) const
    {
        Judgement j;
        int framePixels = 0, frameAsBeneath = 0, frameAsLast = 0;
        std::unordered_map<uint32_t, int> colours, unpaintedColours;
        for (size_t i = 0; i < p.pixels.size(); ++i) {
            const QPoint at = p.area.topLeft() + QPoint(int(i) % p.area.width(), int(i) / p.area.width());
            bool hidden = false;
            for (const auto &[window, places] : over) {
                for (const QRect &c : places)
                    hidden |= c.contains(at);
            }
            if (hidden)
                continue;
            const uint32_t v = p.pixels[i];
            if (!client.contains(at)) {
                ++framePixels;
                frameAsBeneath += v == beneath.pixels[i] ? 1 : 0;
                frameAsLast += looksAlike(v, last.pixels[i]) ? 1 : 0;
                continue;
            }
            ++j.client;
            ++colours[v];
            if (looksAlike(v, last.pixels[i]) || (v != 0 && v != beneath.pixels[i])
                || (m_background && v == *m_background))
                continue;
            ++j.unpainted;
            ++unpaintedColours[v];
        }
        // Where a twentieth of the frame or more still shows what lay
        // beneath, the frame is not (all) there yet; nor where less than
        // kFrameShownShare of it looks as in the last picture: the screen
        // there may have changed since the watch last saw it (another
        // window gone, moved or drawn anew), and show neither.
        j.shown = framePixels == 0
               || (frameAsBeneath * 20 < framePixels && frameAsLast * kFrameShownShare.second
                                                              >= framePixels * kFrameShownShare.first);
        int most = 0;
        uint32_t mostColour = 0;
        for (const auto &[colour, n] : colours) {
            if (n > most) {
                most = n;
                mostColour = colour;
            }
        }
        j.plain = j.client > 0 && most * 100 >= j.client * 99;
        // A client area of one colour but black is the window's X background,
        // which the server filled it with: not what lay beneath, even where
        // that had the same colour (another window's background).
        if (j.plain && mostColour != 0)
            j.unpainted -= unpaintedColours[mostColour];
        return j;
    }

    void report(Showing &s)
    {
        QJsonObject o;
        o[QStringLiteral("window")] = QStringLiteral("0x%1").arg(s.client, 0, 16);
        o[QStringLiteral("title")] = s.title;
        o[QStringLiteral("at")] = QJsonArray{s.area.x(), s.area.y(), s.area.width(), s.area.height()};
        o[QStringLiteral("pictures")] = s.pictures;
        o[QStringLiteral("ms")] = qRound((nowMs() - s.mapped) * 10) / 10.0;
        o[QStringLiteral("cut")] = s.cut;
        int bad = 0, most = 0, held = 0, plain = 0;
        double first = -1, last = -1, lastPlain = -1, firstShown = -1;
        if (!s.seen.empty()) {
            const Picture &final = s.seen.back().picture;
            for (size_t i = 0; i + 1 < s.seen.size(); ++i) {
                // Judged against the last picture of the client at the same
                // size: a picture taken before the window got its final size
                // against the last one at the size it had.
                const Picture *reference = &final;
                for (size_t j = s.seen.size();
                     j-- > i + 1 && reference->area.size() != s.seen[i].picture.area.size();)
                    reference = &s.seen[j].picture;
                if (reference->area.size() != s.seen[i].picture.area.size())
                    continue;
                const Judgement j = judge(s.seen[i].picture, s.seen[i].area, *reference, *s.seen[i].beneath, s.over);
                if (!j.shown) {
                    ++held;
                    continue;
                }
                if (firstShown < 0)
                    firstShown = s.seen[i].at;
                if (j.plain && !judge(*reference, s.seen[i].area, *reference, *s.seen[i].beneath, s.over).plain) {
                    ++plain;
                    lastPlain = s.seen[i + 1].at;
                }
                const int n = j.unpainted;
                if (n * kAllowedShare <= j.client)
                    continue;
                ++bad;
                most = std::max(most, n);
                if (first < 0)
                    first = s.seen[i].at;
                // Shown until the next distinct picture came.
                last = s.seen[i + 1].at;
            }
            if (bad && !m_keep.isEmpty()) {
                // For a look at what was seen: every distinct picture, and what lay beneath.
                const QString stem = QStringLiteral("%1/%2-%3").arg(m_keep).arg(s.client, 0, 16).arg(++m_kept);
                image(*s.beneath).save(stem + QStringLiteral("-beneath.png"));
                for (const Showing::Seen &seen : s.seen)
                    image(seen.picture).save(stem + QStringLiteral("-%1ms.png").arg(seen.at, 0, 'f', 1));
            }
            if (firstShown < 0)
                firstShown = s.seen.back().at;
            paste(final);
        }
        o[QStringLiteral("distinct pictures")] = int(s.seen.size());
        o[QStringLiteral("moves")] = s.moves;
        o[QStringLiteral("transparent pictures")] = s.transparentPictures;
        o[QStringLiteral("shown ms")] = qRound(s.shownAt * 10) / 10.0;
        o[QStringLiteral("unpainted pictures")] = bad;
        o[QStringLiteral("most unpainted")] = most;
        o[QStringLiteral("first unpainted ms")] = qRound(first * 10) / 10.0;
        o[QStringLiteral("last unpainted ms")] = qRound(last * 10) / 10.0;
        o[QStringLiteral("held pictures")] = held;
        o[QStringLiteral("plain pictures")] = plain;
        o[QStringLiteral("last plain ms")] = qRound(lastPlain * 10) / 10.0;
        o[QStringLiteral("first shown ms")] = qRound(firstShown * 10) / 10.0;
        std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }

    xcb_connection_t *m_c;
    std::unique_ptr<Source> m_source;
    QByteArray m_class;
    double m_ms;
    std::optional<uint32_t> m_background;
    // The clients put back on the root window as their window manager ended:
    // the X server maps them again there.
    std::set<xcb_window_t> m_putBack;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QRect m_screen;
    xcb_atom_t m_atomOpacity = XCB_ATOM_NONE;
    xcb_atom_t m_atomClass = XCB_ATOM_NONE, m_atomName = XCB_ATOM_NONE;
    Picture m_mirror;  // the screen as last seen
    bool m_mirrorStale = false;
    double m_lastLook = 0;
    // FIRSTFRAMES_KEEP names a folder for the pictures of the showings seen unpainted.
    QString m_keep = qEnvironmentVariable("FIRSTFRAMES_KEEP");
    int m_kept = 0;
    std::map<xcb_window_t, Showing> m_showings;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: firstframes x|kwin|gnome CLASS [MS [BACKGROUND]]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "firstframes: cannot open the X display\n");
        return 1;
    }
    const QByteArray which = argv[1];
    std::unique_ptr<Source> source;
    if (which == "x")
        source = std::make_unique<XSource>(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
    else if (which == "kwin")
        source = std::make_unique<KWinSource>();
    else if (which == "gnome")
        source = std::make_unique<GnomeSource>();
    else
        return 2;
    std::optional<uint32_t> background;
    if (argc > 4)
        background = uint32_t(std::strtoul(argv[4], nullptr, 16));
    Watch watch(c, std::move(source), argv[2], argc > 3 ? std::atof(argv[3]) : 300.0, background);
    return watch.run();
}
