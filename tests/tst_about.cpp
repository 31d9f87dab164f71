// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The About window: its text, the two ways back to the start window, where it
// comes back, and the start window taking no input while it is open.

#include "testing.h"
#include "waits.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

#include <QMessageBox>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Opens the About window the way the player does, from the start window's
// menu, and waits until the window system has made it the active window.
void openAbout()
{
    Form1->N1->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form4));
}

// An error escaping a handler shows up in a message box and waits there for
// the player. Armed before a step, this closes such a box as soon as it
// comes up, and keeps its text for the test to fail with.
std::shared_ptr<QString> catchErrorBox()
{
    auto error = std::make_shared<QString>();
    QTimer::singleShot(0, [error] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *error = box->text();
            box->reject();
        }
    });
    return error;
}

// Leaves the About window by one of the player's ways, and waits until the
// window system has made the start window the active one again; the test
// fails with the text of any error box on the way.
void closeAboutBy(const QString &way)
{
    const auto error = catchErrorBox();
    if (way == u"OK") {
        QTest::mouseClick(Form4->BitBtn1, Qt::LeftButton);
    } else if (way == u"close box") {
        // As the window manager passes on a click on the close box: the
        // window is hidden, and keeps its native window.
        const WId native = Form4->internalWinId();
        requestClose(Form4);
        QVERIFY(!Form4->isVisible());
        QCOMPARE(Form4->internalWinId(), native);
    } else if (way == u"Enter") {
        // Enter on the OK button, the window's default button. (In the memo,
        // which has the focus at opening, Enter stays in the memo.)
        Form4->BitBtn1->setFocus();
        QTest::keyClick(Form4->BitBtn1, Qt::Key_Return);
    } else {
        QFAIL(qPrintable("unknown way out: " + way));
    }
    QVERIFY2(error->isEmpty(), qPrintable(*error));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

const QStringList description{
    u"Это прикольная игра \"Zumbalo\" сделана в виде игры, "_s,
    u"но на самом деле может использоваться в качестве "_s,
    u"тренажера МЫШИ. Да, да попробуйте сделать свой "_s,
    u"результат меньше 0,6 сек. и Вы в этом убедитесь. "_s,
    u"Как в нее играть, я думаю Вы уже  догадались, поэто-"_s,
    u"му этим грузить Вас не буду. А так все остальное хо-"_s,
    u"рошо (Я бы даже сказал I am fine!!!), и все-такое, хе-хе."_s,
    u"С вопросами и замечаниями пишите мне на "_s,
    u"zumbalo@example.org или заходите на мою страничку "_s,
    u"http://www.example.com/zumbalo ."_s,
    u"Привет, привет!!!!!"_s,
};

// Everything the About window shows as text.
QStringList shownText()
{
    return Form4->Memo1->Lines()
           + QStringList{Form4->Label1->Caption(), Form4->Label2->Caption(),
                         Form4->Label3->Caption(), Form4->BitBtn1->text()};
}

} // namespace

class TestAbout : public WindowSetTest {
    Q_OBJECT

private slots:
    void firstOpeningCentredOverStartWindow();
    void memoHoldsTheDescription();
    void focusAtOpeningAndTabOrder();
    void closingLeadsBackToStartWindow_data();
    void closingLeadsBackToStartWindow();
    void reopensWhereItLastStood_data();
    void reopensWhereItLastStood();
    void startWindowIgnoresInputMeanwhile();
    void resizingMovesNoControl_data();
    void resizingMovesNoControl();
    void focusComesBack_data();
    void focusComesBack();
    void disabledStartWindowKeepsItsLook();
    void roundsLeaveThePalettesAlone();
    void closeRequestToHiddenAboutDuringAGame();

private:
    // Each test starts in the idle phase.
    void prepare() override { backToIdle(); }
};

void TestAbout::firstOpeningCentredOverStartWindow()
{
    // An About window that has never been shown (the window set is new).
    openAbout();
    QVERIFY(Form4->isVisible());
    const QPoint aboutCentre = Form4->frameGeometry().center();
    const QPoint startCentre = Form1->frameGeometry().center();
    QVERIFY2((aboutCentre - startCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("About centre %1,%2, start window centre %3,%4")
                            .arg(aboutCentre.x()).arg(aboutCentre.y())
                            .arg(startCentre.x()).arg(startCentre.y())));
}

void TestAbout::memoHoldsTheDescription()
{
    openAbout();
    QCOMPARE(Form4->Memo1->Lines(), description);

    // Read-only: typing over a selection or deleting changes nothing.
    QPlainTextEdit *text = Form4->Memo1->editor();
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, u"abc"_s);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(Form4->Memo1->Lines(), description);
}

// The memo's text box has the focus when the window opens; Tab goes to OK
// and from OK back to the memo, as the definition's tab order says.
void TestAbout::focusAtOpeningAndTabOrder()
{
    openAbout();
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    QWidget *memo = Form4->Memo1->editor();
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form4->BitBtn1));
    QTest::keyClick(Form4->BitBtn1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form4->BitBtn1));
}

void TestAbout::closingLeadsBackToStartWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << u"OK"_s;
    QTest::newRow("close box") << u"close box"_s;
    QTest::newRow("Enter") << u"Enter"_s;
}

void TestAbout::closingLeadsBackToStartWindow()
{
    QFETCH(QString, way);
    openAbout();
    QVERIFY(Form4->isVisible());
    QVERIFY(!Form1->isEnabled());
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form4));

    WindowSteps steps{Form1, Form4};
    closeAboutBy(way);
    if (QTest::currentTestFailed())
        return;

    // The start window is enabled before the About window goes (the focus
    // follows last, and fails on a disabled window).
    QCOMPARE(steps.steps, QStringList({"enable Form1", "hide Form4"}));
    QVERIFY(!Form4->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->isEnabled());
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

void TestAbout::reopensWhereItLastStood_data()
{
    closingLeadsBackToStartWindow_data();
}

void TestAbout::reopensWhereItLastStood()
{
    QFETCH(QString, way);
    openAbout();
    const QStringList firstText = shownText();
    const QPoint moved = Form4->pos() + QPoint(37, -23);
    Form4->move(moved);
    // The window system's answer: the window stands where it was moved.
    EventCounter moves(Form4->windowHandle(), QEvent::Move);
    QTRY_VERIFY(moves.count > 0);
    QCOMPARE(Form4->pos(), moved);

    closeAboutBy(way);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!Form4->isVisible());
    openAbout();
    QVERIFY(Form4->isVisible());
    QCOMPARE(Form4->pos(), moved);
    QCOMPARE(shownText(), firstText);
}

void TestAbout::startWindowIgnoresInputMeanwhile()
{
    openAbout();
    QVERIFY(!Form1->isEnabled());

    // Start: no countdown, once all the click could have set off has run.
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QVERIFY(settleEventLoop());
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form3->Timer1->Enabled());
    QVERIFY(Form1->isVisible());

    // Exit would end this very process, so its handler is unhooked for the
    // click (the next test function gets a window set built afresh); what
    // counts is that the button does not click at all.
    QVERIFY(!Form1->Button1->isEnabled());
    QVERIFY(QObject::disconnect(Form1->Button1, &QPushButton::clicked, nullptr, nullptr));
    QSignalSpy exitClicks(Form1->Button1, &QPushButton::clicked);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(exitClicks.count(), 0);

    // The menu item "Об игре".
    QSignalSpy menuClicks(Form1->N1, &QAction::triggered);
    const QPoint item = Form1->MainMenu1->actionGeometry(Form1->N1).center();
    QTest::mouseClick(Form1->MainMenu1, Qt::LeftButton, {}, item);
    QVERIFY(settleEventLoop());
    QCOMPARE(menuClicks.count(), 0);

    // The close box: the start window stays, and the program keeps running.
    QSignalSpy quit(Application, &QCoreApplication::aboutToQuit);
    QVERIFY(!Form1->close());
    QVERIFY(settleEventLoop());
    QVERIFY(Form1->isVisible());
    QCOMPARE(quit.count(), 0);

    // Nothing of that touched the About window.
    QVERIFY(Form4->isVisible());
    QVERIFY(!Form1->isEnabled());
}

void TestAbout::resizingMovesNoControl_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(640, 520);
    QTest::newRow("smaller") << QSize(180, 120);
}

void TestAbout::resizingMovesNoControl()
{
    QFETCH(QSize, size);
    openAbout();
    const QList<QPair<QWidget *, QPoint>> controls{
        {Form4->Memo1, {15, 8}},    {Form4->Label1, {54, 187}},  {Form4->Label2, {107, 207}},
        {Form4->Label3, {158, 229}}, {Form4->BitBtn1, {144, 256}},
    };
    QList<QRect> before;
    for (const auto &[control, place] : controls) {
        QCOMPARE(control->pos(), place);
        before << control->geometry();
    }

    Form4->resize(size);
    // The window system's answer: the window has the size asked for.
    EventCounter resizes(Form4->windowHandle(), QEvent::Resize);
    QTRY_VERIFY(resizes.count > 0);
    QCOMPARE(Form4->size(), size);
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i].first->geometry(), before[i]);
}

void TestAbout::focusComesBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("way");
    for (const char *control : {"Edit2", "BitBtn1", "Button1"}) {
        for (const char *way : {"OK", "close box"})
            QTest::addRow("%s, %s", control, way) << QString::fromLatin1(control)
                                                 << QString::fromLatin1(way);
        QTest::addRow("%s, hidden and shown", control) << QString::fromLatin1(control)
                                                       << u"hide"_s;
    }
}

// After the About window, and after being hidden and shown again, the start
// window gives the keyboard focus back to the control that last had it, not
// to the first one in tab order.
void TestAbout::focusComesBack()
{
    QFETCH(QString, control);
    QFETCH(QString, way);
    auto *focused = Form1->findChild<QWidget *>(control);
    QVERIFY(focused);
    Form1->focusWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    focused->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);

    if (way == u"hide") {
        // Away to the countdown window and back, as a game goes.
        Form3->show();
        Form1->hide();
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        Form1->show();
        Form3->hide();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    } else {
        openAbout();
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form4));
        closeAboutBy(way);
    }
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    QCOMPARE(Form1->focusWidget(), focused);
    QCOMPARE(QApplication::focusWidget(), focused);
}

// Disabled under the About window, the start window takes no input but is
// drawn exactly as it is while the About window is in front of it and it is
// still enabled: no control greyed, the menu bar neither.
void TestAbout::disabledStartWindowKeepsItsLook()
{
    // The focus on a button, not in an edit: the start window counts as
    // active while its About window is (it is the About window's transient
    // parent), so an edit holding the focus would show its text cursor until
    // the window is disabled, as a focused edit of a window behind its dialog
    // does not on the platform being modelled.
    Form1->focusWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->BitBtn1->setFocus();
    Form4->show();
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    const QList<QWidget *> parts{Form1->centralWidget(), Form1->MainMenu1};
    QList<QImage> enabled;
    for (QWidget *part : parts)
        enabled << part->grab().toImage();

    Form1->setEnabled(false);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QImage disabled = parts[i]->grab().toImage();
        QRect differing;
        for (int y = 0; y < disabled.height(); ++y) {
            for (int x = 0; x < disabled.width(); ++x) {
                if (enabled[i].pixel(x, y) != disabled.pixel(x, y))
                    differing |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(differing.isEmpty(),
                 qPrintable(QStringLiteral("%1: pixels differ in %2,%3 %4x%5")
                                .arg(parts[i]->objectName()).arg(differing.x())
                                .arg(differing.y()).arg(differing.width())
                                .arg(differing.height())));
    }
    // Enabled again, it is drawn as before.
    Form1->setEnabled(true);
    QCOMPARE(parts[0]->grab().toImage(), enabled[0]);
}

// Opening and closing the About window again and again gives the start
// window's controls no new palettes after the first time: the style caches
// what it draws by palette, and a new palette at every round filled that
// cache with every opening (the memory grew by some 70 KB a round).
void TestAbout::roundsLeaveThePalettesAlone()
{
    const QList<QWidget *> controls{Form1->BitBtn1, Form1->Button1, Form1->Edit2, Form1->GroupBox1,
                                    Form1->MainMenu1, Form1->Label1};
    openAbout();
    closeAboutBy(u"OK"_s);
    QList<qint64> first;
    for (QWidget *control : controls)
        first << control->palette().cacheKey();
    for (int round = 0; round < 3; ++round) {
        openAbout();
        closeAboutBy(round % 2 ? u"close box"_s : u"OK"_s);
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        QVERIFY2(controls[i]->palette().cacheKey() == first[i], qPrintable(controls[i]->objectName()));
}

// The About window is hidden during a game. A close request that still
// reaches it (sent by any client, or handed on late by the window manager)
// does nothing: no message box about focusing a hidden start window, and the
// game goes on.
void TestAbout::closeRequestToHiddenAboutDuringAGame()
{
    openAbout();
    closeAboutBy(u"OK"_s);
    openBoard(0, 10);
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isVisible());

    const auto error = catchErrorBox();
    requestClose(Form4);
    QVERIFY2(error->isEmpty(), qPrintable(*error));
    QVERIFY(Form2->isVisible());
    QVERIFY(Form2->Timer1->Enabled());
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Form4->isVisible());
}

ZUMBALO_TEST_MAIN(TestAbout)
#include "tst_about.moc"
