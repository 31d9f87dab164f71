// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/form.h"

#include "toolkit/appearance.h"
#include "toolkit/application.h"
#include "toolkit/editselection.h"
#include "toolkit/framedonehide.h"
#include "toolkit/heldwindow.h"
#include "toolkit/geometry.h"
#include "toolkit/label.h"
#include "toolkit/menubar.h"
#include "toolkit/pixelart.h"
#include "toolkit/updown.h"
#include "toolkit/windowsystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace {
// The form that last was the program's active window. A window raises its
// activation event only when it takes over from another form, so switching
// to another application and back raises none.
TForm *lastActiveForm = nullptr;

// The frame the window manager last told for any window of the program. A
// window shown before its own frame is told (KWin tells it only once the
// window is mapped) is sized and placed with it: a window manager gives the
// windows of one program the same decoration, and the window's own frame
// corrects it where it differs.
QMargins frameToldLast;

// The window states that are not the window's normal size and place.
constexpr Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The monitor a frame stands on, or the primary one where it stands on none.
const QScreen *monitorOf(const QRect &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> monitors;
    for (const QScreen *screen : screens)
        monitors.append(screen->geometry());
    const int i = toolkit::monitorOf(frame, monitors);
    return i >= 0 ? screens[i] : QGuiApplication::primaryScreen();
}
} // namespace

TForm::TForm(QWidget *parent)
    : QMainWindow(parent)
{
    applyWindowFlags();
    m_frameWait.setSingleShot(true);
    m_frameWait.setTimerType(Qt::PreciseTimer);
    m_frameWait.setInterval(kFrameAnswerBoundMs);
    connect(&m_frameWait, &QTimer::timeout, this, &TForm::frameWaitOver);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        m_focusWatch = connect(app, &QApplication::focusChanged, this,
                               [this](QWidget *, QWidget *now) { rememberFocus(now); });
}

TForm::~TForm()
{
    // Destroying the controls moves the focus; this window no longer hears of it.
    disconnect(m_focusWatch);
    // A window made later at the same address must still count as another form.
    if (lastActiveForm == this)
        lastActiveForm = nullptr;
}

int TForm::Width() const
{
    return toolkit::outerSize(size(), frameMargins()).width();
}

int TForm::Height() const
{
    return toolkit::outerSize(size(), frameMargins()).height();
}

void TForm::setWidth(int width)
{
    m_outer.setWidth(width);
    m_client.setWidth(-1);
    applyOuterSize();
}

void TForm::setHeight(int height)
{
    m_outer.setHeight(height);
    m_client.setHeight(-1);
    applyOuterSize();
}

int TForm::ClientWidth() const
{
    return width();
}

int TForm::ClientHeight() const
{
    return height() - menuHeight();
}

void TForm::setClientWidth(int width)
{
    m_client.setWidth(width);
    m_outer.setWidth(-1);
    applyOuterSize();
}

void TForm::setClientHeight(int height)
{
    m_client.setHeight(height);
    m_outer.setHeight(-1);
    applyOuterSize();
}

int TForm::menuHeight() const
{
    const QWidget *menu = menuWidget();
    return menu && !menu->isHidden() ? qMax(menu->sizeHint().height(), menu->minimumHeight()) : 0;
}

void TForm::setPosition(TPosition rule)
{
    m_position = rule;
    applyWindowFlags();
}

void TForm::setBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TForm::setIcon(const QString &xpmPath)
{
    m_icon = xpmPath;
    setWindowIcon(xpmPath.isEmpty() ? QIcon() : toolkit::pixelArtIcon(xpmPath));
}

void TForm::setBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
    applyOuterSize();
}

QMargins TForm::frameMargins() const
{
    return m_frame;
}

// A maximised or full-screen window's frame (often none) is not the one it
// has at its normal size, which is the one kept.
void TForm::readFrame()
{
    QWindow *window = windowHandle();
    if (!window || !window->handle())
        return;
    m_framePassedOver = (windowState() & notNormal) || toolkit::enlargedByWindowManager(window);
    if (m_framePassedOver)
        return;
    const QMargins frame = window->frameMargins();
    // Qt's own decorations (Wayland) are made anew at every showing: until
    // they are, Qt tells no frame, and the one last told stands.
    if (frame.isNull() && !toolkit::frameExtentsWatched() && isVisible())
        return;
    m_frame = frame;
}

void TForm::applyWindowFlags()
{
    // A window centred over the main window is its dialog: window managers
    // keep it above the main window, and tiling ones let it float (with the
    // transient parent set at its first showing).
    const Qt::WindowType type = m_position == poMainFormCenter ? Qt::Dialog : Qt::Window;
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderIcons.testFlag(biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_borderIcons.testFlag(biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_borderIcons.testFlag(biMaximize) && m_borderStyle != bsSingle)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (flags != windowFlags())
        setWindowFlags(flags);
}

// The area below the menu bar must hold every control whole: where the frame
// leaves less room than the definition's outer size assumed, the window grows
// to the bounding box of its controls instead of cutting them. Labels are
// left out: a label's box follows its font's line height and may run past the
// edge by design (the countdown's big digit does).
QSize TForm::controlsExtent() const
{
    QSize extent(0, 0);
    const QWidget *area = centralWidget();
    if (!area)
        return extent;
    for (const QObject *child : area->children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (!control || control->isWindow() || control->isHidden() || qobject_cast<const QLabel *>(control))
            continue;
        const QRect r = control->geometry();
        extent = extent.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
    }
    return extent;
}

// Fits the window's size to its frame; given the frame's new place, the
// window is moved there in the same request, so that the window system makes
// one change of it, not two.
void TForm::applyOuterSize(const QPoint *framePosition)
{
    if (!toolkit::frameExtentsWatched() && isVisible() && windowHandle() && windowHandle()->isExposed())
        readFrame();
    const QMargins frame = frameMargins();
    const toolkit::SizeRequest asked{m_outer, m_client};
    // A menu bar lays out its items at the width it has when its size is first
    // asked, and again only when it is resized: given the window's width before
    // menuHeight() asks, a bar never shown puts its items across the window,
    // not behind its overflow button.
    if (QWidget *menu = menuWidget()) {
        const int width = toolkit::windowSizeFor(asked, size(), frame, 0, controlsExtent()).width();
        if (menu->width() != width)
            menu->resize(width, menu->height());
    }
    const QSize inner = toolkit::windowSizeFor(asked, size(), frame, menuHeight(), controlsExtent());
    m_applyingSize = true;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (framePosition)
        placeAt(*framePosition, inner);
    else
        resize(inner);
    if (m_borderStyle == bsSingle)
        setFixedSize(inner);
    m_applyingSize = false;
    m_appliedFrame = frame;
    m_appliedSize = size();
}

void TForm::loaded()
{
    if (QMenuBar *menu = qobject_cast<QMenuBar *>(menuWidget()))
        menu->setNativeMenuBar(false);  // the menu bar is part of the window's outer size

    // The window's colour and font belong to its client area; the menu bar
    // keeps the system's colours and takes the window's font family.
    QWidget *client = centralWidget() ? centralWidget() : this;
    QStringList unknown = toolkit::applyAppearance(this, client);
    for (QWidget *child : findChildren<QWidget *>()) {
        const QStringList rest = toolkit::applyAppearance(child, child);
        for (const QString &name : rest)
            unknown << child->objectName() + u'.' + name;
    }
    for (const QString &name : std::as_const(unknown))
        qWarning("%s: unknown property %s", qPrintable(objectName()), qPrintable(name));

    for (TUpDown *updown : findChildren<TUpDown *>())
        updown->resolveAssociate(this);
    new toolkit::EditSelections(this);
    new toolkit::HeldWindow(this);
    for (TLabel *label : findChildren<TLabel *>())
        label->fitToCaption();
    applyOuterSize();
    // Once the bar spans the window, so that it lays its items out again at
    // that width in the new font.
    if (QMenuBar *menu = qobject_cast<QMenuBar *>(menuWidget()))
        toolkit::useWindowFontFamily(menu, client->font());
    // The main window's native window is made now; the others' once the main
    // window is on the screen (see eventFilter()), so that making them does
    // not hold up the first window the player sees. Either way they are made,
    // and their frames asked, long before they are first shown.
    // (The first window built becomes the main window once it is complete.)
    if (const TForm *main = TApplication::mainForm(); !main || main == this)
        prepareNativeWindow();
}

// Where the frame's top left goes at the window's first showing, for a frame
// of the given outer size (the window's present one if none is given):
// centred on the primary monitor, or over the main window.
QPoint TForm::ruleFramePosition(QSize outer) const
{
    if (!outer.isValid())
        outer = toolkit::outerSize(size(), frameMargins());
    if (m_position == poScreenCenter) {
        if (const QScreen *primary = QGuiApplication::primaryScreen())
            return toolkit::centredIn(outer, primary->geometry());
    } else if (m_position == poMainFormCenter) {
        const TForm *main = TApplication::mainForm();
        if (main && main != this)
            return toolkit::centredIn(outer, main->frameGeometry());
    }
    return toolkit::clientPosition(geometry().topLeft(), -frameMargins());
}

// Puts the frame's top left at the given place, or as near as keeps the
// whole frame on the monitor it stands on, out of the panels there (the
// monitor's work area), so that its title bar can be grabbed; a window
// centred over the main window stands on the main window's monitor. The
// window system is given the client's position, which stays where it is when
// a window manager takes the window over (restarted, or another one
// started): a frame's position would be read as the client's by some of
// them, and move the window by its title bar.
void TForm::placeAt(const QPoint &framePosition, QSize windowSize)
{
    if (!windowSize.isValid())
        windowSize = size();
    const QMargins frame = frameMargins();
    const QRect wanted(framePosition, toolkit::outerSize(windowSize, frame));
    QPoint at = framePosition;
    if (const QScreen *monitor = monitorOf(wanted))
        at = toolkit::wholeOnScreen(wanted, monitor->availableGeometry());
    m_framePosition = at;
    const QRect client(toolkit::clientPosition(at, frame), windowSize);
    // Qt sends no geometry it believes the window has already. But a window
    // manager may have left a hidden window elsewhere (it moves the client by
    // its frame when it lets it go); and what Qt believes of a shown window
    // may be a geometry the window manager reported before it had handled an
    // earlier request of ours, which will then take the window elsewhere: in
    // either case the X server is told anew.
    const bool believedThere = geometry() == client;
    const bool applying = std::exchange(m_applyingSize, true);
    setGeometry(client);
    m_applyingSize = applying;
    if (!isVisible() || believedThere)
        toolkit::sendGeometry(windowHandle(), client);
}

// The window's native window is made as soon as the window is complete (its
// flags, and the main window it belongs to, set), and the window manager is
// asked at once for the frame it will draw around it: the answer comes long
// before the window is first shown, which is then sized and placed with its
// own frame.
void TForm::prepareNativeWindow()
{
    if (windowHandle() && windowHandle()->handle())
        return;
    create();
    // A native window just made on X has no frame yet: the window manager
    // tells it in answer to the request below. Elsewhere Qt knows the frame
    // it will draw.
    if (!toolkit::frameExtentsWatched())
        readFrame();
    windowHandle()->installEventFilter(this);
    TForm *main = TApplication::mainForm();
    if (m_position == poMainFormCenter && main && main != this) {
        // A window centred over the main window belongs to it: window
        // managers keep it above the main window, and tiling ones let it
        // float instead of giving it a tile of its own.
        main->prepareNativeWindow();
        if (windowHandle() && main->windowHandle())
            windowHandle()->setTransientParent(main->windowHandle());
    }
    askFrame();
}

// Asks the window manager for the frame it will draw, and waits for the
// answer no longer than the bound.
void TForm::askFrame()
{
    m_frameAsked = toolkit::requestFrameExtents(windowHandle());
    if (m_frameAsked)
        m_frameWait.start();
    else
        m_frameWait.stop();
}

// No answer within the bound: a window manager that lists the request and
// never answers it. The window waits no longer; shown, it is placed as one
// whose frame is told only once it is mapped, and fits itself to the frame
// whenever that is told.
void TForm::frameWaitOver()
{
    if (std::exchange(m_frameAsked, false))
        emit frameKnown();
}

void TForm::releasedByWindowManager()
{
    if (!isVisible() || m_released || (windowState() & notNormal))
        return;
    m_released = true;
    m_framePosition = toolkit::clientPosition(geometry().topLeft(), -frameMargins());
}

void TForm::windowManagerChanged()
{
    const QWindow *window = windowHandle();
    if (!window || !window->handle() || isVisible())
        return;
    askFrame();
}

void TForm::setVisible(bool visible)
{
    // Shown again before a hide put off has happened (see below): the window
    // stays as it is.
    if (visible)
        toolkit::cancelPendingHide(this);
    const bool showing = visible && !isVisible();
    const bool hiding = !visible && isVisible();
    if (showing) {
        prepareNativeWindow();
        // A window the window manager had maximised of its own accord when
        // it was hidden (a tile) is shown again in that state, its place and
        // size left to the window manager once more: a size or place of the
        // window's own, asked for just before it is mapped, has sway's
        // Xwayland keep that size in the tile at some showings.
        if (!m_leftToWindowManager) {
            // A window hidden while minimised or maximised comes back normal.
            if (windowState() & notNormal)
                setWindowState(windowState() & ~notNormal);
            // Qt makes its own decorations (Wayland) anew at every showing,
            // after the window's first buffer, and the compositor places the
            // window by that buffer. So the window is shown at its outer size
            // with no frame, as at its first showing, and fits its client
            // area to the decorations, within that outer size, once Qt has
            // made them: it stands where a window of its outer size is put.
            if (toolkit::onWayland() && !m_frame.isNull()) {
                m_frame = QMargins();
                m_decorationsToCome = true;
            }
            // Placed with no frame told yet (a window manager that tells it
            // only once the window is mapped): placed with the frame told for
            // another window, and placed again once its own is told.
            const bool firstShowing = !m_placed && m_frame.isNull();
            if (firstShowing && toolkit::frameExtentsWatched())
                m_frame = frameToldLast;
            applyOuterSize();
            if (!m_placed) {
                m_framePosition = ruleFramePosition();
                m_placed = true;
                m_firstShowing = firstShowing;
            }
            placeAt(m_framePosition);
        }
        m_showing = true;
    } else if (hiding) {
        // On native Wayland with Qt before 6.4.3 the window hides only once
        // no frame of it is outstanding, which aborts no program; until then
        // it counts as hidden (hidePending()).
        toolkit::hideWhenNoFrameOutstanding(this, [this] { hideNow(); });
        return;
    }
    QMainWindow::setVisible(visible);
    if (visible) {
        raise();
        activateWindow();
    }
}

void TForm::hideNow()
{
    // Where the frame stands now, and the size the player gave it, are
    // those of the next showing; a maximised, full-screen or minimised
    // window's are not the player's, nor a size fitted to a frame that is
    // not the window's own yet.
    const QMargins frame = frameMargins();
    if (!(windowState() & notNormal) && windowHandle() && windowHandle()->isExposed() && !m_frameAsked
        && frame == m_appliedFrame && !m_released) {
        m_framePosition = toolkit::clientPosition(geometry().topLeft(), -frame);
        if (size() != m_appliedSize) {
            m_outer = toolkit::outerSize(size(), frame);
            m_client = QSize(-1, -1);
            m_appliedSize = size();
        }
    }
    m_leftToWindowManager = (windowState() & Qt::WindowMaximized) && !(windowState() & Qt::WindowMinimized)
        && toolkit::maximisedOnlyByWindowManager(windowHandle());
    m_firstShowing = false;
    m_decorationsToCome = false;
    m_showing = false;
    m_released = false;
    QMainWindow::setVisible(false);
}

// Where no window manager tells frame extents (Wayland, offscreen), Qt knows
// the frame once the window is on the screen: Qt's own decorations exist from
// then on. Until then, the frame last told stands.
void TForm::frameFromGeometry()
{
    if (toolkit::frameExtentsWatched() || !windowHandle() || !windowHandle()->isExposed())
        return;
    readFrame();
    frameMaybeChanged();
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle() || event->type() != QEvent::Expose)
        return QMainWindow::eventFilter(watched, event);
    if (isVisible()) {
        // Where Qt draws the decorations itself (Wayland), it makes them anew
        // at every showing, once the window is on the screen, and starts a
        // new buffer of the new size that keeps nothing the window had
        // painted; Qt's repaint of the window alone leaves its controls and
        // their ground out of it. Each widget of the window is painted again
        // once the expose has been handled.
        // (On X the window manager draws the frame, and Qt is not asked.)
        if (!toolkit::frameExtentsWatched()) {
            const QMargins drawn = windowHandle()->frameMargins();
            if (drawn != m_exposedFrame) {
                m_exposedFrame = drawn;
                QMetaObject::invokeMethod(this, [this] {
                    for (QWidget *widget : findChildren<QWidget *>())
                        widget->update();
                    update();
                }, Qt::QueuedConnection);
            }
        }
        if (!m_applyingSize)
            frameFromGeometry();
    }
    if (!m_othersPrepared && this == TApplication::mainForm() && windowHandle()->isExposed()) {
        m_othersPrepared = true;
        // After this event: the main window is on the screen by then.
        QMetaObject::invokeMethod(this, [] {
            if (Application) {
                for (TForm *form : Application->forms())
                    form->prepareNativeWindow();
            }
        }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm::frameChangedByWindowSystem(bool toldWhileHidden)
{
    // A window manager that stops managing a hidden window may say so by
    // setting its frame to none: that is no frame the window will be shown
    // with, unless it answers the window's own request. The news may be read
    // only once the window is shown again, before the window manager has
    // mapped it: a frame of none for a window not on the screen is the same.
    const QWindow *window = windowHandle();
    if (!window || !window->handle())
        return;
    if (!m_frameAsked && (toldWhileHidden || !window->isExposed()) && window->frameMargins().isNull())
        return;
    const bool answered = m_frameAsked;
    m_frameAsked = false;
    m_frameWait.stop();
    readFrame();
    // The window's own frame: the estimate it was shown with, if any, held.
    if (!m_frame.isNull() && !m_framePassedOver) {
        frameToldLast = m_frame;
        if (m_frame == m_appliedFrame)
            m_firstShowing = false;
    }
    if (m_released && isVisible() && !m_frame.isNull()) {
        // Framed again by a window manager that took the window over: back
        // where its frame stood when the last one let it go.
        m_released = false;
        const QPoint stood = m_framePosition;
        applyOuterSize(&stood);
    } else {
        frameMaybeChanged();
    }
    if (answered)
        emit frameKnown();
}

// A window manager changes a window's frame and its state one after the
// other, in an order of its own: coming back from maximising a window, openbox
// tells the normal frame before it takes the maximised state away, and a
// frame told while the state still says maximised is passed over (see
// readFrame()). Once the state has changed, the shown window's frame passed
// over is read again. A frame still asked for is read when it is told.
void TForm::stateChangedByWindowSystem()
{
    const QWindow *window = windowHandle();
    if (!m_framePassedOver || !window || !window->handle() || !isVisible() || !window->isExposed() || m_frameAsked)
        return;
    readFrame();
    frameMaybeChanged();
}

// The window system may tell a window's frame late (a window manager that sets
// it only once the window is mapped), or another one (a window manager
// restarted or replaced, or back from maximising the window): the size is
// fitted to it, and the frame goes back to where it was placed at this
// showing; a window shown for the first time before its frame was told is
// placed by its rule once more, with its own frame.
void TForm::frameMaybeChanged()
{
    if (windowState() & notNormal)
        return;
    const QMargins frame = frameMargins();
    if (frame == m_appliedFrame)
        return;
    if (!isVisible()) {
        applyOuterSize();
        return;
    }
    QPoint at = m_framePosition;
    if (m_firstShowing || m_decorationsToCome) {
        const bool first = std::exchange(m_firstShowing, false);
        m_decorationsToCome = false;
        // A size the window system has handed the window along with its
        // frame, or before it (a tiling compositor's tile, or the outer
        // size a compositor hands a window whose decorations Qt has just
        // made), is the window system's: the window takes it, and the frame
        // is the one that size came with.
        if (windowHandle()->geometry().size() != m_appliedSize) {
            m_appliedFrame = frame;
            return;
        }
        // Placed by its rule again, with the size its own frame gives it;
        // that is the one correction of a first showing.
        if (first) {
            const QSize inner =
                toolkit::windowSizeFor({m_outer, m_client}, size(), frame, menuHeight(), controlsExtent());
            at = ruleFramePosition(toolkit::outerSize(inner, frame));
        }
    }
    applyOuterSize(&at);
}

// A window whose definition gives it no maximise box does not stay maximised
// (or full screen), whatever the window manager's title bar offers: it goes
// back to its size and to where it stood at this showing.
void TForm::leaveMaximized()
{
    if (!isVisible() || !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QPoint stood = m_framePosition;
    applyOuterSize(&stood);
}

// A compositor that takes the size of a window drawing its own decoration as
// the size inside it hands it, right after a showing, its size less one
// decoration. That is not the player's: the window asks for its size again.
void TForm::decorationShrinkUndone()
{
    if (isVisible() && !(windowState() & notNormal))
        applyOuterSize();
}

void TForm::focusWindow()
{
    if (!isVisible() || toolkit::hidePending(this) || !isEnabled())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    raise();
    activateWindow();
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        keepLookWhileDisabled();
        if (isEnabled())
            restoreFocus();
        break;
    case QEvent::WindowActivate:
        restoreFocus();
        if (lastActiveForm != this) {
            lastActiveForm = this;
            emit activated();
        }
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Resize:
        // Where the window system tells the frame with the window's geometry
        // (Qt's own decorations on Wayland), it may have changed with it. A
        // window manager's frame extents are read when it sets them: halfway
        // through taking a window over it may have none set yet.
        if (isVisible() && !m_applyingSize)
            frameFromGeometry();
        break;
    case QEvent::WindowStateChange: {
        constexpr Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (isVisible() && (windowState() & large) && !windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
            // A maximised state that only the window manager can have given
            // is its own placement (a tiling compositor's tile): the window
            // takes it, as it would any place the window manager gives it,
            // and it is not the player's size.
            if ((windowState() & Qt::WindowFullScreen) || !toolkit::maximisedOnlyByWindowManager(windowHandle()))
                QMetaObject::invokeMethod(this, &TForm::leaveMaximized, Qt::QueuedConnection);
        } else if (isVisible() && !(windowState() & notNormal) && (change->oldState() & large)) {
            // Back from maximised: the window manager puts it where it saw
            // it last, which need not be where it stood; it goes back to its
            // own size and place.
            QMetaObject::invokeMethod(this, [this] {
                if (isVisible() && !(windowState() & notNormal)) {
                    // Its frame may have changed with the state before Qt
                    // knew the state had changed.
                    readFrame();
                    const QPoint stood = m_framePosition;
                    applyOuterSize(&stood);
                }
            }, Qt::QueuedConnection);
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    // The first size the window system tells after a showing may be its
    // decoration's shrink; any other size is taken as it comes, and is the
    // player's only if it still stands when the window is hidden.
    // A size the window system confirms as it was asked leaves the window
    // still being shown.
    if (m_showing && !m_applyingSize && event->spontaneous() && isVisible() && event->size() != m_appliedSize) {
        m_showing = false;
        if (toolkit::isDecorationShrink(m_appliedSize, event->size(), frameMargins()))
            QMetaObject::invokeMethod(this, &TForm::decorationShrinkUndone, Qt::QueuedConnection);
    }
    QMainWindow::resizeEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // Only the main window's close is ever accepted: Qt takes the native
    // window away with an accepted close, and no window's native window goes
    // before the program ends. Every other window hides itself.
    event->ignore();
    // A disabled window takes no input, its close box included.
    if (!isEnabled())
        return;
    const bool isMain = this == TApplication::mainForm();
    if (closesWithoutHandler(isMain))
        return;
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    emit closing(action);
    if (action == TCloseAction::caNone)
        return;
    if (isMain) {
        event->accept();
        // Ends the event loop at once: quit() would first ask every window to
        // close, and the windows that refuse closes could hold the program.
        QCoreApplication::exit(0);
    } else if (isVisible()) {
        hide();
    }
}

// A close request can still reach a window that is already hidden: a window
// manager that was slow to pass on a click on the close box, or any client
// sending the request. Such a window is closed already: the request is
// refused, and its close handler runs only for a close the player can have
// asked for, on a shown window. A window whose hide is put off until no
// frame of it is outstanding is closed already too.
bool TForm::closesWithoutHandler(bool isMain) const
{
    return !isMain && (!isVisible() || toolkit::hidePending(this));
}

void TForm::rememberFocus(QWidget *now)
{
    if (now && now != this && now->window() == this)
        m_lastFocus = now;
}

// Disabling a window takes the keyboard focus from its controls; once the
// window takes input again its last focused control has it back, not the
// first control in tab order.
void TForm::restoreFocus()
{
    QWidget *control = m_lastFocus.data();
    if (!control || focusWidget() || !isEnabled() || !control->isEnabled()
        || !control->isVisibleTo(this) || control->focusPolicy() == Qt::NoFocus)
        return;
    control->setFocus(Qt::ActiveWindowFocusReason);
    // An edit has its selection and cursor back, as it had them.
    if (auto *selections = findChild<toolkit::EditSelections *>(QString(), Qt::FindDirectChildrenOnly))
        selections->restore(control);
}

// A disabled window takes no input but keeps its look: while it is disabled
// its controls are drawn with the colours of an enabled window that is not
// the active one (the window in front of it is). The window's palette gets
// those colours for its disabled state the first time it is disabled, and
// keeps them: changing the palette back and forth at every disabling would
// give the controls new palettes each time, and the style caches what it
// draws by palette, so the cache would fill with every opening of the About
// window.
void TForm::keepLookWhileDisabled()
{
    if (isEnabled() || m_lookKept)
        return;
    QPalette look = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        look.setBrush(QPalette::Disabled, r, look.brush(QPalette::Inactive, r));
    }
    m_lookKept = true;
    setPalette(look);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // F10 selects the menu bar, whichever control has the focus.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        if (QMenuBar *menu = qobject_cast<QMenuBar *>(menuWidget()); menu && toolkit::selectByKeyboard(menu))
            return;
    }
    // Enter presses the focused button, or else the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton *button = qobject_cast<QPushButton *>(focusWidget());
        if (!button) {
            for (QPushButton *candidate : findChildren<QPushButton *>()) {
                if (candidate->isDefault() && candidate->isEnabled() && candidate->isVisible()) {
                    button = candidate;
                    break;
                }
            }
        }
        if (button) {
            button->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}
