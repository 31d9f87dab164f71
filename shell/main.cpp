// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "shell/windowset.h"
#include "toolkit/application.h"
#include "toolkit/windowsystem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Without a display Qt gives up with a fatal message and an abort. Say in one
// line what was tried, why it failed and what helps, and leave with an error
// code instead.
QtMessageHandler qtHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldMessages;
QByteArray triedPlatform;

// The game places its windows by rule (centred on the screen, over the main
// window, back where they stood), which a program can do on an X display but
// not on a Wayland one, where the compositor places every window. So an X
// display is used wherever there is one (Xwayland in a Wayland session
// included), unless the player chose a platform with QT_QPA_PLATFORM. Where
// both are named, Qt tries the X display first and the Wayland display if the
// X display does not open (an X server that died while the compositor runs).
void choosePlatform()
{
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        triedPlatform = qgetenv("QT_QPA_PLATFORM");
    else if (x11 && wayland)
        triedPlatform = "xcb;wayland";
    else if (x11)
        triedPlatform = "xcb";
    else if (wayland)
        triedPlatform = "wayland";
    else
        return;
    qputenv("QT_QPA_PLATFORM", triedPlatform);
}

[[noreturn]] void noDisplay(const QString &reason)
{
    QString line = u"zumbalo: cannot open a display"_s;
    QString help;
    if (triedPlatform.isEmpty()) {
        help = u"start it from a desktop session, or give it one (for example: xvfb-run zumbalo)"_s;
    } else if (triedPlatform == "xcb;wayland") {
        line += u": tried the X display %1 and the Wayland display %2"_s.arg(qEnvironmentVariable("DISPLAY"),
                                                                           qEnvironmentVariable("WAYLAND_DISPLAY"));
        help = u"check that the X server or the compositor runs (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY)"_s;
    } else if (triedPlatform.startsWith("xcb")) {
        line += u": tried the X display %1"_s.arg(qEnvironmentVariable("DISPLAY"));
        help = u"check that its X server runs and lets this user in (DISPLAY, XAUTHORITY)"_s;
    } else if (triedPlatform.startsWith("wayland")) {
        line += u": tried the Wayland display %1"_s.arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        help = reason.contains(u"Could not find the Qt platform plugin"_s)
                   ? u"install the qt6-wayland package, or turn on Xwayland so that DISPLAY is set"_s
                   : u"check that the compositor runs (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)"_s;
    } else {
        line += u": tried the platform %1 (QT_QPA_PLATFORM)"_s.arg(QString::fromLocal8Bit(triedPlatform));
        help = u"unset QT_QPA_PLATFORM or name an installed platform"_s;
    }
    if (!reason.isEmpty())
        line += u" ("_s + reason + u")"_s;
    line += u"; "_s + help + u"\n"_s;
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::_Exit(1);
}

// While the application object connects to the display, Qt's own messages are
// held back: if the connection fails, what they say becomes the reason given
// in the one line, and nothing else is printed.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        QStringList reasons;
        for (const auto &held : std::as_const(heldMessages))
            reasons << held.second.simplified();
        if (reasons.isEmpty())
            reasons << message.section(u'\n', 0, 0).simplified();
        noDisplay(reasons.join(u"; "_s));
    }
    heldMessages.append({type, message});
}

} // namespace

int main(int argc, char *argv[])
{
    choosePlatform();
    if (triedPlatform.isEmpty())
        noDisplay(QString());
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

    // The windows are created hidden; only the start window is shown now, so
    // the others measure their labels, and load their fonts, when first shown.
    startUp(application, LabelFit::WhenFirstShown);
    const int code = application.Run();
    // Qt 6.4 can hang for good while it closes its Wayland connection: it
    // stops its two event threads one after the other, and a read handed to
    // the first just before it stopped stays pending, which the second then
    // waits for (about one exit in 30 on sway). The game keeps nothing to
    // save, so on Wayland it ends here, without taking Qt down first.
    if (toolkit::onWayland()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
