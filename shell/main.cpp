#include "shell/windowset.h"
#include "support/formats.h"
#include "toolkit/application.h"

#include <QList>
#include <QtGlobal>

#include <utility>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt gives up with a fatal message and an abort. Say in one
// line what is missing and leave with an error code instead.
const char kNoDisplay[] =
    "zumbalo: cannot open a display; start it from a desktop session, "
    "or give it one (for example: xvfb-run zumbalo)\n";

QtMessageHandler qtHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldMessages;

// While the application object connects to the display, Qt's own messages are
// held back: if the connection fails, the one line above is all the player sees.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    heldMessages.append({type, message});
}

bool displayExpected()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;  // offscreen, vnc, ...: the plugin brings its own screen
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayExpected()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // The program takes no command line: Qt is given the program's name only,
    // so none of its own options (-platform, -display, -style, -reverse, ...)
    // changes anything.
    static char fallbackName[] = "zumbalo";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    qtHandler = qInstallMessageHandler(startupMessages);
    TApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(qtHandler);
    for (const auto &[type, message] : std::as_const(heldMessages)) {
        if (qtHandler)
            qtHandler(type, QMessageLogContext(), message);
    }
    heldMessages.clear();

    support::readDecimalSeparator();
    support::installDecimalSeparatorWatcher(&application);
    createWindows(application);
    return application.Run();
}
