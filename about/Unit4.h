// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include "toolkit/controls.h"
#include "ui_TForm4.h"

// The About window: a short description of the game, the credits and OK.
// The start window opens it and stays disabled while it is open; OK and the
// close box both lead back to the start window.
class TForm4 : public TForm, public Ui::TForm4 {
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);

public slots:
    void BitBtn1Click();
    void FormClose(TCloseAction &Action);

private:
    void backToStartWindow();
};

extern TForm4 *Form4;
