#include "about/Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    loaded();
}
