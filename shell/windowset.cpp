// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "shell/windowset.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"
#include "support/formats.h"
#include "toolkit/application.h"
#include "toolkit/label.h"

void createWindows(TApplication &application)
{
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form4);
}

void startUp(TApplication &application, LabelFit fit)
{
    // Fills the separator cache up front; the watcher, a child of the application, refills it at
    // each later LocaleChange event.
    support::readDecimalSeparator();
    support::installDecimalSeparatorWatcher(&application);
    // Set before createWindows, since under AtOnce the labels measure while they are being made
    // and a later setting would miss them.
    TLabel::setFitWhenFirstShown(fit == LabelFit::WhenFirstShown);
    createWindows(application);
}
