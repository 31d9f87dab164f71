// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/form.h"

#include "toolkit/appearance.h"
#include "toolkit/application.h"
#include "toolkit/editselection.h"
#include "toolkit/heldwindow.h"
#include "toolkit/label.h"
#include "toolkit/menubar.h"
#include "toolkit/pixelart.h"
#include "toolkit/updown.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// The form that last was the program's active window. A window raises its
// activation event only when it takes over from another form, so switching
// to another application and back raises none.
TForm *lastActiveForm = nullptr;

// The frame the window system last drew around one of the program's windows.
// The window system tells a window's frame only once the window is on the
// screen; all the program's windows get the same decoration, so this frame
// stands in for the frame of a window that has not been shown yet, and its
// size and first position are right before it appears.
QMargins lastKnownFrame;

// How long the window system is given to map a window and settle its size.
constexpr int kSettleMs = 300;

// The frame the window system reports for a window on the screen; zero while
// it has not told it (or draws none). Caught in the middle of a window
// manager's reparenting, the report can be no frame at all (a side of it
// negative, or hundreds of pixels wide): that is taken as not told yet.
QMargins reportedFrame(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    constexpr int widest = 128;
    for (int side : {frame.left(), frame.top(), frame.right(), frame.bottom()}) {
        if (side < 0 || side > widest)
            return {};
    }
    return frame;
}
} // namespace

TForm::TForm(QWidget *parent)
    : QMainWindow(parent)
{
    applyWindowFlags();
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
    return width() + chromeSize().width();
}

int TForm::Height() const
{
    return height() + chromeSize().height();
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
    if (isVisible()) {
        const QMargins reported = reportedFrame(this);
        if (!reported.isNull())
            return reported;
    }
    return lastKnownFrame;
}

QSize TForm::chromeSize() const
{
    const QMargins m = frameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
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

void TForm::applyOuterSize()
{
    const QSize chrome = chromeSize();
    QSize inner = size();
    if (m_outer.width() > 0)
        inner.setWidth(m_outer.width() - chrome.width());
    else if (m_client.width() > 0)
        inner.setWidth(m_client.width());
    const QSize controls = controlsExtent();
    inner.setWidth(qMax(inner.width(), controls.width()));
    // A menu bar lays out its items at the width it has when its size is first
    // asked, and again only when it is resized: given the window's width before
    // menuHeight() asks, a bar never shown puts its items across the window,
    // not behind its overflow button.
    if (QWidget *menu = menuWidget(); menu && menu->width() != inner.width())
        menu->resize(inner.width(), menu->height());
    if (m_outer.height() > 0)
        inner.setHeight(m_outer.height() - chrome.height());
    else if (m_client.height() > 0)
        inner.setHeight(m_client.height() + menuHeight());
    inner.setHeight(qMax(inner.height(), controls.height() + menuHeight()));

    m_applyingSize = true;
    if (m_borderStyle == bsSingle) {
        setFixedSize(inner);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(inner);
    }
    m_applyingSize = false;
    m_appliedFrame = frameMargins();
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
}

void TForm::placeByRule()
{
    const QSize outer(Width(), Height());
    QRect area;
    if (m_position == poScreenCenter) {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen)
            area = screen->geometry();
    } else if (m_position == poMainFormCenter) {
        const TForm *main = TApplication::mainForm();
        if (main && main != this)
            area = main->frameGeometry();
    }
    if (area.isValid())
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
}

// A window centred over the main window belongs to it: window managers keep
// it above the main window, and tiling ones let it float instead of giving it
// a tile of its own.
void TForm::attachToMainForm()
{
    TForm *main = TApplication::mainForm();
    if (m_position != poMainFormCenter || !main || main == this)
        return;
    main->winId();
    winId();
    if (windowHandle() && main->windowHandle())
        windowHandle()->setTransientParent(main->windowHandle());
}

void TForm::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    const bool hiding = !visible && isVisible();
    if (showing && !m_placed) {
        // Sized for the frame the window system is expected to draw, and
        // centred with it, before the window appears.
        applyOuterSize();
        placeByRule();
        attachToMainForm();
        m_placed = true;
        m_firstShowing = true;
    } else if (showing && windowHandle()) {
        // Back where its frame stood, asked as the frame's position: a window
        // manager that reads a position as the client's would otherwise move
        // the window by its title bar at every showing.
        windowHandle()->resize(size());
        windowHandle()->setFramePosition(m_framePosition);
    } else if (hiding) {
        const QMargins frame = frameMargins();
        m_framePosition = geometry().topLeft() - QPoint(frame.left(), frame.top());
        m_firstShowing = false;
    }
    QMainWindow::setVisible(visible);
    if (visible) {
        raise();
        activateWindow();
    }
    if (showing) {
        // While the window system maps the window it may report sizes of its
        // own (a Wayland compositor hands a window with client-side title bar
        // its size less the title bar); they are not the player's. Once the
        // window has settled it gets back the size it had.
        m_settling = true;
        QTimer::singleShot(kSettleMs, Qt::PreciseTimer, this, &TForm::settled);
    }
}

void TForm::settled()
{
    m_settling = false;
    if (isVisible() && size() != m_appliedSize)
        applyOuterSize();
}

// The window system has told (or told again) the frame of this window, which
// is on the screen. The outer size is fitted to it if it differs from the
// frame the size was fitted to; at the window's first showing, where the frame
// was only expected, the window is also placed by its rule once more.
void TForm::frameReported()
{
    const QMargins frame = reportedFrame(this);
    if (frame.isNull())
        return;
    lastKnownFrame = frame;
    if (frame != m_appliedFrame) {
        applyOuterSize();
        if (m_firstShowing)
            placeByRule();
    }
    m_firstShowing = false;
}

void TForm::focusWindow()
{
    if (!isVisible() || !isEnabled())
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
        // The window system tells the frame only once the window is on screen.
        if (isVisible() && !m_applyingSize)
            frameReported();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    // A size the player gave the window by its frame is the new outer size.
    // What the window system reports while the window is not on the screen,
    // or before its frame is known, is no such size.
    if (!m_applyingSize && !m_settling && event->spontaneous() && isVisible() && windowHandle()
        && windowHandle()->isExposed() && reportedFrame(this) == m_appliedFrame) {
        m_outer = event->size() + chromeSize();
        m_client = QSize(-1, -1);
        m_appliedSize = event->size();
    }
    QMainWindow::resizeEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // A disabled window takes no input, its close box included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    const bool isMain = this == TApplication::mainForm();
    if (closesWithoutHandler(isMain)) {
        event->accept();
        return;
    }
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    emit closing(action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();  // the window is hidden; no window is ever destroyed before the end
    if (isMain)
        QCoreApplication::quit();
}

// A close request can still reach a window that is already hidden: a window
// manager that was slow to pass on a click on the close box, or any client
// sending the request. Such a window is closed already; its close handler
// runs only for a close the player can have asked for, on a shown window.
bool TForm::closesWithoutHandler(bool isMain) const
{
    return !isMain && !isVisible();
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
