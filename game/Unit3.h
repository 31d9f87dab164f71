// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include "toolkit/controls.h"
#include "ui_TForm3.h"

// The countdown window between Start and the board: " 3 ", " 2 ", " 1 ",
// "GO! ", one step per tick of Timer1. The "GO! " tick fixes the game length
// and places the first target; the tick after it opens the board. The state of
// the countdown is Label1's Tag.
class TForm3 : public TForm, public Ui::TForm3 {
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

    // Length of the current or last game in seconds, set at the "GO! " tick.
    long double GameSeconds = 0;

public slots:
    void Timer1Timer();

private:
    void GoTick();
    void LastTick();
};

extern TForm3 *Form3;
