// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/memo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>

namespace {

// The text box: Tab leaves it, Enter stays in it.
class MemoEditor final : public QPlainTextEdit {
public:
    explicit MemoEditor(QWidget *parent)
        : QPlainTextEdit(parent)
    {
        setTabChangesFocus(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A multi-line box takes Enter itself, as a new line. A read-only one
        // changes nothing, but Enter still stops here: it does not go on to
        // the window's default button.
        if (isReadOnly() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

TMemo::TMemo(QWidget *parent)
    : QWidget(parent)
{
    // Until its text box is made, the memo takes no focus.
    setFocusPolicy(Qt::NoFocus);
}

QStringList TMemo::Lines() const
{
    return m_editor ? m_editor->toPlainText().split(u'\n') : m_lines;
}

void TMemo::setLines(const QStringList &lines)
{
    m_lines = lines;
    if (m_editor)
        m_editor->setPlainText(lines.join(u'\n'));
}

void TMemo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_editor)
        m_editor->setReadOnly(readOnly);
}

void TMemo::setFrameShape(QFrame::Shape shape)
{
    m_frameShape = shape;
    if (m_editor)
        m_editor->setFrameShape(shape);
}

QPlainTextEdit *TMemo::editor()
{
    if (m_editor)
        return m_editor;
    // The control that came after the memo in the tab order, found before the
    // text box joins the focus chain at the end of its window.
    QWidget *after = nextInFocusChain();
    while (after != window() && after->focusPolicy() == Qt::NoFocus && after->nextInFocusChain() != this)
        after = after->nextInFocusChain();

    m_editor = new MemoEditor(this);
    m_editor->setGeometry(rect());
    m_editor->setFrameShape(m_frameShape);
    m_editor->setReadOnly(m_readOnly);
    m_editor->setPlainText(m_lines.join(u'\n'));
    m_editor->setAccessibleName(accessibleName());
    m_editor->setAccessibleDescription(accessibleDescription());
    // The memo hands the focus to its text box and keeps its place in the tab
    // order: the focus chain runs through the text box, then on to the control
    // that followed the memo.
    setFocusPolicy(m_editor->focusPolicy());
    setFocusProxy(m_editor);
    if (after != window() && after->focusPolicy() != Qt::NoFocus)
        QWidget::setTabOrder(this, after);
    return m_editor;
}

bool TMemo::event(QEvent *event)
{
    // Shown with its window, before the window hands out the focus.
    if (event->type() == QEvent::Show && !m_editor) {
        editor();
        m_editor->show();
    }
    return QWidget::event(event);
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    if (m_editor)
        m_editor->setGeometry(rect());
    QWidget::resizeEvent(event);
}
