// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/modaldialog.h"

#include "toolkit/windowsystem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibrary>
#include <QtGui/QWindow>

namespace toolkit {

namespace {

using Entry = void (*)(QWindow *);

struct WaylandModule {
    Entry mark = nullptr;
    Entry hidden = nullptr;
};

// The Wayland side lives in a module of its own (toolkit/wayland/), which
// links Qt's Wayland client library: loaded with the program, that library
// would cost every start on X its time and memory. The module is loaded
// from beside the program, where the build and the installation both put
// it, on the first use on native Wayland, and stays loaded.
const WaylandModule &waylandModule()
{
    static const WaylandModule module = [] {
        WaylandModule found;
        if (!onWayland())
            return found;
        QLibrary library(QCoreApplication::applicationDirPath()
                         + QLatin1String("/" ZUMBALO_WAYLAND_MODULE));
        if (!library.load()) {
            qWarning("Modal windows are placed as any other: %s", qPrintable(library.errorString()));
            return found;
        }
        found.mark = reinterpret_cast<Entry>(library.resolve("zumbalo_mark_modal_dialog"));
        found.hidden = reinterpret_cast<Entry>(library.resolve("zumbalo_modal_dialog_hidden"));
        if (!found.mark || !found.hidden)
            found = {};
        return found;
    }();
    return module;
}

// A window modal to its transient parent: the only kind marked, and so the
// only kind whose hiding lets a mark go (other windows load no module).
bool markedAsDialog(const QWindow *window)
{
    return window && window->modality() != Qt::NonModal && window->transientParent();
}

} // namespace

void markModalDialog(QWindow *window)
{
    if (!markedAsDialog(window))
        return;
    if (const Entry mark = waylandModule().mark)
        mark(window);
}

void modalDialogHidden(QWindow *window)
{
    if (!markedAsDialog(window))
        return;
    if (const Entry hidden = waylandModule().hidden)
        hidden(window);
}

} // namespace toolkit
