// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QLabel>

// A one-line text label. With AutoSize on (the default) it grows or shrinks to
// the width of its caption, keeping its top left corner. The caption is plain
// text: "<Начать>" is shown as written, never read as markup.
//
// Caption is the definitions' name for Qt's text(): reading either gives the
// same string. Set it through setCaption(), which also refits the label;
// Qt's setText() changes the text and leaves the size as it was.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Resizes the label to its caption in its current font (when AutoSize is on).
    void fitToCaption();

    // With this on, a label that has never been on screen puts off fitting
    // until it is first shown, so a window created hidden loads none of its
    // fonts before then. The program turns it on before creating its windows;
    // off (the default), every label fits at once.
    static void setFitWhenFirstShown(bool on);

    // A number the program may keep with the label; nothing else reads it.
    int Tag = 0;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_autoSize = true;
    bool m_shown = false;       // has been on screen at least once
    bool m_fitPending = false;  // a fit was put off until the first show
};
