// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QTimer;
class QToolButton;

// An up-down spinner: two arrow buttons that step a whole-number position
// between Min and Max, optionally wrapping around. Attached to an edit
// (Associate, the edit's object name, resolved once the window is built) it
// keeps the edit's text equal to its position, steps with the Up and Down keys
// typed in the edit, and takes over a valid number typed there whenever its
// position is read.
class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(bool Wrap READ Wrap WRITE setWrap)
    Q_PROPERTY(QString Associate READ Associate WRITE setAssociate)

public:
    explicit TUpDown(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    void setMin(int min) { m_min = min; }
    int Max() const { return m_max; }
    void setMax(int max) { m_max = max; }
    bool Wrap() const { return m_wrap; }
    void setWrap(bool wrap) { m_wrap = wrap; }

    // Reading the position first takes over the number in the attached edit,
    // if that text is a whole number from Min to Max. Anything else in the
    // edit leaves the last position.
    int Position();
    void setPosition(int position);

    QString Associate() const { return m_associateName; }
    void setAssociate(const QString &editName);
    QLineEdit *associate() const { return m_edit; }
    void resolveAssociate(QWidget *window);

    // One step as the player asks for it: the changing notification first,
    // then +delta (or -delta), wrapping or stopping at the ends.
    void step(int delta);

    // The longest text the attached edit keeps; a longer one is shortened to
    // what it means for the position.
    static constexpr int LongestText = 64;

    // Held down, an arrow steps again after this delay and then at this interval.
    static int repeatDelayMs();
    static int repeatIntervalMs();

signals:
    // Raised before every step the player asks for; a handler that sets
    // allowChange to false cancels the step.
    void changing(bool &allowChange);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void stopRepeating();
    void shortenLongText(const QString &text);
    void writeToEdit();
    bool arrowEvent(QToolButton *arrow, QEvent *event);
    void repeatStep();

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    bool m_wrap = false;
    QString m_associateName;
    QPointer<QLineEdit> m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    QTimer *m_repeat;
    QToolButton *m_held = nullptr;  // the arrow the mouse holds down
};
