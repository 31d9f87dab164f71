#pragma once

#include "toolkit/controls.h"
#include "ui_TForm3.h"

// The countdown window between Start and the board.
class TForm3 : public TForm, public Ui::TForm3 {
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern TForm3 *Form3;
