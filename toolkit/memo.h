// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text box holding its text as lines. Spaces at the ends of
// lines belong to the text. Tab moves the focus on rather than into the text;
// Enter stays in the box, also when it is read-only (then it does nothing).
class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)

public:
    explicit TMemo(QWidget *parent = nullptr);

    QStringList Lines() const;
    void setLines(const QStringList &lines);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
