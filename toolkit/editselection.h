// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace toolkit {

// Remembers the selection and the cursor of a window's edits when they lose
// the keyboard focus, so that the window can give them back with the focus.
// A line edit drops its selection when the focus leaves it for any reason but
// another window becoming active; disabling the window is such a reason, and
// the edit must still show its selection when the window takes input again.
class EditSelections : public QObject {
    Q_OBJECT

public:
    // Watches the edits of the window (its children at the time of the call).
    explicit EditSelections(QWidget *window);

    // Puts back the selection and cursor the edit had when it last lost the
    // focus, if its text is still the same.
    void restore(QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_edit;  // the edit that last lost the focus
    QString m_text;
    int m_anchor = 0;  // where the selection starts from (the cursor's other end)
    int m_cursor = 0;
};

} // namespace toolkit
