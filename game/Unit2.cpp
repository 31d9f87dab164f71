// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "game/Unit2.h"

#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "support/formats.h"
#include "support/random.h"

TForm2 *Form2 = nullptr;

namespace {

const QString TargetCaption = QStringLiteral("Click!");

// The remaining-time caption of the menu bar: the words, the seconds, and the
// unit with a Latin c.
const QString TimeLeftText = QStringLiteral("Осталось играть: ");
const QString TimeLeftUnit = QStringLiteral(" c.");

// The report in the start window's results area.
const QString HitsText = QStringLiteral("Количество кликнутых кнопок: ");
const QString MissesText = QStringLiteral("Количество ошибок: ");
const QString AverageText = QStringLiteral("Среднее время между нажатиями: ");
const QString LengthText = QStringLiteral("Игра длилась: ");
const QString SecondsUnit = QStringLiteral(" сек.");  // Cyrillic с
const QString NoDataText = QStringLiteral("Остальных данных нет!!!!");
const QString AbortedText = QStringLiteral("Игра была прервана пользователем!!!!");
const QString NewGameText = QStringLiteral("Новая игра продлится");

} // namespace

TForm2::TForm2(QWidget *parent)
    : TForm(parent)
    , DrawTarget([] { return support::drawNumber(1, ButtonCount); })
{
    setupUi(this);
    m_buttons = {
        Button1,  Button2,  Button3,  Button4,  Button5,  Button6,  Button7,  Button8,
        Button9,  Button10, Button11, Button12, Button13, Button14, Button15, Button16,
        Button17, Button18, Button19, Button20, Button21, Button22, Button23, Button24,
        Button25, Button26, Button27, Button28, Button29, Button30, Button31, Button32,
        Button33, Button34, Button35, Button36, Button37, Button38, Button39, Button40,
        Button41, Button42, Button43, Button44, Button45, Button46, Button47, Button48,
    };
    loaded();
}

// The draw reseeds from the clock before every draw; the button drawn may be
// the one that was just hit, which then carries the target again.
void TForm2::PlaceTarget()
{
    const int n = DrawTarget();
    Target = static_cast<quint8>(n);
    m_buttons[n - 1]->setText(TargetCaption);
}

// Every click counts, first, whatever the caption; only the clicked button's
// own caption decides whether it was a hit.
void TForm2::ButtonClick(TButton *button)
{
    ++Clicks;
    if (button->text() != TargetCaption)
        return;
    button->setText(QString());
    ++Hits;
    PlaceTarget();
}

void TForm2::Button1Click() { ButtonClick(Button1); }
void TForm2::Button2Click() { ButtonClick(Button2); }
void TForm2::Button3Click() { ButtonClick(Button3); }
void TForm2::Button4Click() { ButtonClick(Button4); }
void TForm2::Button5Click() { ButtonClick(Button5); }
void TForm2::Button6Click() { ButtonClick(Button6); }
void TForm2::Button7Click() { ButtonClick(Button7); }
void TForm2::Button8Click() { ButtonClick(Button8); }
void TForm2::Button9Click() { ButtonClick(Button9); }
void TForm2::Button10Click() { ButtonClick(Button10); }
void TForm2::Button11Click() { ButtonClick(Button11); }
void TForm2::Button12Click() { ButtonClick(Button12); }
void TForm2::Button13Click() { ButtonClick(Button13); }
void TForm2::Button14Click() { ButtonClick(Button14); }
void TForm2::Button15Click() { ButtonClick(Button15); }
void TForm2::Button16Click() { ButtonClick(Button16); }
void TForm2::Button17Click() { ButtonClick(Button17); }
void TForm2::Button18Click() { ButtonClick(Button18); }
void TForm2::Button19Click() { ButtonClick(Button19); }
void TForm2::Button20Click() { ButtonClick(Button20); }
void TForm2::Button21Click() { ButtonClick(Button21); }
void TForm2::Button22Click() { ButtonClick(Button22); }
void TForm2::Button23Click() { ButtonClick(Button23); }
void TForm2::Button24Click() { ButtonClick(Button24); }
void TForm2::Button25Click() { ButtonClick(Button25); }
void TForm2::Button26Click() { ButtonClick(Button26); }
void TForm2::Button27Click() { ButtonClick(Button27); }
void TForm2::Button28Click() { ButtonClick(Button28); }
void TForm2::Button29Click() { ButtonClick(Button29); }
void TForm2::Button30Click() { ButtonClick(Button30); }
void TForm2::Button31Click() { ButtonClick(Button31); }
void TForm2::Button32Click() { ButtonClick(Button32); }
void TForm2::Button33Click() { ButtonClick(Button33); }
void TForm2::Button34Click() { ButtonClick(Button34); }
void TForm2::Button35Click() { ButtonClick(Button35); }
void TForm2::Button36Click() { ButtonClick(Button36); }
void TForm2::Button37Click() { ButtonClick(Button37); }
void TForm2::Button38Click() { ButtonClick(Button38); }
void TForm2::Button39Click() { ButtonClick(Button39); }
void TForm2::Button40Click() { ButtonClick(Button40); }
void TForm2::Button41Click() { ButtonClick(Button41); }
void TForm2::Button42Click() { ButtonClick(Button42); }
void TForm2::Button43Click() { ButtonClick(Button43); }
void TForm2::Button44Click() { ButtonClick(Button44); }
void TForm2::Button45Click() { ButtonClick(Button45); }
void TForm2::Button46Click() { ButtonClick(Button46); }
void TForm2::Button47Click() { ButtonClick(Button47); }
void TForm2::Button48Click() { ButtonClick(Button48); }

QString TForm2::RemainingTimeCaption() const
{
    return TimeLeftText + support::generalText(SecondsLeft) + TimeLeftUnit;
}

// The board opens for a game: the display starts from the full game length.
// activated() is raised only when the board takes over from another window
// of the program (the countdown hands over once per game), not when the
// player comes back from another application, so such a return does not
// restart the count while the game timer runs on.
void TForm2::FormActivate()
{
    SecondsLeft = static_cast<double>(Form3->GameSeconds);
    N2->setText(RemainingTimeCaption());
}

// Every second, shown or hidden: one second less. Between games the hidden
// count goes below zero until the next game's opening sets it again.
void TForm2::Timer2Timer()
{
    SecondsLeft -= 1;
    N2->setText(RemainingTimeCaption());
}

// The last steps of either end of a game: the game timer off, every button's
// caption empty, and the start window's group box announcing the next game.
void TForm2::ClearBoard()
{
    Timer1->setEnabled(false);
    for (TButton *button : m_buttons)
        button->setText(QString());
    Form1->GroupBox1->setTitle(NewGameText);
}

// The game time has run out: report the game in the start window and go back
// there. Switching the game timer off makes this the only timed end of the game.
void TForm2::Timer1Timer()
{
    Form1->Label1->setCaption(HitsText + support::decimalText(Hits));
    if (Hits != 0) {
        const qint32 misses = Clicks - Hits;
        Form1->Label5->setCaption(MissesText + support::decimalText(misses));
        // Seconds per hit: the chosen length over the hits; nothing is measured.
        const qint32 hitsMs = Hits * 1000;
        const double average = static_cast<double>(
            static_cast<long double>(Form1->GameTimeMs) / static_cast<long double>(hitsMs));
        Form1->Label2->setCaption(AverageText + support::fixed3Text(average) + SecondsUnit);
        const long double length = static_cast<long double>(Form1->GameTimeMs) / 1000.0f;
        Form1->Label6->setCaption(LengthText + support::generalText(length) + SecondsUnit);
    } else {
        // Without a hit there is no average, and misses are not reported.
        Form1->Label5->setCaption(QString());
        Form1->Label2->setCaption(NoDataText);
        Form1->Label6->setCaption(QString());
    }
    Form1->show();
    hide();
    ClearBoard();
}

// The player stopped the game, by the picture or by closing the board: report
// the hits so far and go back to the start window. Switching the game timer
// off keeps a timed end from following.
void TForm2::AbortGame()
{
    Form1->show();
    hide();
    Form1->Label1->setCaption(HitsText + support::decimalText(Hits));
    Form1->Label5->setCaption(AbortedText);
    Form1->Label2->setCaption(QString());
    Form1->Label6->setCaption(QString());
    ClearBoard();
}

void TForm2::Image1Click()
{
    AbortGame();
}

// Closing the board aborts the game; the close goes ahead with the default
// action for a window other than the main one, which hides the board. Only a
// running game (the board shown, the game timer on) is aborted: a close that
// arrives after the game has ended, however late, changes no report.
void TForm2::FormClose(TCloseAction &Action)
{
    (void)Action;
    if (GameRunning())
        AbortGame();
}

bool TForm2::GameRunning() const
{
    return isVisible() && Timer1->Enabled();
}
