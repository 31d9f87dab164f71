// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/placement.h"

#include <utility>

namespace toolkit {

namespace {
// The window states that are not the window's normal size and place.
constexpr Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// The monitor a frame stands on, or the primary one (the first) where it
// stands on none; none where there are no monitors at all.
const Placement::Monitor *monitorFor(const QRect &frame, const QList<Placement::Monitor> &monitors)
{
    if (monitors.isEmpty())
        return nullptr;
    QList<QRect> rects;
    for (const Placement::Monitor &monitor : monitors)
        rects.append(monitor.geometry);
    const int i = monitorOf(frame, rects);
    return &monitors[i >= 0 ? i : 0];
}
} // namespace

Placement::Placement(Window &window, Program &program, Frames frames)
    : m_window(window)
    , m_program(program)
    , m_frames(frames)
{
}

bool Placement::shown() const
{
    switch (m_phase) {
    case Phase::FirstShowing:
    case Phase::DecorationsToCome:
    case Phase::Shown:
    case Phase::Released:
        return true;
    default:
        return false;
    }
}

// A maximised or full-screen window's frame (often none) is not the one it
// has at its normal size, which is the one kept: it is passed over. Returns
// whether the frame was read.
bool Placement::readFrame()
{
    if (!m_window.made())
        return false;
    m_framePassedOver = (m_window.state() & notNormal) || m_window.enlargedByWindowManager();
    if (m_framePassedOver)
        return false;
    const QMargins frame = m_window.toldFrame();
    // Qt's own decorations (Wayland) are made anew at every showing: until
    // they are, Qt tells no frame, and the one last told stands.
    if (frame.isNull() && m_frames != Frames::WindowManager && shown())
        return false;
    m_frame = frame;
    return true;
}

// The window's own size for the size asked, inside the given frame. A menu
// bar lays out its items at the width it has when its height is first asked,
// and again only when it is resized: given the window's width first, a bar
// never shown puts its items across the window, not behind its overflow
// button.
QSize Placement::sizeFor(const QMargins &frame)
{
    const QSize current = m_window.geometry().size();
    const QSize controls = m_window.controlsExtent();
    const int width = windowSizeFor(m_asked, current, frame, 0, controls).width();
    return windowSizeFor(m_asked, current, frame, m_window.menuHeightAt(width), controls);
}

// Fits the window's size to its frame; given the frame's new place, the
// window is moved there in the same request, so that the window system makes
// one change of it, not two.
void Placement::fit(const std::optional<QPoint> &framePosition)
{
    if (m_frames != Frames::WindowManager && shown() && m_window.exposed())
        readFrame();
    const QSize size = sizeFor(m_frame);
    if (framePosition)
        placeAt(*framePosition, size);
    else
        m_window.resize(size);
    m_appliedFrame = m_frame;
    m_appliedSize = m_window.geometry().size();
}

// Puts the frame's top left at the given place, or as near as keeps the
// whole frame on the monitor it stands on, out of the panels there (the
// monitor's work area), so that its title bar can be grabbed. The window
// system is given the client's position, which stays where it is when a
// window manager takes the window over (restarted, or another one started):
// a frame's position would be read as the client's by some of them, and
// move the window by its title bar.
void Placement::placeAt(const QPoint &framePosition, const QSize &size)
{
    const QRect wanted(framePosition, outerSize(size, m_frame));
    QPoint at = framePosition;
    const QList<Monitor> monitors = m_window.monitors();
    if (const Monitor *monitor = monitorFor(wanted, monitors))
        at = wholeOnScreen(wanted, monitor->available);
    m_framePosition = at;
    const QRect client(clientPosition(at, m_frame), size);
    // A held window stands where it is placed.
    if (m_held)
        m_heldAt = client.topLeft();
    // Qt sends no geometry it believes the window has already. But a window
    // manager may have left a hidden window elsewhere (it moves the client by
    // its frame when it lets it go); and what Qt believes of a shown window
    // may be a geometry the window manager reported before it had handled an
    // earlier request of ours, which will then take the window elsewhere: in
    // either case the window system is told anew. Qt carries a change of the
    // window's geometry out on the native window's, which takes in the window
    // manager's reports first (a busy X server has the window behind by a
    // few): where the two differ, a change of place alone would keep the
    // native window's size (the maximised one, coming back from maximised),
    // and a geometry the native window has been reported already would not
    // be sent at all. That too is told anew, whole.
    const bool believedThere = m_window.geometry() == client;
    const bool nativeAhead = m_window.handedGeometry() != m_window.geometry();
    m_window.place(client, !shown() || believedThere || nativeAhead);
}

// Where the frame's top left goes by the window's rule, for a frame of the
// given outer size: centred on the primary monitor, or over the main window.
QPoint Placement::ruleFramePosition(const QSize &outer) const
{
    const QList<Monitor> monitors = m_window.monitors();
    if (m_rule == Rule::ScreenCenter && !monitors.isEmpty())
        return centredIn(outer, monitors.first().geometry);
    if (m_rule == Rule::MainFormCenter) {
        if (const std::optional<QRect> main = m_window.mainWindowFrame())
            return centredIn(outer, *main);
    }
    return framePositionNow();
}

// Where the frame's top left stands now.
QPoint Placement::framePositionNow() const
{
    return clientPosition(m_window.geometry().topLeft(), -m_frame);
}

// Asks the window manager for the frame it will draw, and waits for the
// answer no longer than the bound.
void Placement::askFrame()
{
    m_answerAwaited = m_window.askFrame();
    m_window.waitForAnswer(m_answerAwaited);
}

void Placement::setSize(const SizeRequest &asked)
{
    if (asked.outer.width() >= 0 || asked.client.width() >= 0) {
        m_asked.outer.setWidth(asked.outer.width());
        m_asked.client.setWidth(asked.client.width());
    }
    if (asked.outer.height() >= 0 || asked.client.height() >= 0) {
        m_asked.outer.setHeight(asked.outer.height());
        m_asked.client.setHeight(asked.client.height());
    }
    fit();
}

void Placement::refit()
{
    fit();
}

// The native window is made long before the window is first shown, and the
// window manager asked at once for the frame it will draw: the answer comes
// before the window is shown, which is then sized and placed with its own
// frame. A native window just made on X has no frame yet; elsewhere Qt knows
// the frame it will draw.
void Placement::made()
{
    if (m_frames != Frames::WindowManager)
        readFrame();
    askFrame();
}

// A window is placed by its rule at its first showing; later it comes back
// where its frame stood, at the size it was left at.
//
// Qt makes its own decorations (Wayland) anew at every showing. Where the
// compositor offers to decorate no window (GNOME), or the window left it
// none to offer, Qt makes them as the window goes on the screen, before the
// compositor first configures it (decorated()): the window is shown with the
// frame they had at its last showing (the first time with none, and fitted
// to them once made), so that its first buffer, which the compositor places,
// has its final size. Where the compositor answers first how it wants them,
// Qt makes them only then, with the window's first buffer: every showing
// then starts at the outer size with no frame, as the first does, and the
// window is fitted inside it once Qt has made them; it stands where a window
// of its outer size is put, the same at every showing.
void Placement::show()
{
    // A window the window manager had maximised of its own accord when it
    // was hidden (a tile) is shown again in that state, its place and size
    // left to the window manager once more: a size or place of its own,
    // asked for just before it is mapped, has sway's Xwayland keep that size
    // in the tile at some showings.
    if (m_phase == Phase::LeftToWindowManager) {
        m_phase = Phase::Shown;
        m_shrinkWatched = true;
        return;
    }
    // A window hidden while minimised or maximised comes back normal.
    if (m_window.state() & notNormal)
        m_window.setState(m_window.state() & ~notNormal);
    // Qt's decorations, made anew (above).
    const bool decorationsToCome = m_frames == Frames::QtDecorations;
    if (decorationsToCome && !m_decoratedAtShowing)
        m_frame = QMargins();
    // Shown the first time with no frame told yet (a window manager that
    // tells it only once the window is mapped): placed with the frame told
    // for another window, and placed again once its own is told.
    const bool first = m_phase == Phase::Unshown;
    const bool estimated = first && m_frame.isNull();
    if (estimated && m_frames == Frames::WindowManager)
        m_frame = m_program.frameToldLast;
    fit();
    const QSize size = m_window.geometry().size();
    if (first)
        m_framePosition = ruleFramePosition(outerSize(size, m_frame));
    placeAt(m_framePosition, size);
    m_phase = estimated ? Phase::FirstShowing : decorationsToCome ? Phase::DecorationsToCome : Phase::Shown;
    m_shrinkWatched = true;
}

// Whether the window's place and size as it goes are the player's: not
// while it is maximised, full screen or minimised, nor while its size is
// fitted to a frame not its own yet, nor while it is let go by its window
// manager.
bool Placement::keptAtHiding() const
{
    return m_phase != Phase::Released && m_window.exposed() && framedNormally();
}

bool Placement::framedNormally() const
{
    return !(m_window.state() & notNormal) && !m_answerAwaited && m_frame == m_appliedFrame;
}

// Where the frame stands now is where the window comes back; a size the
// player gave it is asked as its outer size from then on.
void Placement::keepAtHiding()
{
    m_framePosition = framePositionNow();
    const QSize size = m_window.geometry().size();
    if (size != m_appliedSize) {
        m_asked = SizeRequest{outerSize(size, m_frame), QSize(-1, -1)};
        m_appliedSize = size;
    }
}

void Placement::hide()
{
    if (!shown())
        return;
    if (keptAtHiding())
        keepAtHiding();
    const Qt::WindowStates state = m_window.state();
    const bool tiled = (state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized);
    const bool left = tiled && m_window.maximisedOnlyByWindowManager();
    m_phase = left ? Phase::LeftToWindowManager : Phase::Hidden;
    m_shrinkWatched = false;
    m_held = false;
}

// Held under a modal window of the program, the window stays out of the
// window manager's hands: it stays where its client stands now (put back by
// its client's place, as the window layer places windows: a frame position
// would change how the window manager reads every later placement of the
// window), and comes back if minimised. Only a shown window is held.
void Placement::hold(bool held)
{
    held = held && shown();
    if (held && !m_held)
        m_heldAt = m_window.geometry().topLeft();
    m_held = held;
}

// Minimised by the window manager while held (its minimise box, which takes
// the modal window along): both come back, the modal one active.
bool Placement::unminimiseHeld()
{
    if (!m_held || !(m_window.state() & Qt::WindowMinimized))
        return false;
    m_window.setState(Qt::WindowNoState);
    m_window.modalBack();
    return true;
}

// The window manager set or changed the frame. A window manager that stops
// managing a hidden window may say so by setting its frame to none: that is
// no frame the window will be shown with, unless it answers the window's own
// request. The news may be read only once the window is shown again, before
// the window manager has mapped it: a frame of none for a window not on the
// screen is the same.
void Placement::frameTold(bool toldWhileHidden)
{
    if (!m_window.made())
        return;
    const bool offScreen = toldWhileHidden || !m_window.exposed();
    if (!m_answerAwaited && offScreen && m_window.toldFrame().isNull())
        return;
    const bool answered = std::exchange(m_answerAwaited, false);
    m_window.waitForAnswer(false);
    if (readFrame() && !m_frame.isNull()) {
        m_program.frameToldLast = m_frame;
        // The estimate the window was shown with held.
        if (m_phase == Phase::FirstShowing && m_frame == m_appliedFrame)
            m_phase = Phase::Shown;
    }
    if (m_phase == Phase::Released && !m_frame.isNull()) {
        // Framed again by a window manager that took the window over: back
        // where its frame stood when the last one let it go.
        m_phase = Phase::Shown;
        fit(m_framePosition);
    } else {
        frameMaybeChanged();
    }
    if (answered)
        m_window.frameKnown();
}

// A window manager changes a window's frame and its state one after the
// other, in an order of its own: coming back from maximising a window,
// openbox tells the normal frame before it takes the maximised state away,
// and a frame told while the state still says maximised is passed over.
// Once the state has changed, the shown window's frame passed over is read
// again. A frame still asked for is read when it is told.
void Placement::stateTold()
{
    if (!m_framePassedOver || !shown() || m_answerAwaited)
        return;
    if (!m_window.made() || !m_window.exposed())
        return;
    readFrame();
    frameMaybeChanged();
}

// The window manager let the shown window go (it ended, or was killed):
// where its frame stands now is where the player left it, and where it goes
// back once a window manager frames it again, whatever place the leaving one
// gave its client.
//
// A window not on the screen at this showing has no frame of this showing
// to be let go of. A window manager takes a hidden window out of its frame
// once it has seen it hidden, which on a busy machine may come after the
// program has shown it again; and mutter first tells the client its place
// on the root window, where the frame stood, which Qt may have taken in by
// then, so that the window's place would be read a title bar too high. The
// news is of the showing before (or the window manager ended before it
// framed this one): the window stays where this showing placed it.
void Placement::released()
{
    if (!shown() || !m_window.exposed() || m_phase == Phase::Released || (m_window.state() & notNormal))
        return;
    m_phase = Phase::Released;
    m_framePosition = framePositionNow();
}

// A window manager started (or replaced another): a hidden window asks it
// for the frame it will draw. A shown one is framed as it is taken over,
// and hears of it by its frame's news.
void Placement::windowManagerStarted()
{
    if (!m_window.made() || shown())
        return;
    askFrame();
}

// No answer within the bound: a window manager that lists the request and
// never answers it. The window waits no longer; shown, it is placed as one
// whose frame is told only once it is mapped, and fits itself to the frame
// whenever that is told.
void Placement::answerWaitOver()
{
    if (std::exchange(m_answerAwaited, false))
        m_window.frameKnown();
}

// Qt has made the window's own decorations (Wayland) as it went on the
// screen: the compositor has not configured the window yet, nor has it a
// buffer. Fitted to them now, inside its outer size, the window's first
// buffer has its final size, and its size and size hints change no more at
// this showing: a compositor places a window by its first buffer and places
// it again when that changes (mutter). A compositor that draws the title
// bar itself leaves Qt none to make: the window keeps the frame of none.
void Placement::decorated()
{
    const bool showing = m_phase == Phase::FirstShowing || m_phase == Phase::DecorationsToCome;
    if (m_frames != Frames::QtDecorations || !showing)
        return;
    readFrame();
    m_decoratedAtShowing = !m_window.toldFrame().isNull();
    frameMaybeChanged();
    m_phase = Phase::Shown;
}

// Moved by the window manager while held (its title bar dragged, or another
// client's request), the window goes back where it stood.
//
// Where no window manager tells frame extents (Wayland, offscreen), Qt knows
// the frame once the window is on the screen, with its geometry: Qt's own
// decorations exist from then on. Until then, the frame last told stands. A
// window manager's frame extents are read when it sets them: halfway through
// taking a window over it may have none set yet.
void Placement::geometryTold(bool moved)
{
    const QRect geometry = m_window.geometry();
    if (moved && m_held && geometry.topLeft() != m_heldAt)
        m_window.place(QRect(m_heldAt, geometry.size()), false);
    if (m_frames == Frames::WindowManager || !shown() || !m_window.exposed())
        return;
    readFrame();
    frameMaybeChanged();
}

// The window system may tell a window's frame late (a window manager that
// sets it only once the window is mapped), or another one (a window manager
// restarted or replaced, or back from maximising the window): the size is
// fitted to it, and the frame goes back to where it was placed at this
// showing; a window shown for the first time before its frame was told is
// placed by its rule once more, with its own frame.
void Placement::frameMaybeChanged()
{
    if ((m_window.state() & notNormal) || m_frame == m_appliedFrame)
        return;
    if (!shown()) {
        fit();
        return;
    }
    const bool first = m_phase == Phase::FirstShowing;
    if (first || m_phase == Phase::DecorationsToCome) {
        m_phase = Phase::Shown;
        // A size the window system has handed the window along with its
        // frame, or before it (a tiling compositor's tile, or the outer size
        // a compositor hands a window whose decorations Qt has just made), is
        // the window system's: the window takes it, and the frame is the one
        // that size came with.
        if (m_window.handedGeometry().size() != m_appliedSize) {
            m_appliedFrame = m_frame;
            return;
        }
    }
    QPoint at = m_framePosition;
    // Placed by its rule again, with the size its own frame gives it; that is
    // the one correction of a first showing.
    if (first)
        at = ruleFramePosition(outerSize(sizeFor(m_frame), m_frame));
    fit(at);
}

void Placement::stateChanged(Qt::WindowStates oldState)
{
    if (!shown() || unminimiseHeld())
        return;
    const Qt::WindowStates state = m_window.state();
    if ((state & enlarged) && !m_maximisable) {
        // A window whose definition gives it no maximise box does not stay
        // maximised or full screen, whatever the window manager's title bar
        // offers. A maximised state that only the window manager can have
        // given is its own placement (a tiling compositor's tile): the
        // window takes it, as it would any place the window manager gives
        // it, and it is not the player's size.
        if ((state & Qt::WindowFullScreen) || !m_window.maximisedOnlyByWindowManager())
            m_window.later(Later::LeaveEnlarged);
    } else if (!(state & notNormal) && (oldState & enlarged)) {
        // Back from maximised: the window manager puts it where it saw it
        // last, which need not be where it stood.
        m_window.later(Later::BackFromEnlarged);
    }
}

// The first size the window system hands the window after a showing may be
// its decoration's shrink: a compositor that takes the size of a window
// drawing its own title bar for the size inside it. Any other size is taken
// as it comes, and is the player's only if it still stands when the window
// is hidden. A size the window system confirms as asked leaves the watch on.
void Placement::resized(const QSize &size)
{
    if (!m_shrinkWatched || !shown() || size == m_appliedSize)
        return;
    m_shrinkWatched = false;
    if (isDecorationShrink(m_appliedSize, size, m_frame))
        m_window.later(Later::UndoShrink);
}

void Placement::run(Later work)
{
    if (!shown())
        return;
    const Qt::WindowStates state = m_window.state();
    switch (work) {
    case Later::LeaveEnlarged:
        // Back to its size and to where it stood at this showing.
        if (state & enlarged) {
            m_window.setState(state & ~enlarged);
            fit(m_framePosition);
        }
        break;
    case Later::BackFromEnlarged:
        // To its own size and place; its frame may have changed with the
        // state before Qt knew the state had changed.
        if (!(state & notNormal)) {
            readFrame();
            fit(m_framePosition);
        }
        break;
    case Later::UndoShrink:
        if (!(state & notNormal))
            fit();
        break;
    }
}

} // namespace toolkit
