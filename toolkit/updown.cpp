#include "toolkit/updown.h"

#include <QKeyEvent>
#include <QLineEdit>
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
    // Held down, an arrow keeps stepping.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(makeArrow(Qt::UpArrow, this))
    , m_down(makeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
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
    if (m_edit)
        m_edit->removeEventFilter(this);
    m_edit = m_associateName.isEmpty() ? nullptr
                                       : window->findChild<QLineEdit *>(m_associateName);
    if (!m_edit) {
        if (!m_associateName.isEmpty())
            qWarning("%s: Associate names no edit called %s", qPrintable(objectName()),
                     qPrintable(m_associateName));
        return;
    }
    m_edit->installEventFilter(this);
    writeToEdit();  // attaching shows the position in the edit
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
    // The event type is tested first: the edit also passes through here while
    // it is being destroyed, when it is no longer a QLineEdit and comparing it
    // with the QPointer (a downcast) would be undefined.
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
