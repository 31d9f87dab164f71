// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include "toolkit/controls.h"
#include "ui_TForm1.h"

// The start window, the program's main window: the length of the next game,
// Start, Exit, the About menu, and the results of the last game.
class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Length of the current or last game in milliseconds, written at the
    // "GO! " tick of each countdown; 0 until the first game.
    qint32 GameTimeMs = 0;

public slots:
    void Up2Changing(bool &AllowChange);
    void BitBtn1Click();
    void Button1Click();
    void N1Click();
};

extern TForm1 *Form1;
