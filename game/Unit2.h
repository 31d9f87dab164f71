#pragma once

#include "toolkit/controls.h"
#include "ui_TForm2.h"

// The game board.
class TForm2 : public TForm, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
};

extern TForm2 *Form2;
