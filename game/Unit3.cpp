// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "game/Unit3.h"

#include "game/Unit2.h"
#include "shell/Unit1.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    loaded();
}

// Countdown states in Label1->Tag:
//   0  " 3 " shows, no tick yet (also between games)
//   1  " 2 " shows
//   2  " 1 " shows
//   3  "GO! " shows, the game is armed
//  -1  passing value inside the last tick only
// Each tick tests the state afresh in the order 3, 2, 1, 0, -1. A branch moves
// the state to a value whose test has already been passed in this tick, so
// every tick advances one step; the last tick's -1 is caught by the final test
// and turned into 0, the state the next countdown starts from.
void TForm3::Timer1Timer()
{
    if (Label1->Tag == 3)
        LastTick();
    if (Label1->Tag == 2)
        GoTick();
    if (Label1->Tag == 1) {
        Label1->Tag = 2;
        Label1->setCaption(QStringLiteral(" 1 "));
    }
    if (Label1->Tag == 0) {
        Label1->Tag = 1;
        Label1->setCaption(QStringLiteral(" 2 "));
    }
    if (Label1->Tag == -1)
        Label1->Tag = 0;
}

// "GO! ": the game length is read from the start window's spinners now, not
// at Start; the counters are reset and the first target is placed on the
// board, which is still hidden.
void TForm3::GoTick()
{
    Label1->Tag = 3;
    setWidth(452);
    Label1->setCaption(QStringLiteral("GO! "));
    Label2->setCaption(QStringLiteral("_________"));
    const qint16 minutes = static_cast<qint16>(Form1->up1->Position());
    const qint16 seconds = static_cast<qint16>(Form1->Up2->Position());
    Form1->GameTimeMs = (qint32(minutes) * 60 + seconds) * 1000;
    GameSeconds = static_cast<long double>(Form1->GameTimeMs) / 1000.0f;
    Form2->Timer1->setInterval(Form1->GameTimeMs);
    Form2->Hits = 0;
    Form2->Clicks = 0;
    Form2->PlaceTarget();
}

// The game starts: the game timer runs, the countdown stops and resets itself
// for the next game, and the board replaces the countdown window.
void TForm3::LastTick()
{
    Form2->Timer1->setEnabled(true);
    Timer1->setEnabled(false);
    setWidth(363);
    Label1->setCaption(QStringLiteral(" 3 "));
    Label2->setCaption(QString());
    Label1->Tag = -1;
    Form2->show();
    hide();
}
