// Every window builds from its definition without a single warning: a handler
// name that matches no slot, a failed connection or an unknown property would
// otherwise only show up as a line on the console.

#include "shell/windowset.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <QtTest>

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

} // namespace

class TestDefinitions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsBuildWithoutWarnings();
    void showingEveryWindowWarnsNothing();
    void catcherSeesMisspeltHandler();
    void catcherSeesUnknownProperty();
};

void TestDefinitions::initTestCase()
{
    // The test library put its own handler in place; watch in front of it.
    previousHandler = qInstallMessageHandler(capture);
}

void TestDefinitions::windowsBuildWithoutWarnings()
{
    QVERIFY2(captured.isEmpty(), qPrintable(captured.join(u'\n')));
    QCOMPARE(Application->forms().size(), 4);
}

void TestDefinitions::showingEveryWindowWarnsNothing()
{
    for (TForm *form : Application->forms()) {
        form->show();
        QCoreApplication::processEvents();
        form->hide();
    }
    QVERIFY2(captured.isEmpty(), qPrintable(captured.join(u'\n')));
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

int main(int argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(capture);
    TApplication application(argc, argv);
    createWindows(application);
    TestDefinitions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_definitions.moc"
