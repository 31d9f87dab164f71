// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/form.h"

#include "toolkit/handlers.h"

#include "toolkit/appearance.h"
#include "toolkit/editselection.h"
#include "toolkit/framedonehide.h"
#include "toolkit/heldwindow.h"
#include "toolkit/geometry.h"
#include "toolkit/label.h"
#include "toolkit/menubar.h"
#include "toolkit/modaldialog.h"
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
#include <QWindow>

#include <utility>

namespace {
// The form that last was the program's active window. A window raises its
// activation event only when it takes over from another form, so switching
// to another application and back raises none.
TForm *lastActiveForm = nullptr;

TForm *theMainForm = nullptr;

// What the windows' placements share.
toolkit::Placement::Program &program()
{
    static toolkit::Placement::Program shared;
    return shared;
}

// Who tells the windows' frames here.
toolkit::Placement::Frames frames()
{
    if (toolkit::frameExtentsWatched())
        return toolkit::Placement::Frames::WindowManager;
    return toolkit::onWayland() ? toolkit::Placement::Frames::QtDecorations : toolkit::Placement::Frames::Qt;
}
} // namespace

// The placement's view of the window: what Qt and the window system say of
// it, and the requests carried out on it. A size or place the window is
// given meanwhile is no news of the window system's.
class TForm::Port : public toolkit::Placement::Window {
public:
    explicit Port(TForm &form)
        : m_form(form)
    {
    }

    QRect geometry() const override { return m_form.geometry(); }
    QRect handedGeometry() const override { return handle() ? handle()->geometry() : m_form.geometry(); }
    Qt::WindowStates state() const override { return m_form.windowState(); }
    bool made() const override { return handle() && handle()->handle(); }
    bool exposed() const override { return handle() && handle()->isExposed(); }
    QMargins toldFrame() const override { return handle() ? handle()->frameMargins() : QMargins(); }
    bool enlargedByWindowManager() const override { return toolkit::enlargedByWindowManager(handle()); }
    bool maximisedOnlyByWindowManager() const override
    {
        return toolkit::maximisedOnlyByWindowManager(handle());
    }
    int menuHeightAt(int width) override
    {
        if (QWidget *menu = m_form.menuWidget(); menu && menu->width() != width)
            menu->resize(width, menu->height());
        return m_form.menuHeight();
    }
    QSize controlsExtent() const override { return m_form.controlsExtent(); }
    QList<toolkit::Placement::Monitor> monitors() const override;
    std::optional<QRect> mainWindowFrame() const override
    {
        const TForm *main = TForm::mainForm();
        return main && main != &m_form ? std::optional(main->frameGeometry()) : std::nullopt;
    }

    void resize(const QSize &size) override { carryOut(QRect(m_form.pos(), size), false); }
    void place(const QRect &client, bool tellAnyway) override
    {
        carryOut(client, true);
        if (tellAnyway)
            toolkit::sendGeometry(handle(), client);
    }
    void setState(Qt::WindowStates state) override { m_form.setWindowState(state); }
    bool askFrame() override { return toolkit::requestFrameExtents(handle()); }
    void waitForAnswer(bool waiting) override
    {
        if (waiting)
            m_form.m_frameWait.start();
        else
            m_form.m_frameWait.stop();
    }
    void frameKnown() override { emit m_form.frameKnown(); }
    void later(toolkit::Placement::Later work) override
    {
        QMetaObject::invokeMethod(&m_form, [form = &m_form, work] { form->m_placement.run(work); },
                                  Qt::QueuedConnection);
    }
    void modalBack() override
    {
        if (QWindow *modal = QGuiApplication::modalWindow()) {
            modal->showNormal();
            modal->requestActivate();
        }
    }

private:
    QWindow *handle() const { return m_form.windowHandle(); }

    // Gives the window the size (and the place), a window of fixed size
    // fixed at it. Its bounds are widened to hold the size it has and the
    // new one, and then narrowed to the new one: each bound that changes is
    // one message to the window system (on Wayland, a commit of the surface),
    // and none of them is at odds with the size the window has then. A size
    // that stays sends nothing. On Wayland a window on the screen keeps the
    // widened bounds until it is shown again: narrowed there, they would
    // commit the window's new size with its old buffer, before it has
    // painted one of the new size, and mutter would keep the old size as the
    // window's (the countdown standing 355 px wide in its account as it
    // widens at "GO! ").
    void carryOut(const QRect &client, bool move)
    {
        const bool carrying = std::exchange(m_form.m_carryingOut, true);
        const auto [minimum, maximum] = bounds(client.size());
        setBounds(minimum.boundedTo(m_form.minimumSize()), maximum.expandedTo(m_form.maximumSize()));
        if (move) {
            // Qt carries the change of the widget's geometry out on the
            // native window's, which takes in the window manager's reports
            // before the widget does: where the two differ, a change of the
            // widget's place alone would move the native window at its own
            // size. On X the native window is then given the whole geometry
            // first, and the widget's change asks nothing more of it.
            QWindow *native = handle();
            if (native && m_form.isVisible() && !toolkit::onWayland() && native->geometry() != m_form.geometry())
                native->setGeometry(client);
            m_form.setGeometry(client);
        } else {
            m_form.QWidget::resize(client.size());
        }
        const QWindow *window = m_form.windowHandle();
        if (!toolkit::onWayland() || !window || !window->isExposed())
            setBounds(minimum, maximum);
        m_form.m_carryingOut = carrying;
    }

    // The bounds of a window of the given size: none for a window the player
    // may resize, the size itself for one of fixed size. Qt 6.4 tells a
    // Wayland compositor the bounds of the window's own area, while the
    // compositor reads them as bounds of the window with the decorations Qt
    // draws around it. A compositor that offers to decorate no window (mutter)
    // changes the size of a window that stands outside its bounds, and then
    // places it again after its first frame: there a fixed window's upper
    // bound is its size with Qt's decorations. One that offers (sway, KWin)
    // takes the bounds as they are, and sway floats a window only if its
    // bounds are one size: there they stay the window's size.
    std::pair<QSize, QSize> bounds(const QSize &size) const
    {
        if (m_form.m_borderStyle != bsSingle)
            return {QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)};
        const toolkit::Placement &placement = m_form.m_placement;
        const bool slack = toolkit::onWayland() && placement.decoratedAtShowing();
        return {size, size.grownBy(slack ? placement.frame() : QMargins())};
    }
    void setBounds(const QSize &minimum, const QSize &maximum)
    {
        if (m_form.minimumSize() != minimum)
            m_form.setMinimumSize(minimum);
        if (m_form.maximumSize() != maximum)
            m_form.setMaximumSize(maximum);
    }

    TForm &m_form;
};

// The primary monitor first.
QList<toolkit::Placement::Monitor> TForm::Port::monitors() const
{
    QList<toolkit::Placement::Monitor> monitors;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        monitors.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            monitors.append({screen->geometry(), screen->availableGeometry()});
    }
    return monitors;
}

TForm::TForm(QWidget *parent)
    : QMainWindow(parent)
    , m_port(std::make_unique<Port>(*this))
    , m_placement(*m_port, program(), frames())
{
    applyWindowFlags();
    m_frameWait.setSingleShot(true);
    m_frameWait.setTimerType(Qt::PreciseTimer);
    m_frameWait.setInterval(kFrameAnswerBoundMs);
    connect(&m_frameWait, &QTimer::timeout, this, [this] { m_placement.answerWaitOver(); });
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
    if (theMainForm == this)
        theMainForm = nullptr;
}

TForm *TForm::mainForm()
{
    return theMainForm;
}

void TForm::setMainForm(TForm *form)
{
    theMainForm = form;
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
    m_placement.setSize({QSize(width, -1), QSize(-1, -1)});
}

void TForm::setHeight(int height)
{
    m_placement.setSize({QSize(-1, height), QSize(-1, -1)});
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
    m_placement.setSize({QSize(-1, -1), QSize(width, -1)});
}

void TForm::setClientHeight(int height)
{
    m_placement.setSize({QSize(-1, -1), QSize(-1, height)});
}

int TForm::menuHeight() const
{
    const QWidget *menu = menuWidget();
    return menu && !menu->isHidden() ? qMax(menu->sizeHint().height(), menu->minimumHeight()) : 0;
}

void TForm::setPosition(TPosition rule)
{
    m_position = rule;
    using Rule = toolkit::Placement::Rule;
    m_placement.setRule(rule == poScreenCenter ? Rule::ScreenCenter
                        : rule == poMainFormCenter ? Rule::MainFormCenter : Rule::Designed);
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
    m_placement.refit();
}

QMargins TForm::frameMargins() const
{
    return m_placement.frame();
}

bool TForm::frameAwaited() const
{
    return m_placement.answerAwaited();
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
    m_placement.setMaximisable(flags.testFlag(Qt::WindowMaximizeButtonHint));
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
    for (const QWidget *control : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool counted = !control->isWindow() && !qobject_cast<const QLabel *>(control);
        if (!counted || control->isHidden())
            continue;
        const QRect r = control->geometry();
        extent = extent.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
    }
    return extent;
}

void TForm::loaded()
{
    // The definition has bound the handlers; each is now called inside a
    // guard that shows its errors and goes on.
    toolkit::guardHandlers(this);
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
    new toolkit::HeldWindow(this, m_placement);
    for (TLabel *label : findChildren<TLabel *>())
        label->fitToCaption();
    m_placement.refit();
    // Once the bar spans the window, so that it lays its items out again at
    // that width in the new font.
    if (QMenuBar *menu = qobject_cast<QMenuBar *>(menuWidget()))
        toolkit::useWindowFontFamily(menu, client->font());
    // The main window's native window is made now; the others' once the main
    // window is on the screen (TApplication hears it by firstOnScreen()), so
    // that making them does not hold up the first window the player sees.
    // Either way they are made, and their frames asked, long before they are
    // first shown.
    // (The first window built becomes the main window once it is complete.)
    if (!mainForm() || mainForm() == this)
        prepareNativeWindow();
}

// The window's native window is made as soon as the window is complete (its
// flags, and the main window it belongs to, set), and the window manager is
// asked at once for the frame it will draw around it.
void TForm::prepareNativeWindow()
{
    if (windowHandle() && windowHandle()->handle())
        return;
    create();
    windowHandle()->installEventFilter(this);
    // Until the program paints it, the window shows its colour (that of its
    // client area, which takes up nearly all of it), not black or what lay
    // beneath it.
    const QWidget *client = centralWidget() ? centralWidget() : this;
    toolkit::setBackground(windowHandle(), client->palette().color(QPalette::Window));
    // A compositing manager that waits for a frame to be drawn shows each
    // showing only once Qt has painted it.
    toolkit::countFrames(windowHandle());
    TForm *main = mainForm();
    if (m_position == poMainFormCenter && main && main != this) {
        // A window centred over the main window belongs to it: window
        // managers keep it above the main window, and tiling ones let it
        // float instead of giving it a tile of its own.
        main->prepareNativeWindow();
        if (windowHandle() && main->windowHandle())
            windowHandle()->setTransientParent(main->windowHandle());
    }
    m_placement.made();
}

// The window manager's news reach the placement once Qt has taken the change
// in, on the next pass of the event loop; a window let go is told now, before
// Qt takes in the new place. A frame taken away (as a hidden window's, by
// some) is not a new one: the window keeps the frame it was last told.
void TForm::toldByWindowManager(toolkit::WindowNews news)
{
    using toolkit::WindowNews;
    toolkit::Placement &placement = m_placement;
    switch (news) {
    case WindowNews::Released:
        placement.released();
        break;
    case WindowNews::FrameSet: {
        const bool hidden = !isVisible();
        QMetaObject::invokeMethod(this, [&placement, hidden] { placement.frameTold(hidden); },
                                  Qt::QueuedConnection);
        break;
    }
    case WindowNews::StateChanged:
        QMetaObject::invokeMethod(this, [&placement] { placement.stateTold(); }, Qt::QueuedConnection);
        break;
    case WindowNews::ManagerChanged:
        QMetaObject::invokeMethod(this, [&placement] { placement.windowManagerStarted(); },
                                  Qt::QueuedConnection);
        break;
    case WindowNews::FrameRemoved:
        break;
    }
}

void TForm::setVisible(bool visible)
{
    // Shown again before a hide put off has happened (see below): the window
    // stays as it is.
    if (visible)
        toolkit::cancelPendingHide(this);
    if (visible && !isVisible()) {
        prepareNativeWindow();
        m_placement.show();
        // Before Qt maps the window: its frame is drawn once it is exposed.
        toolkit::frameStarted(windowHandle());
        m_drawingFrame = true;
    } else if (!visible && isVisible()) {
        // On native Wayland with Qt before 6.4.3 the window hides only once
        // no frame of it is outstanding, which aborts no program; until then
        // it counts as hidden (hidePending()).
        toolkit::hideWhenNoFrameOutstanding(this, [this] { hideNow(); });
        return;
    }
    if (visible && toolkit::onWayland() && !isVisible())
        showOnWayland();
    else
        QMainWindow::setVisible(visible);
    if (visible) {
        raise();
        activateWindow();
    }
}

// A Wayland compositor that draws a window's title bar itself (KWin does,
// where Qt lets it) tells the window nothing of its size. A window whose
// definition gives its outer height could then not have it. Qt 6.4 lets a
// compositor decorate every window that goes on the screen without the
// frameless hint, and cannot ask for the decorations to be its own. So such
// a window goes on the screen with that hint, which leaves the compositor no
// decoration to offer, and takes it off at once: Qt then draws the title
// bar, as it does where the compositor offers none (GNOME), and the window
// fits its client area inside its outer size to it before the compositor
// has configured it. A window whose definition gives its client height (the
// countdown) takes the title bar the compositor gives it.
void TForm::showOnWayland()
{
    QWindow *window = windowHandle();
    const Qt::WindowFlags flags = window->flags();
    const bool ownTitleBar = m_placement.asked().outer.height() > 0;
    if (ownTitleBar)
        window->setFlags(flags | Qt::FramelessWindowHint);
    QMainWindow::setVisible(true);
    // Its new surface is marked a modal dialog before Qt paints it.
    toolkit::markModalDialog(window);
    if (ownTitleBar)
        window->setFlags(flags);
    m_placement.decorated();
}

void TForm::hideNow()
{
    m_placement.hide();
    toolkit::modalDialogHidden(windowHandle());
    QMainWindow::setVisible(false);
}

// Where Qt draws the decorations itself (Wayland), it makes them anew at
// every showing, once the window is on the screen, and starts a new buffer of
// the new size that keeps nothing the window had painted; Qt's repaint of the
// window alone leaves its controls and their ground out of it. Each widget of
// the window is painted again once the expose has been handled. (On X the
// window manager draws the frame, and Qt is not asked.)
void TForm::repaintAfterDecorations()
{
    const QMargins drawn = windowHandle()->frameMargins();
    if (toolkit::frameExtentsWatched() || drawn == m_exposedFrame)
        return;
    m_exposedFrame = drawn;
    QMetaObject::invokeMethod(this, [this] {
        for (QWidget *widget : findChildren<QWidget *>())
            widget->update();
        update();
    }, Qt::QueuedConnection);
}

// Qt told the shown window's geometry (moved: the window system gave it a new
// place), or exposed it. Where the window system tells the frame with the
// window's geometry (Qt's own decorations on Wayland), it may have changed
// with it. What the placement's own request changes is no news.
void TForm::toldGeometry(bool moved)
{
    if (isVisible() && !m_carryingOut)
        m_placement.geometryTold(moved);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle() || event->type() != QEvent::Expose)
        return QMainWindow::eventFilter(watched, event);
    if (isVisible())
        repaintAfterDecorations();
    toldGeometry(false);
    if (m_drawingFrame && windowHandle()->isExposed()) {
        // Qt paints the exposed window and puts it on the X connection as it
        // handles this event, after this filter: the frame is drawn once it
        // has.
        m_drawingFrame = false;
        QMetaObject::invokeMethod(this, [this] { toolkit::frameDrawn(windowHandle()); }, Qt::QueuedConnection);
    }
    if (!m_onScreen && windowHandle()->isExposed()) {
        m_onScreen = true;
        emit firstOnScreen();
    }
    return QMainWindow::eventFilter(watched, event);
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
        toldGeometry(event->type() == QEvent::Move && event->spontaneous());
        break;
    case QEvent::WindowStateChange:
        m_placement.stateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    if (!m_carryingOut && event->spontaneous())
        m_placement.resized(event->size());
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
    const bool isMain = this == mainForm();
    if (closesWithoutHandler(isMain))
        return;
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    emit closing(action);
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

// Whether the control can have the focus back now: the window takes input,
// and the control is shown, enabled and takes the focus at all.
bool TForm::takesFocusBack(const QWidget *control) const
{
    const bool canTake = control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
    return isEnabled() && control->isVisibleTo(this) && canTake;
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
    if (!control || focusWidget() || !takesFocusBack(control))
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
