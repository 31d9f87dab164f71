#include "toolkit/label.h"

#include <QEvent>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitToCaption();
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToCaption();
}

void TLabel::fitToCaption()
{
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(font());
    // Leading and trailing spaces belong to the caption and take their room.
    const int width = metrics.horizontalAdvance(text());
    resize(qMax(width, 0), metrics.height());
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitToCaption();
    QLabel::changeEvent(event);
}
