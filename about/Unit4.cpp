// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "about/Unit4.h"

#include "shell/Unit1.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    loaded();
}

// OK.
void TForm4::BitBtn1Click()
{
    backToStartWindow();
}

// The close box, the system menu or the system's close command. The action
// stays as TForm set it, caHide: the window is hidden, which it already is.
void TForm4::FormClose(TCloseAction &Action)
{
    backToStartWindow();
    (void)Action;
}

// The start window is enabled first: a disabled window cannot take the
// focus. Then the About window goes, and the start window gets the focus.
void TForm4::backToStartWindow()
{
    Form1->setEnabled(true);
    hide();
    Form1->focusWindow();
}
