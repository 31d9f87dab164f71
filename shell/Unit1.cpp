// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "shell/Unit1.h"

#include "about/Unit4.h"
#include "game/Unit3.h"
#include "support/formats.h"
#include "toolkit/application.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    loaded();
}

// Before each step of the seconds spinner: show its current position in the
// edit, so that a text that is not a number from 1 to 59 is replaced. The
// spinner then writes the new position itself; every step is allowed.
void TForm1::Up2Changing(bool &AllowChange)
{
    const qint16 seconds = static_cast<qint16>(Up2->Position());
    Edit2->setText(support::decimalText(seconds));
    (void)AllowChange;
}

// Start: the countdown window comes up first, then the start window goes, and
// the countdown runs. The game length is read later, at the "GO! " tick.
void TForm1::BitBtn1Click()
{
    Form3->setWidth(355);
    Form3->show();
    hide();
    Form3->Timer1->setEnabled(true);
}

void TForm1::Button1Click()
{
    TApplication::Halt();
}

// The About window is modal by hand: it is shown, and the start window takes
// no input until it closes.
void TForm1::N1Click()
{
    Form4->show();
    setEnabled(false);
}
