// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The start window as the program builds it, showing five given texts: the
// four lines of the results area, top to bottom, and the group box caption.
// The end-to-end test puts the report it expects here and compares this
// window's pixels with the real program's, so that the texts on the screen
// are checked letter for letter without reading them back from the program.
//
//   e2e_reference LABEL1 LABEL5 LABEL2 LABEL6 GROUPBOX
//
// The window stays until it is closed; the exit code is then 0.

#include "shell/Unit1.h"
#include "shell/windowset.h"
#include "toolkit/application.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 6) {
        std::fputs("usage: e2e_reference LABEL1 LABEL5 LABEL2 LABEL6 GROUPBOX\n", stderr);
        return 2;
    }
    // Taken before the application object sees the arguments, so that no text
    // is ever read as one of Qt's own options.
    QStringList texts;
    for (int i = 1; i < argc; ++i)
        texts << QString::fromUtf8(argv[i]);
    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    startUp(application);
    Form1->Label1->setCaption(texts[0]);
    Form1->Label5->setCaption(texts[1]);
    Form1->Label2->setCaption(texts[2]);
    Form1->Label6->setCaption(texts[3]);
    Form1->GroupBox1->setTitle(texts[4]);
    return application.Run();
}
