#pragma once

#include "toolkit/controls.h"
#include "ui_TForm4.h"

// The About window.
class TForm4 : public TForm, public Ui::TForm4 {
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);
};

extern TForm4 *Form4;
