// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The Wayland side of toolkit/modaldialog.h: a module of its own, which the
// program loads only on native Wayland, so that Qt's Wayland client library
// is not loaded with it on X. Qt's Wayland platform plugin has loaded that
// library already wherever this module is loaded.

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/qpa/qplatformnativeinterface.h>
#include <QtWaylandClient/qwaylandclientextension.h>

#include "qwayland-gtk-shell.h"

namespace {

// The compositor's gtk_shell1, bound through Qt's own Wayland connection if
// the compositor offers it.
class GtkShell : public QWaylandClientExtensionTemplate<GtkShell>, public QtWayland::gtk_shell1
{
public:
    // The last version whose events the protocol file lists: 4, which has
    // gtk_surface1.release.
    static constexpr int kVersion = 4;

    GtkShell()
        : QWaylandClientExtensionTemplate<GtkShell>(kVersion)
    {
        // Bound now, not on a later pass of the event loop: the window
        // being shown is marked before it is painted.
        initialize();
    }
};

// The compositor's gtk_shell1, made at the first use (the module is loaded
// on native Wayland alone). It lives as long as the application.
GtkShell *gtkShell()
{
    static GtkShell *shell = [] {
        auto *made = new GtkShell;
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return shell;
}

// A window's mark at its showing now: a gtk_surface1 of its surface (the
// compositor allows one a surface), let go as the showing ends or the window
// goes.
class Mark : public QObject
{
public:
    Mark(QWindow *window, ::gtk_surface1 *surface)
        : QObject(window), m_window(window), m_surface(surface)
    {
    }
    ~Mark() override;

private:
    QWindow *m_window;
    ::gtk_surface1 *m_surface;
};

QHash<QWindow *, Mark *> &marks()
{
    static QHash<QWindow *, Mark *> marked;
    return marked;
}

Mark::~Mark()
{
    marks().remove(m_window);
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy *>(m_surface)) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
        gtk_surface1_release(m_surface);
    else
        gtk_surface1_destroy(m_surface);
}

} // namespace

// The module's entry points, looked up by name (toolkit/modaldialog.cpp),
// which calls them for a window modal to its transient parent alone.
extern "C" Q_DECL_EXPORT void zumbalo_mark_modal_dialog(QWindow *window)
{
    GtkShell *shell = gtkShell();
    if (!shell->isActive() || marks().contains(window))
        return;
    auto *surface = static_cast<::wl_surface *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    if (!surface)
        return;
    ::gtk_surface1 *mark = gtk_shell1_get_gtk_surface(shell->object(), surface);
    gtk_surface1_set_modal(mark);
    marks().insert(window, new Mark(window, mark));
}

extern "C" Q_DECL_EXPORT void zumbalo_modal_dialog_hidden(QWindow *window)
{
    delete marks().value(window);
}
