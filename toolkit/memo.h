// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

// A multi-line text box holding its text as lines. Spaces at the ends of
// lines belong to the text. Tab moves the focus on rather than into the text;
// Enter stays in the box, also when it is read-only (then it does nothing).
//
// The text box inside, a QPlainTextEdit, is made when the memo is first shown
// or asked for it (editor()): the About window is built at start-up and may
// never be opened, and a plain text box is the costliest control of all four
// windows to build (its document, layout and scroll bars bring in code that
// nothing else uses). Until then the memo keeps its lines and settings, and
// the controls after it in the tab order keep their place behind it.
class TMemo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(QFrame::Shape frameShape READ frameShape WRITE setFrameShape)

public:
    explicit TMemo(QWidget *parent = nullptr);

    QStringList Lines() const;
    void setLines(const QStringList &lines);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QFrame::Shape frameShape() const { return m_frameShape; }
    void setFrameShape(QFrame::Shape shape);

    // The text box itself, made on the first call.
    QPlainTextEdit *editor();
    // Whether the text box has been made yet.
    bool hasEditor() const { return m_editor != nullptr; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPlainTextEdit *m_editor = nullptr;
    QStringList m_lines;
    bool m_readOnly = false;
    QFrame::Shape m_frameShape = QFrame::StyledPanel;
};
