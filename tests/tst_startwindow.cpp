// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The start window: its layout, the two game-length spinners and what Start
// and the About menu item do to the window set.

#include "testing.h"
#include "waits.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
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
    void heldArrowStopsWithItsWindow_data();
    void heldArrowStopsWithItsWindow();
    void longPasteKeepsWhatItMeans_data();
    void longPasteKeepsWhatItMeans();
    void menuBarsInTheWindowFont_data();
    void menuBarsInTheWindowFont();
};

// The game's four windows come first, in their order, and every window is
// created hidden; that each definition has its window is tst_definitions'.
void TestStartWindow::windowsCreatedHiddenInOrder()
{
    const QList<TForm *> game{Form1, Form2, Form3, Form4};
    QCOMPARE(Application->forms().mid(0, game.size()), game);
    QCOMPARE(TForm::mainForm(), Form1);
    for (TForm *form : Application->forms())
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
    QTest::addColumn<QRect>("rect");  // of a label only the place counts: it sizes itself to its text
    QTest::addColumn<QString>("text");

    // The texts at start; the places and sizes come from the window's definition.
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
    // The shadow line lies on row (the caption font's text height) div 2 - 1,
    // which is 5 for the 11-pixel font (text height 12 here, 13 in the
    // classic one); the light line below it, and nothing of the frame above
    // or below them.
    QCOMPARE(top, box->fontMetrics().height() / 2 - 1);
    QCOMPARE(top, 5);
    QCOMPARE(image.pixel(150, 4), lime);
    QCOMPARE(image.pixel(150, 7), lime);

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
    // The caption's ground covers its text only: the line runs up to it on
    // the left and on from its end on the right.
    QCOMPARE(image.pixel(TGroupBox::CaptionLeft - 1, top), grey);
    QCOMPARE(image.pixel(TGroupBox::CaptionLeft + captionWidth, top), grey);
    QCOMPARE(image.pixel(TGroupBox::CaptionLeft + captionWidth + 1, top), grey);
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
    Form3->setWidth(figures::CountdownWidthAfterGame);  // as the last countdown leaves it
    WindowSteps steps{Form1, Form3};
    Form1->BitBtn1Click();
    QCOMPARE(steps.steps, QStringList({"show Form3", "hide Form1"}));
    QCOMPARE(Form3->Width(), figures::CountdownWidthAtStart);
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
    QVERIFY(settleEventLoop());
    QCOMPARE(quit.count(), 0);
    QVERIFY(Form1->isVisible());
}

void TestStartWindow::heldArrowStopsWithItsWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Start pressed from the keyboard") << u"Start"_s;
    QTest::newRow("About opened") << u"About"_s;
}

// An arrow held down while the window goes (Start pressed with the space bar)
// or takes no input (the About window opened) steps no more: the spinner
// lets go of it, although the mouse button is never released.
void TestStartWindow::heldArrowStopsWithItsWindow()
{
    QFETCH(QString, how);
    backToIdle();
    Form1->Up2->setPosition(10);
    QToolButton *up = arrowOf(Form1->Up2, u"Больше"_s);
    QVERIFY(up);
    QTimer *repeat = Form1->Up2->findChild<QTimer *>();
    QVERIFY(repeat);
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(Form1->Edit2->text(), u"11"_s);
    QVERIFY(repeat->isActive());

    if (how == u"Start") {
        Form1->BitBtn1->setFocus();
        QTest::keyClick(Form1->BitBtn1, Qt::Key_Space);
        QVERIFY(!Form1->isVisible());
    } else {
        Form1->N1->trigger();
        QVERIFY(!Form1->isEnabled());
    }
    QVERIFY(!repeat->isActive());
    QVERIFY(!up->isDown());
    // A tick that was already due changes nothing either.
    QVERIFY(QMetaObject::invokeMethod(repeat, "timeout"));
    QCOMPARE(Form1->Up2->Position(), 11);
    QCOMPARE(Form1->Edit2->text(), u"11"_s);
}

void TestStartWindow::longPasteKeepsWhatItMeans_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("seconds");  // read at the "GO! " tick
    const QString sevens(TUpDown::LongestText - 1, u'7');
    QTest::newRow("a megabyte of digits") << QString(1000000, u'7') << sevens + QChar(0x2026) << 12;
    QTest::newRow("spaces, then 30") << QString(1000000, u' ') + u"30"_s << u"30"_s << 30;
    QTest::newRow("zeros, then 45") << QString(1000000, u'0') + u"45"_s << u"45"_s << 45;
    QTest::newRow("zeros, then 75") << QString(1000000, u'0') + u"75"_s << u"75"_s << 12;
    QTest::newRow("30, then letters") << u"30"_s + QString(1000000, u'x')
                                      << u"30"_s + QString(TUpDown::LongestText - 3, u'x') + QChar(0x2026)
                                      << 12;
    QTest::newRow("as long as may be") << QString(TUpDown::LongestText, u'8')
                                       << QString(TUpDown::LongestText, u'8') << 12;
}

// A paste of any size into the seconds edit leaves a short text there: the
// number it makes plainly, or else its start marked as cut, so that the edit
// lays out a few letters at each blink of its cursor. The game length is
// what the whole text gives: a whole number from 1 to 59, or else the last
// position (12 here).
void TestStartWindow::longPasteKeepsWhatItMeans()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, seconds);
    backToIdle();
    Form1->Up2->setPosition(12);
    Form1->Edit2->setFocus();
    Form1->Edit2->selectAll();
    Form1->Edit2->insert(pasted);  // what a paste does
    QCOMPARE(Form1->Edit2->text(), shown);
    QCOMPARE(Form1->Up2->Position(), seconds);
}

void TestStartWindow::menuBarsInTheWindowFont_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("start window") << u"Form1"_s;
    QTest::newRow("board") << u"Form2"_s;
}

// The menu bar's item is drawn in the window's font family at 11 pixels: its
// letters cover as many columns as the same text drawn in the window's font
// (Qt's default menu font is larger and of another family).
// The bar keeps the height it has in the system's menu font.
void TestStartWindow::menuBarsInTheWindowFont()
{
    QFETCH(QString, window);
    TForm *form = formNamed(window);
    QVERIFY(form);
    auto *bar = qobject_cast<QMenuBar *>(form->menuWidget());
    QVERIFY(bar);
    QAction *item = bar->actions().value(0);
    QVERIFY(item);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    const QFont windowFont = form->centralWidget()->font();
    QCOMPARE(bar->font().family(), windowFont.family());
    QCOMPARE(bar->font().pixelSize(), 11);

    // The columns of dark pixels of a picture.
    auto inkWidth = [](const QImage &image, const QRect &area) {
        int first = -1, last = -1;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (qGray(image.pixel(x, y)) < 100) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        return first < 0 ? 0 : last - first + 1;
    };
    const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int barInk = inkWidth(shown, bar->actionGeometry(item));

    QFont expected(windowFont.family());
    expected.setPixelSize(11);
    QImage reference(300, 30, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setFont(expected);
        painter.setPen(Qt::black);
        painter.drawText(QRect(5, 0, 290, 30), Qt::AlignLeft | Qt::AlignVCenter, item->text());
    }
    const int referenceInk = inkWidth(reference, reference.rect());
    QVERIFY(referenceInk > 0);
    // Within a pixel in 25: the bar places its letters a little differently.
    QVERIFY2(qAbs(barInk - referenceInk) <= qMax(1, referenceInk / 25),
             qPrintable(u"menu item %1 px wide, in the window's font %2 px"_s.arg(barInk).arg(referenceInk)));

    QMainWindow plain;
    auto *plainBar = new QMenuBar;
    plainBar->setNativeMenuBar(false);
    plainBar->addAction(item->text());
    plain.setMenuBar(plainBar);
    QCOMPARE(bar->height(), plainBar->sizeHint().height());
}

ZUMBALO_TEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
