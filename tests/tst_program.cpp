// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// How the program ends, tried on real processes: this test starts itself
// again as a child that builds the real window set, runs the event loop, and
// does one thing to it.

#include "testing.h"

#include "about/Unit4.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "shell/Unit1.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>
#include <stdexcept>

namespace {

// The child's side: report every close handler call and the end of the loop
// on stdout, then act out the scenario once the loop runs.
int runChild(int argc, char *argv[], const QString &scenario)
{
    TApplication application(argc, argv);
    startUp(application);
    for (TForm *form : application.forms()) {
        QObject::connect(form, &TForm::closing, [form](TCloseAction &) {
            std::printf("close %s\n", qPrintable(form->objectName()));
            std::fflush(stdout);
        });
    }
    QTimer::singleShot(0, [scenario] {
        if (scenario == u"exit") {
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        } else if (scenario == u"broken") {
            // The box is answered as soon as it shows, its text told first.
            auto *answer = new QTimer(qApp);
            answer->setInterval(0);
            QObject::connect(answer, &QTimer::timeout, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    std::printf("box %s\n", qPrintable(box->text()));
                    std::fflush(stdout);
                    box->accept();
                    // Due at once after the box: never handled.
                    QTimer::singleShot(0, [] {
                        std::printf("went on\n");
                        std::fflush(stdout);
                    });
                }
            });
            answer->start();
            // An error thrown in work of the toolkit's own (this is no handler
            // of a window), past the handlers' guard: into Qt's event handling.
            QTimer::singleShot(0, [] { throw std::runtime_error("broken inside"); });
        } else if (scenario == u"close") {
            // Closing any other window leaves the program running ...
            for (TForm *form : {static_cast<TForm *>(Form2), static_cast<TForm *>(Form3),
                                static_cast<TForm *>(Form4)}) {
                form->show();
                form->close();
            }
            Form1->show();
            // Once the event loop has handled what the closes set off, had
            // one of them ended the loop, this would never run.
            QTimer::singleShot(0, [] {
                std::printf("still running\n");
                // ... closing the start window ends it.
                Form1->close();
            });
        }
    });
    const int code = application.Run();
    std::printf("loop ended\n");
    return code;
}

struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

Outcome run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
            int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.exitCode = process.exitCode();
    outcome.status = process.exitStatus();
    outcome.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void exitEndsAtOnce();
    void closingTheStartWindowEnds();
    void errorInOwnWorkEndsAfterTheBox();
    void noDisplay_data();
    void noDisplay();
    void noCommandLine_data();
    void noCommandLine();
};

void TestProgram::exitEndsAtOnce()
{
    const Outcome o = run(QCoreApplication::applicationFilePath(), {"--child", "exit"}, offscreen());
    QCOMPARE(o.status, QProcess::NormalExit);
    QCOMPARE(o.exitCode, 0);
    // No close handler ran, and the event loop never came back.
    QCOMPARE(o.out, QString());
}

// An error that reaches the event loop came from Qt's or the toolkit's own
// handling of an event, which may be left half done: it is shown, and once
// the box is answered the program ends at once, with an error code, running
// nothing more. (An error of a window's handler is shown and the loop goes
// on: tst_toolkit's errorInHandlerIsShownAndLoopGoesOn.)
void TestProgram::errorInOwnWorkEndsAfterTheBox()
{
    const Outcome o = run(QCoreApplication::applicationFilePath(), {"--child", "broken"}, offscreen());
    QCOMPARE(o.status, QProcess::NormalExit);
    QCOMPARE(o.exitCode, TApplication::kBrokenExitCode);
    QCOMPARE(o.out, QString("box broken inside\n"));
}

void TestProgram::closingTheStartWindowEnds()
{
    const Outcome o = run(QCoreApplication::applicationFilePath(), {"--child", "close"}, offscreen());
    QCOMPARE(o.status, QProcess::NormalExit);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QString("close Form2\nclose Form3\nclose Form4\nstill running\n"
                            "close Form1\nloop ended\n"));
}

void TestProgram::noDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QStringList>("says");  // what was tried, why, what helps
    QTest::newRow("no display at all")
        << QString() << QString() << QStringList{"start it from a desktop session"};
    QTest::newRow("DISPLAY that answers nobody")
        << QString(":87") << QString() << QStringList{"tried the X display :87", "could not connect", "XAUTHORITY"};
    QTest::newRow("Wayland display that is not there")
        << QString() << QString("wayland-none")
        << QStringList{"tried the Wayland display wayland-none", "(", "WAYLAND_DISPLAY"};
    QTest::newRow("neither the X display nor the Wayland display opens")
        << QString(":87") << QString("wayland-none")
        << QStringList{"tried the X display :87 and the Wayland display wayland-none", "could not connect",
                       "WAYLAND_DISPLAY"};
}

void TestProgram::noDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QStringList, says);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    if (!wayland.isEmpty())
        env.insert("WAYLAND_DISPLAY", wayland);
    env.insert("XDG_RUNTIME_DIR", QDir::tempPath());
    const Outcome o = run(ZUMBALO_BINARY, {}, env);
    QCOMPARE(o.status, QProcess::NormalExit);  // no abort, no core dump
    QCOMPARE(o.exitCode, 1);
    QVERIFY2(o.err.startsWith(u"zumbalo: cannot open a display"), qPrintable(o.err));
    QCOMPARE(o.err.count(u'\n'), 1);
    for (const QString &part : says)
        QVERIFY2(o.err.contains(part), qPrintable(o.err));
}

void TestProgram::noCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"};
    QTest::newRow("-platform=offscreen") << QStringList{"-platform=offscreen"};
    QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"};
}

// The program takes no command line, Qt's own options included: told on the
// command line to draw off screen, it still looks for the display it was
// given, finds none, and says so.
void TestProgram::noCommandLine()
{
    QFETCH(QStringList, arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.insert("DISPLAY", ":87");
    const Outcome o = run(ZUMBALO_BINARY, arguments, env, 5000);
    QCOMPARE(o.status, QProcess::NormalExit);
    QCOMPARE(o.exitCode, 1);
    QVERIFY2(o.err.startsWith(u"zumbalo: cannot open a display"), qPrintable(o.err));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QString::fromLatin1(argv[2]));
    QCoreApplication application(argc, argv);
    TestProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program.moc"
