// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The start window: its layout, the two game-length spinners and what Start
// and the About menu item do to the window set.

#include "testing.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

class TestStartWindow : public WindowSetTest {
    Q_OBJECT

private slots:
    void windowsCreatedHiddenInOrder();
    void firstShowing();
    void layout_data();
    void layout();
    void colours();
    void tabOrder();
    void secondsSpinnerWraps_data();
    void secondsSpinnerWraps();
    void minutesSpinnerStops_data();
    void minutesSpinnerStops();
    void arrowKeysStepTheSpinner();
    void arrowStepsWhenPressed_data();
    void arrowStepsWhenPressed();
    void groupBoxLook();
    void typedSecondsCount();
    void badSecondsText_data();
    void badSecondsText();
    void startSwitchesToCountdown();
    void aboutMenuOpensAboutWindow();
    void closingOtherWindowsKeepsRunning();
};

void TestStartWindow::windowsCreatedHiddenInOrder()
{
    const QList<TForm *> expected{Form1, Form2, Form3, Form4};
    QCOMPARE(Application->forms(), expected);
    QCOMPARE(TApplication::mainForm(), Form1);
    for (TForm *form : expected)
        QVERIFY2(!form->isVisible(), qPrintable(form->objectName()));
}

void TestStartWindow::firstShowing()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(Form1->windowTitle(), QString("Zumbalo"));
    const QRect outer = rectOf(definitionOf(u"Form1"_s)[u"outer"]);
    QCOMPARE(Form1->Width(), outer.width());
    QCOMPARE(Form1->Height(), outer.height());
    // Centred on the screen, frame included.
    const QRect screen = Form1->screen()->geometry();
    QCOMPARE(Form1->frameGeometry().center(), screen.center());
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->N1->text(), QString("Об игре"));
    QVERIFY(!Form1->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(Form1->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!Form1->windowIcon().isNull());
    QVERIFY(!Form1->BitBtn1->icon().isNull());
    for (TForm *form : {static_cast<TForm *>(Form2), static_cast<TForm *>(Form3),
                        static_cast<TForm *>(Form4)})
        QVERIFY2(!form->isVisible(), qPrintable(form->objectName()));
}

void TestStartWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");  // width 0: the control sizes itself to its text
    QTest::addColumn<QString>("text");

    // The texts at start; the places and sizes come from the definitions' data file.
    const std::pair<const char *, const char *> texts[] = {
        {"Label1", "При нажатии кнопки <Начать> запустится игра,"},
        {"Label5", "      в которой Вы будите как можно быстрее"},
        {"Label2", "            кликать кнопки (одну за другой)."},
        {"Label6", "    "},
        {"GroupBox1", "Игра продлится"},
        {"Label4", "мин."},
        {"Label3", "сек."},
        {"up1", ""},
        {"Edit1", "0"},
        {"Up2", ""},
        {"Edit2", "10"},
        {"BitBtn1", "Начать"},
        {"Button1", "Выйти"},
    };
    const QJsonObject controls = definitionOf(u"Form1"_s)[u"controls"].toObject();
    QCOMPARE(controls.size(), int(std::size(texts)));
    for (const auto &[name, text] : texts) {
        QVERIFY2(controls.contains(QLatin1String(name)), name);
        QTest::newRow(name) << QString::fromLatin1(name) << rectOf(controls[QLatin1String(name)])
                            << QString::fromUtf8(text);
    }
}

void TestStartWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, text);

    QWidget *control = Form1->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), rect.topLeft());
    if (auto *label = qobject_cast<TLabel *>(control)) {
        QCOMPARE(label->Caption(), text);
        // One line exactly as wide as its text, spaces included.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(text));
        QCOMPARE(label->height(), label->fontMetrics().height());
    } else {
        QCOMPARE(control->size(), rect.size());
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QCOMPARE(edit->text(), text);
        else if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), text);
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            QCOMPARE(box->title(), text);
    }
}

void TestStartWindow::colours()
{
    const QColor lime(0x00FF00), red(0xFF0000), aqua(0x00FFFF), yellow(0xFFFF00);
    QCOMPARE(Form1->centralWidget()->palette().color(QPalette::Window), lime);
    QVERIFY(Form1->centralWidget()->autoFillBackground());
    QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText), red);
    QCOMPARE(Form1->Label5->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(Form1->Edit1->palette().color(QPalette::Base), aqua);
    QCOMPARE(Form1->Edit2->palette().color(QPalette::Base), yellow);
    QCOMPARE(Form1->Label1->font().pixelSize(), 11);
    QCOMPARE(Form1->Button1->font().pixelSize(), 11);
    QVERIFY(Form1->Edit1->isReadOnly());
    QVERIFY(!Form1->Edit2->isReadOnly());
}

void TestStartWindow::tabOrder()
{
    backToIdle();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Edit1->setFocus();
    const QList<QWidget *> order{Form1->Edit2, Form1->BitBtn1, Form1->Button1, Form1->Edit1};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // An edit reached by Tab has its whole text selected, so typing replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Form1->Edit2->selectedText(), Form1->Edit2->text());
}

void TestStartWindow::secondsSpinnerWraps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("to");
    QTest::newRow("59 up wraps to 1") << 59 << +1 << 1;
    QTest::newRow("1 down wraps to 59") << 1 << -1 << 59;
    QTest::newRow("10 up") << 10 << +1 << 11;
    QTest::newRow("10 down") << 10 << -1 << 9;
}

void TestStartWindow::secondsSpinnerWraps()
{
    QFETCH(int, from);
    QFETCH(int, delta);
    QFETCH(int, to);
    Form1->Up2->setPosition(from);
    int changing = 0;
    const auto counter = connect(Form1->Up2, &TUpDown::changing, this, [&](bool &) { ++changing; });
    Form1->Up2->step(delta);
    disconnect(counter);
    QCOMPARE(changing, 1);  // the changing notification came before the step
    QCOMPARE(Form1->Up2->Position(), to);
    QCOMPARE(Form1->Edit2->text(), QString::number(to));  // the new value, never the old
}

void TestStartWindow::minutesSpinnerStops_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("to");
    QTest::newRow("95 up stays") << 95 << +1 << 95;
    QTest::newRow("0 down stays") << 0 << -1 << 0;
    QTest::newRow("0 up") << 0 << +1 << 1;
}

void TestStartWindow::minutesSpinnerStops()
{
    QFETCH(int, from);
    QFETCH(int, delta);
    QFETCH(int, to);
    Form1->up1->setPosition(from);
    Form1->up1->step(delta);
    QCOMPARE(Form1->up1->Position(), to);
    QCOMPARE(Form1->Edit1->text(), QString::number(to));
}

void TestStartWindow::arrowStepsWhenPressed_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("up") << u"Больше"_s << 10 << 11;
    QTest::newRow("down") << u"Меньше"_s << 10 << 9;
    QTest::newRow("up from 59 wraps") << u"Больше"_s << 59 << 1;
}

// A press of an arrow makes the step at once, after the changing
// notification; the release adds none. A second press soon after the first
// (a double click to the window system) is one more step.
void TestStartWindow::arrowStepsWhenPressed()
{
    QFETCH(QString, arrow);
    QFETCH(int, from);
    QFETCH(int, to);
    QToolButton *button = arrowOf(Form1->Up2, arrow);
    QVERIFY(button);
    Form1->Up2->setPosition(from);
    QStringList seen;
    const auto spy = connect(Form1->Up2, &TUpDown::changing, this,
                             [&](bool &) { seen << Form1->Edit2->text(); });
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(Form1->Edit2->text(), QString::number(to));
    QCOMPARE(seen, QStringList{QString::number(from)});
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(Form1->Edit2->text(), QString::number(to));
    QCOMPARE(seen.size(), 1);

    // Pressed again at once: the second press reaches the arrow as a double click.
    QTest::mouseDClick(button, Qt::LeftButton);
    QCOMPARE(seen.size(), 2);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(seen.size(), 2);
    disconnect(spy);
}

// The group box drawn the classic way: the caption stands on the frame's top
// line, the frame is an etched grey and white line, and the inside is the
// window's lime, pixel for pixel.
void TestStartWindow::groupBoxLook()
{
    TGroupBox *box = Form1->GroupBox1;
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(202, 105));
    const QRgb lime = qRgb(0, 255, 0), grey = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
    const int top = box->frameTop();
    QVERIFY(top > 0);

    // The etched frame on all four sides, below the caption's row.
    QCOMPARE(image.pixel(0, 80), grey);
    QCOMPARE(image.pixel(1, 80), white);
    QCOMPARE(image.pixel(200, 80), grey);
    QCOMPARE(image.pixel(201, 80), white);
    QCOMPARE(image.pixel(150, top), grey);
    QCOMPARE(image.pixel(150, top + 1), white);
    QCOMPARE(image.pixel(100, 103), grey);
    QCOMPARE(image.pixel(100, 104), white);

    // The inside, away from the six controls (rows 41 to 66), and the space
    // above the frame line right of the caption: the window's colour exactly.
    for (const QPoint p : {QPoint(2, top + 2), QPoint(100, 30), QPoint(190, 90), QPoint(5, 100),
                           QPoint(100, 80), QPoint(190, 1)}) {
        QVERIFY2(image.pixel(p) == lime,
                 qPrintable(QStringLiteral("%1,%2 is %3").arg(p.x()).arg(p.y())
                                .arg(image.pixel(p), 6, 16, QLatin1Char('0'))));
    }

    // The caption's letters reach above and below the frame line, and the line
    // does not run through them.
    int firstDark = -1, lastDark = -1;
    for (int y = 0; y < 25; ++y) {
        for (int x = TGroupBox::CaptionLeft; x < 120; ++x) {
            if (qGray(image.pixel(x, y)) < 60) {
                if (firstDark < 0)
                    firstDark = y;
                lastDark = y;
            }
        }
    }
    QVERIFY2(firstDark >= 0 && firstDark < top && lastDark > top,
             qPrintable(QStringLiteral("caption rows %1..%2, frame line %3")
                            .arg(firstDark).arg(lastDark).arg(top)));
    const int captionWidth = box->fontMetrics().horizontalAdvance(box->title());
    for (int x = TGroupBox::CaptionLeft; x < TGroupBox::CaptionLeft + captionWidth; ++x)
        QVERIFY2(image.pixel(x, top) != grey, qPrintable(QString::number(x)));
}

void TestStartWindow::arrowKeysStepTheSpinner()
{
    backToIdle();
    Form1->Up2->setPosition(10);
    Form1->Edit2->setFocus();
    QTest::keyClick(Form1->Edit2, Qt::Key_Up);
    QCOMPARE(Form1->Edit2->text(), QString("11"));
    QTest::keyClick(Form1->Edit2, Qt::Key_Down);
    QTest::keyClick(Form1->Edit2, Qt::Key_Down);
    QCOMPARE(Form1->Edit2->text(), QString("9"));
    // The read-only minutes edit steps its spinner too, but takes no typing.
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Up);
    QTest::keyClicks(Form1->Edit1, "7");
    QCOMPARE(Form1->Edit1->text(), QString("1"));
}

void TestStartWindow::typedSecondsCount()
{
    Form1->Up2->setPosition(10);
    Form1->Edit2->selectAll();
    QTest::keyClicks(Form1->Edit2, "30");
    QCOMPARE(Form1->Edit2->text(), QString("30"));
    QCOMPARE(Form1->Up2->Position(), 30);  // without touching the arrows
}

void TestStartWindow::badSecondsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");  // what a read of the spinner gives

    QTest::newRow("empty") << "" << 10;
    QTest::newRow("letters") << "abc" << 10;
    QTest::newRow("zero") << "0" << 10;
    QTest::newRow("sixty") << "60" << 10;
    QTest::newRow("negative") << "-5" << 10;
    QTest::newRow("leading space") << " 30" << 30;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("30 digits") << "123456789012345678901234567890" << 10;
    QTest::newRow("1 MB paste") << QString(1 << 20, u'7') << 10;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٣٠") << 10;
    QTest::newRow("fraction") << "30.5" << 10;
}

void TestStartWindow::badSecondsText()
{
    QFETCH(QString, typed);
    QFETCH(int, position);

    Form1->Up2->setPosition(10);
    Form1->Edit2->setText(typed);
    QCOMPARE(Form1->Up2->Position(), position);

    // The next step starts from that position and replaces the text with the new one.
    Form1->Up2->step(+1);
    QCOMPARE(Form1->Up2->Position(), position + 1);
    QCOMPARE(Form1->Edit2->text(), QString::number(position + 1));
}

void TestStartWindow::startSwitchesToCountdown()
{
    backToIdle();
    Form3->setWidth(363);  // as the last countdown leaves it
    WindowSteps steps{Form1, Form3};
    Form1->BitBtn1Click();
    QCOMPARE(steps.steps, QStringList({"show Form3", "hide Form1"}));
    QCOMPARE(Form3->Width(), 355);
    QVERIFY(Form3->Timer1->Enabled());
    QCOMPARE(Form3->Timer1->Interval(), 1056);
    QCOMPARE(Form1->GameTimeMs, 0);  // Start reads nothing; the countdown does
}

void TestStartWindow::aboutMenuOpensAboutWindow()
{
    backToIdle();
    WindowSteps steps{Form1, Form4};
    Form1->N1->trigger();
    QCOMPARE(steps.steps, QStringList({"show Form4", "disable Form1"}));
    QVERIFY(Form1->isVisible());
    // Disabled, the start window ignores its close box.
    Form1->close();
    QVERIFY(Form1->isVisible());
}

void TestStartWindow::closingOtherWindowsKeepsRunning()
{
    backToIdle();
    QSignalSpy quit(Application, &QCoreApplication::aboutToQuit);
    Form3->show();
    Form3->close();
    Form4->show();
    Form4->close();
    QCoreApplication::processEvents();
    QCOMPARE(quit.count(), 0);
    QVERIFY(Form1->isVisible());
}

ZUMBALO_TEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
