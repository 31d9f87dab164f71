// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// What the tests' small X clients (x11_dock, x11_rootwatch, x11_silentwm)
// share: the connection to the X server of DISPLAY, its first screen, and
// atoms by name.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace xclient {

// The connection to the X server, or null after saying on standard error
// that the program named cannot reach it.
inline xcb_connection_t *connect(const char *program)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot connect to the X server\n", program);
        xcb_disconnect(connection);
        return nullptr;
    }
    return connection;
}

// The X server's first screen, the one DISPLAY names in the tests.
inline const xcb_screen_t *firstScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The atom of the name, made if it is new; XCB_ATOM_NONE where the X server
// does not answer.
inline xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace xclient
