// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/framedonehide.h"

#include "toolkit/windowsystem.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace toolkit {

namespace {

std::optional<bool> waitSet;

// One window's hide put off: a child of the window, so that it goes with it.
class PendingHide : public QObject {
public:
    PendingHide(QWidget *window, std::function<void()> hideNow);
    ~PendingHide() override;

    // The hide happens (true) or does not (false); either way this ends.
    void end(bool hide);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameAnswered();

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_hideNow;
    QTimer *m_bound;  // named hideFrameBound, which the tests look up
    bool m_updatesWereEnabled;
    bool m_exposed;  // as the window last was
    int m_answers = 0;
    bool m_ended = false;
};

QHash<const QWidget *, PendingHide *> pendingHides;

PendingHide::PendingHide(QWidget *window, std::function<void()> hideNow)
    : QObject(window)
    , m_window(window)
    , m_handle(window->windowHandle())
    , m_hideNow(std::move(hideNow))
    , m_updatesWereEnabled(window->updatesEnabled())
    , m_exposed(m_handle->isExposed())
{
    pendingHides.insert(window, this);
    // Painting hands the compositor a buffer and asks for a frame: no new
    // frame is asked for from now on.
    window->setUpdatesEnabled(false);
    m_handle->installEventFilter(this);
    m_bound = new QTimer(this);
    m_bound->setObjectName(QStringLiteral("hideFrameBound"));
    m_bound->setSingleShot(true);
    m_bound->setInterval(kHideFrameBoundMs);
    connect(m_bound, &QTimer::timeout, this, [this] { end(true); });
    m_bound->start();
    // A window not exposed (its last frame unanswered for a while, or not
    // configured yet) asks once it is exposed: a request asked for while its
    // frame is outstanding is never delivered if the "done" comes while the
    // window is not exposed, and Qt then takes every later request for one
    // asked for already.
    if (m_exposed)
        m_handle->requestUpdate();
}

PendingHide::~PendingHide()
{
    // Also when the window is being destroyed: it is not touched then. A
    // hide that ended may be followed by another before this goes.
    if (pendingHides.value(m_window) == this)
        pendingHides.remove(m_window);
}

bool PendingHide::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return false;
    if (event->type() == QEvent::UpdateRequest) {
        // The window's own request, not a paint: it is not passed on.
        frameAnswered();
        return true;
    }
    // A frame left unanswered for a while (100 ms, as under load) makes Qt
    // take the window for not exposed, and the frame's "done" exposes it
    // again instead of delivering a request. (Otherwise a window is exposed
    // once only, at its first configure, before it can have painted.)
    if (event->type() == QEvent::Expose) {
        const bool wasExposed = std::exchange(m_exposed, m_handle->isExposed());
        if (!wasExposed && m_exposed)
            QMetaObject::invokeMethod(this, &PendingHide::frameAnswered, Qt::QueuedConnection);
    }
    return false;
}

// Qt handled the "done" of one of the window's frames, or found none
// outstanding. It handles a "done" on a call it queues as the "done" comes
// in, one at a time, and the window may have painted one more frame before
// that call ran and before it was asked to hide: the first answer may be that
// call's, with the last frame still outstanding. No frame is asked for after
// the hide, so at most one answer is such a late one: the window asks once
// more, and hides at the second answer.
void PendingHide::frameAnswered()
{
    if (m_ended)
        return;
    if (++m_answers < 2 && m_handle)
        m_handle->requestUpdate();
    else
        end(true);
}

void PendingHide::end(bool hide)
{
    m_ended = true;
    pendingHides.remove(m_window);
    m_bound->stop();
    if (m_handle)
        m_handle->removeEventFilter(this);
    const std::function<void()> hideNow = std::exchange(m_hideNow, nullptr);
    const QPointer<QWidget> window = m_window;
    if (hide && hideNow)
        hideNow();
    // Hidden, the window paints nothing until it is shown again; shown
    // still, it paints at once.
    if (window && m_updatesWereEnabled)
        window->setUpdatesEnabled(true);
    // Called from within the window's event delivery: gone once that is over.
    deleteLater();
}

} // namespace

bool hidesWaitForFrames()
{
    if (waitSet)
        return *waitSet;
    static const bool oldQt = QVersionNumber::fromString(QLatin1String(qVersion())) < QVersionNumber(6, 4, 3);
    return oldQt && onWayland();
}

void setHidesWaitForFrames(bool wait)
{
    waitSet = wait;
}

bool hideWhenNoFrameOutstanding(QWidget *window, std::function<void()> hideNow)
{
    if (pendingHides.contains(window))
        return true;
    // A window not on the screen has no surface, and no frame outstanding.
    const QWindow *handle = window->windowHandle();
    const bool onScreen = window->isVisible() && handle && handle->handle();
    if (!hidesWaitForFrames() || !onScreen) {
        hideNow();
        return false;
    }
    new PendingHide(window, std::move(hideNow));
    return true;
}

void cancelPendingHide(QWidget *window)
{
    if (PendingHide *pending = pendingHides.value(window))
        pending->end(false);
}

bool hidePending(const QWidget *window)
{
    return pendingHides.contains(window);
}

} // namespace toolkit
