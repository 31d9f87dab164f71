// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#include "toolkit/editselection.h"

#include <QEvent>
#include <QLineEdit>

namespace toolkit {

// As a direct child of the window, this object is deleted with it and can be found there by
// TForm::restoreFocus().
EditSelections::EditSelections(QWidget *window)
    : QObject(window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
}

bool EditSelections::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the edit handles the focus leaving it, which may clear the selection.
    if (event->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            m_edit = edit;
            m_text = edit->text();
            m_cursor = edit->cursorPosition();
            m_anchor = m_cursor;
            if (edit->hasSelectedText()) {
                const int start = edit->selectionStart();
                const int end = edit->selectionEnd();
                // The anchor is the end the cursor is not at: with 2 to 5 selected and the cursor
                // at 2, it is 5.
                m_anchor = m_cursor == start ? end : start;
            }
        }
    }
    return false;
}

void EditSelections::restore(QWidget *control) const
{
    // The QPointer is null once the edit is destroyed; in a changed text the saved positions could
    // mark other characters.
    if (!m_edit || control != m_edit || m_edit->text() != m_text)
        return;
    if (m_anchor == m_cursor)
        m_edit->setCursorPosition(m_cursor);
    else
        m_edit->setSelection(m_anchor, m_cursor - m_anchor);
}

} // namespace toolkit
