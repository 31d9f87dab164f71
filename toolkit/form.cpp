#include "toolkit/form.h"

#include "toolkit/appearance.h"
#include "toolkit/application.h"
#include "toolkit/label.h"
#include "toolkit/pixelart.h"
#include "toolkit/updown.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {
// The form that last was the program's active window. A window raises its
// activation event only when it takes over from another form, so switching
// to another application and back raises none.
TForm *lastActiveForm = nullptr;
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
    return menu && !menu->isHidden() ? menu->sizeHint().height() : 0;
}

void TForm::setPosition(const QString &rule)
{
    m_position = rule;
}

void TForm::setBorderIcons(const QString &icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TForm::setBorderStyle(const QString &style)
{
    m_borderStyle = style;
    applyWindowFlags();
    applyOuterSize();
}

QMargins TForm::frameMargins() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(),
            outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

QSize TForm::chromeSize() const
{
    const QMargins m = frameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

void TForm::applyWindowFlags()
{
    const QStringList icons = m_borderIcons.split(u' ', Qt::SkipEmptyParts);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.contains(u"biSystemMenu"_qs)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons.contains(u"biMinimize"_qs))
            flags |= Qt::WindowMinimizeButtonHint;
        if (icons.contains(u"biMaximize"_qs) && m_borderStyle != u"bsSingle")
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (flags != windowFlags())
        setWindowFlags(flags);
}

void TForm::applyOuterSize()
{
    const QSize chrome = chromeSize();
    QSize inner = size();
    if (m_outer.width() > 0)
        inner.setWidth(m_outer.width() - chrome.width());
    else if (m_client.width() > 0)
        inner.setWidth(m_client.width());
    if (m_outer.height() > 0)
        inner.setHeight(m_outer.height() - chrome.height());
    else if (m_client.height() > 0)
        inner.setHeight(m_client.height() + menuHeight());

    m_applyingSize = true;
    if (m_borderStyle == u"bsSingle") {
        setFixedSize(inner);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(inner);
    }
    m_applyingSize = false;
    m_appliedFrame = frameMargins();
}

void TForm::loaded()
{
    if (QMenuBar *menu = qobject_cast<QMenuBar *>(menuWidget()))
        menu->setNativeMenuBar(false);  // the menu bar is part of the window's outer size

    // The window's colour and font belong to its client area; the menu bar
    // keeps the system's look.
    QWidget *client = centralWidget() ? centralWidget() : this;
    QStringList unknown = toolkit::applyAppearance(this, client);
    for (QWidget *child : findChildren<QWidget *>()) {
        const QStringList rest = toolkit::applyAppearance(child, child);
        for (const QString &name : rest)
            unknown << child->objectName() + u'.' + name;
    }
    for (const QString &name : std::as_const(unknown))
        qWarning("%s: unknown property %s", qPrintable(objectName()), qPrintable(name));

    // The definitions' icons are pixel art: keep them sharp at any scale.
    if (testAttribute(Qt::WA_SetWindowIcon))
        setWindowIcon(toolkit::pixelArtIcon(windowIcon()));

    for (TUpDown *updown : findChildren<TUpDown *>())
        updown->resolveAssociate(this);
    for (TLabel *label : findChildren<TLabel *>())
        label->fitToCaption();
    applyOuterSize();
}

void TForm::placeByRule()
{
    const QSize outer(Width(), Height());
    QRect area;
    if (m_position == u"poScreenCenter") {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen)
            area = screen->geometry();
    } else if (m_position == u"poMainFormCenter") {
        const TForm *main = TApplication::mainForm();
        if (main && main != this)
            area = main->frameGeometry();
    }
    if (area.isValid())
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
}

void TForm::setVisible(bool visible)
{
    if (visible && !m_placed) {
        placeByRule();
        m_placed = true;
    }
    QMainWindow::setVisible(visible);
    if (visible) {
        raise();
        activateWindow();
    }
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
        // The window system tells the frame only once the window is on screen;
        // the outer size is fitted to it again whenever it changes.
        if (frameMargins() != m_appliedFrame && (m_outer.width() > 0 || m_outer.height() > 0))
            applyOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    // A size the player gave the window by its frame is the new outer size.
    if (!m_applyingSize && event->spontaneous() && frameMargins() == m_appliedFrame) {
        m_outer = event->size() + chromeSize();
        m_client = QSize(-1, -1);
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
}

// A disabled window takes no input but keeps its look: while it is disabled
// its controls are drawn with the colours of an enabled window that is not
// the active one (the window in front of it is).
void TForm::keepLookWhileDisabled()
{
    if (!isEnabled() && !m_lookKept) {
        m_ownPalette = testAttribute(Qt::WA_SetPalette);
        m_enabledPalette = palette();
        QPalette look = palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            look.setBrush(QPalette::Disabled, r, look.brush(QPalette::Inactive, r));
        }
        m_lookKept = true;
        setPalette(look);
    } else if (isEnabled() && m_lookKept) {
        m_lookKept = false;
        setPalette(m_ownPalette ? m_enabledPalette : QPalette());
    }
}

void TForm::keyPressEvent(QKeyEvent *event)
{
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
