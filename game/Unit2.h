// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include "toolkit/controls.h"
#include "ui_TForm2.h"

#include <QtGlobal>

#include <array>
#include <functional>

// The game board: ButtonCount buttons, one of which carries the target caption "Click!"
// while a game runs; every click on any of them is counted, and a click on the
// target is a hit that moves the target to a button drawn at random. The menu
// bar shows the seconds of play left. The game ends when the game timer fires
// (with the results) or when the player aborts by the stop picture or by
// closing the board.
class TForm2 : public TForm, public Ui::TForm2 {
    Q_OBJECT

public:
    // The board's buttons, Button1 to Button48 of its definition.
    static constexpr int ButtonCount = 48;

    explicit TForm2(QWidget *parent = nullptr);

    // Puts the target caption on a button drawn at random from all of them.
    void PlaceTarget();

    // The buttons, Buttons()[0] being Button1.
    const std::array<TButton *, ButtonCount> &Buttons() const { return m_buttons; }

    // Number (1..ButtonCount) of the button that last got the target; 0
    // before the first.
    quint8 Target = 0;
    // Hits and all clicks on the buttons in the current or last game.
    qint32 Hits = 0;
    qint32 Clicks = 0;
    // Seconds of play left, as the menu bar shows them.
    double SecondsLeft = 0;

    // The draw behind PlaceTarget: a number from 1 to ButtonCount, reseeded from the
    // time of day before every draw. Tests put a draw of their own here.
    std::function<int()> DrawTarget;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    void Button16Click();
    void Button17Click();
    void Button18Click();
    void Button19Click();
    void Button20Click();
    void Button21Click();
    void Button22Click();
    void Button23Click();
    void Button24Click();
    void Button25Click();
    void Button26Click();
    void Button27Click();
    void Button28Click();
    void Button29Click();
    void Button30Click();
    void Button31Click();
    void Button32Click();
    void Button33Click();
    void Button34Click();
    void Button35Click();
    void Button36Click();
    void Button37Click();
    void Button38Click();
    void Button39Click();
    void Button40Click();
    void Button41Click();
    void Button42Click();
    void Button43Click();
    void Button44Click();
    void Button45Click();
    void Button46Click();
    void Button47Click();
    void Button48Click();

    void FormActivate();
    void Timer2Timer();

    void Timer1Timer();
    void Image1Click();
    void FormClose(TCloseAction &Action);

private:
    void ButtonClick(TButton *button);
    void AbortGame();
    bool GameRunning() const;
    void ClearBoard();
    QString RemainingTimeCaption() const;

    std::array<TButton *, ButtonCount> m_buttons{};
};

extern TForm2 *Form2;
