// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/updown.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>

namespace {

QToolButton *makeArrow(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // What a screen reader reads for an arrow, which shows no text.
    button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("Больше")
                                                   : QStringLiteral("Меньше"));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(makeArrow(Qt::UpArrow, this))
    , m_down(makeArrow(Qt::DownArrow, this))
    , m_repeat(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_up->installEventFilter(this);
    m_down->installEventFilter(this);
    m_repeat->setTimerType(Qt::PreciseTimer);
    connect(m_repeat, &QTimer::timeout, this, &TUpDown::repeatStep);
}

int TUpDown::repeatDelayMs()
{
    return 500;
}

int TUpDown::repeatIntervalMs()
{
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return rate > 0 ? qMax(1, 1000 / rate) : 33;
}

// An arrow steps once when it is pressed, and then, held down, again after
// the repeat delay and at the repeat rate; releasing it adds no step.
bool TUpDown::arrowEvent(QToolButton *arrow, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A second press soon after the first comes as a double click; it is
        // one more press of the arrow all the same.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !isEnabled())
            return false;
        m_held = arrow;
        arrow->setDown(true);
        step(arrow == m_up ? +1 : -1);
        m_repeat->start(repeatDelayMs());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_repeat->stop();
        m_held = nullptr;
        arrow->setDown(false);
        return true;
    case QEvent::MouseMove:
        // Moved off the arrow, the button stops repeating until it comes back.
        if (m_held == arrow)
            arrow->setDown(arrow->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()));
        return true;
    default:
        return false;
    }
}

void TUpDown::repeatStep()
{
    if (!isVisible() || !isEnabled()) {
        stopRepeating();
        return;
    }
    m_repeat->start(repeatIntervalMs());
    if (m_held && m_held->isDown())
        step(m_held == m_up ? +1 : -1);
}

// A spinner that goes out of sight or takes no input any more, with its
// window or on its own, lets go of a held arrow: it would never hear of the
// release, and nobody sees it step.
void TUpDown::stopRepeating()
{
    m_repeat->stop();
    if (m_held)
        m_held->setDown(false);
    m_held = nullptr;
}

void TUpDown::hideEvent(QHideEvent *event)
{
    stopRepeating();
    QWidget::hideEvent(event);
}

void TUpDown::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeating();
    QWidget::changeEvent(event);
}

int TUpDown::Position()
{
    if (m_edit) {
        bool ok = false;
        const int typed = m_edit->text().toInt(&ok, 10);
        if (ok && typed >= m_min && typed <= m_max)
            m_position = typed;
    }
    return m_position;
}

void TUpDown::setPosition(int position)
{
    m_position = qBound(m_min, position, m_max);
    writeToEdit();
}

void TUpDown::setAssociate(const QString &editName)
{
    m_associateName = editName;
}

void TUpDown::resolveAssociate(QWidget *window)
{
    if (m_edit) {
        m_edit->removeEventFilter(this);
        disconnect(m_edit, nullptr, this, nullptr);
    }
    m_edit = m_associateName.isEmpty() ? nullptr
                                       : window->findChild<QLineEdit *>(m_associateName);
    if (!m_edit) {
        if (!m_associateName.isEmpty())
            qWarning("%s: Associate names no edit called %s", qPrintable(objectName()),
                     qPrintable(m_associateName));
        return;
    }
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &TUpDown::shortenLongText);
    writeToEdit();  // attaching shows the position in the edit
}

// A text longer than any position needs (a paste of a whole file, say) would
// cost the edit a layout of all of it at every blink of its cursor. The edit
// keeps what the text means for the spinner instead: a whole number is
// written plainly (leading zeros and spaces dropped), anything else is cut
// and ends in an ellipsis, which no number has, so that it still reads as no
// number. Reading the position gives what the whole text would have given.
void TUpDown::shortenLongText(const QString &text)
{
    if (text.size() <= LongestText)
        return;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    m_edit->setText(ok ? QString::number(number) : text.left(LongestText - 1) + QChar(0x2026));
}

void TUpDown::step(int delta)
{
    bool allowChange = true;
    emit changing(allowChange);
    if (!allowChange)
        return;
    int next = Position() + delta;
    if (next > m_max)
        next = m_wrap ? m_min : m_max;
    else if (next < m_min)
        next = m_wrap ? m_max : m_min;
    setPosition(next);
}

void TUpDown::writeToEdit()
{
    if (m_edit)
        m_edit->setText(QString::number(m_position));
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    // The arrows are compared as they are (an upcast). For the edit the event
    // type is tested before `watched` is compared with it: the edit also
    // passes through here while it is being destroyed, when it is no longer a
    // QLineEdit and comparing it with the QPointer (a downcast) would be
    // undefined.
    if (watched == m_up || watched == m_down)
        return arrowEvent(static_cast<QToolButton *>(watched), event);
    if (event->type() == QEvent::KeyPress && watched == m_edit && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent *event)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}
