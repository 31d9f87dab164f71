// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Every window builds from its definition without a single warning: a handler
// name that matches no slot, a failed connection or an unknown property would
// otherwise only show up as a line on the console.

#include "testing.h"
#include "waits.h"

#include "toolkit/controls.h"

#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

QStringList captured;
QtMessageHandler previousHandler = nullptr;

// Notices of the offscreen platform itself, which fakes what a real window
// system does, are not ours.
bool fromPlatformPlugin(const QString &message)
{
    return message.startsWith(u"This plugin does not support")
           || message.startsWith(u"QStandardPaths:");
}

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !fromPlatformPlugin(message))
        captured << message;
    previousHandler(type, context, message);
}

// A window whose definition names a property no control has.
class MisspeltForm : public TForm {
public:
    MisspeltForm()
    {
        auto *label = new TLabel(this);
        label->setObjectName("Label1");
        label->setProperty("Colour", "clRed");
        loaded();
    }
};

// A window with a handler named after its button, bound to an event of
// another control: the guard, which looks for it on the button, says so.
class MisboundForm : public TForm {
    Q_OBJECT

public:
    MisboundForm()
    {
        setObjectName("Misbound");
        auto *button = new QPushButton(this);
        button->setObjectName("Button1");
        auto *other = new QPushButton(this);
        other->setObjectName("Other");
        QObject::connect(other, SIGNAL(clicked()), this, SLOT(Button1Click()));
        loaded();
    }

public slots:
    void Button1Click() {}
};

} // namespace

class TestDefinitions : public WindowSetTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsBuildWithoutWarnings();
    void everyDefinitionHasItsWindow();
    void showingEveryWindowWarnsNothing();
    void titleBarAsDefined_data();
    void titleBarAsDefined();
    void menuBarLaidOutBeforeShowing_data();
    void menuBarLaidOutBeforeShowing();
    void catcherSeesMisspeltHandler();
    void catcherSeesUnknownProperty();
    void catcherSeesHandlerBoundElsewhere();
};

void TestDefinitions::initTestCase()
{
    // The test library put its own handler in place; watch in front of it.
    previousHandler = qInstallMessageHandler(capture);
}

void TestDefinitions::windowsBuildWithoutWarnings()
{
    QVERIFY2(captured.isEmpty(), qPrintable(captured.join(u'\n')));
    QCOMPARE(Application->forms().size(), definedWindows().size());
}

// The program creates one window for each definition in resources/, in the
// definitions' order: a definition left without its window, or a window
// created without a definition of its own (or before its turn), fails here.
void TestDefinitions::everyDefinitionHasItsWindow()
{
    QStringList created;
    for (const TForm *form : Application->forms())
        created << form->objectName();
    QCOMPARE(created, definedWindows());
}

void TestDefinitions::showingEveryWindowWarnsNothing()
{
    for (TForm *form : Application->forms()) {
        form->show();
        // On the screen, painted, and all the showing set off has run.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(settleEventLoop());
        form->hide();
    }
    QVERIFY2(captured.isEmpty(), qPrintable(captured.join(u'\n')));
}

// The typed window properties reach the window system: an empty set of
// border icons must leave a bare title bar, not the default buttons.
void TestDefinitions::titleBarAsDefined_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<TForm::TPosition>("position");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("fixedSize");
    QTest::newRow("start window") << "Form1" << TForm::poScreenCenter << true << true << false;
    QTest::newRow("board") << "Form2" << TForm::poScreenCenter << true << false << false;
    QTest::newRow("countdown") << "Form3" << TForm::poScreenCenter << false << false << true;
    QTest::newRow("about") << "Form4" << TForm::poMainFormCenter << true << false << false;
}

void TestDefinitions::titleBarAsDefined()
{
    QFETCH(QString, window);
    QFETCH(TForm::TPosition, position);
    QFETCH(bool, close);
    QFETCH(bool, minimize);
    QFETCH(bool, fixedSize);
    TForm *form = formNamed(window);
    QVERIFY(form);
    QCOMPARE(form->Position(), position);
    const Qt::WindowFlags flags = form->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), close);
    QCOMPARE(flags.testFlag(Qt::WindowSystemMenuHint), close);
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->BorderStyle() == TForm::bsSingle, fixedSize);
    QCOMPARE(form->minimumSize() == form->maximumSize(), fixedSize);
}

void TestDefinitions::menuBarLaidOutBeforeShowing_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("start window") << u"Form1"_s;
    QTest::newRow("board") << u"Form2"_s;
}

// A window that was never shown has its menu bar across its whole width, every
// item in it, none behind the overflow button: what a screen reader or a
// script reads of a hidden window is what the player will see.
void TestDefinitions::menuBarLaidOutBeforeShowing()
{
    QFETCH(QString, form);
    TForm *window = formNamed(form);
    QVERIFY(window && !window->isVisible());
    auto *bar = qobject_cast<QMenuBar *>(window->menuWidget());
    QVERIFY(bar);
    QCOMPARE(bar->width(), window->width());
    for (QAction *item : bar->actions()) {
        const QRect place = bar->actionGeometry(item);
        QVERIFY2(!place.isEmpty() && place.right() < bar->width(), qPrintable(item->text()));
    }
    for (QToolButton *overflow : bar->findChildren<QToolButton *>())
        QVERIFY(!overflow->isVisibleTo(bar));
}

void TestDefinitions::catcherSeesMisspeltHandler()
{
    TForm *form = Application->forms().first();
    auto *button = form->findChild<QPushButton *>();
    QVERIFY(button);
    captured.clear();
    QObject::connect(button, SIGNAL(clicked()), form, SLOT(NoSuchHandlerClick()));
    QVERIFY(!captured.isEmpty());
    QVERIFY2(captured.first().contains(u"No such slot"), qPrintable(captured.first()));
    captured.clear();
}

void TestDefinitions::catcherSeesUnknownProperty()
{
    captured.clear();
    MisspeltForm form;
    QCOMPARE(captured.size(), 1);
    QVERIFY(captured.first().contains(u"unknown property"));
    QVERIFY(captured.first().contains(u"Colour"));
    captured.clear();
}

void TestDefinitions::catcherSeesHandlerBoundElsewhere()
{
    captured.clear();
    MisboundForm form;
    QCOMPARE(captured.size(), 1);
    QVERIFY2(captured.first().contains(u"Button1Click() is bound to no event of Button1"),
             qPrintable(captured.first()));
    captured.clear();
}

// The catcher is in place before the application starts; the fixture builds
// the windows before each test function, under the catcher.
int main(int argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(capture);
    TApplication application(argc, argv);
    TestDefinitions test;
    requireWindowSetInit(test);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_definitions.moc"
