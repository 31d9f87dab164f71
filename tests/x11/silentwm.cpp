// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A window manager that runs and never answers a frame request: it owns the
// WM_S0 selection, keeps a check window that names itself in
// _NET_SUPPORTING_WM_CHECK, lists _NET_REQUEST_FRAME_EXTENTS in
// _NET_SUPPORTED, and holds the root window's SubstructureRedirect. It maps
// every window it is asked to map, where the window asks, and moves and sizes
// windows as they ask, with no frame; it never sets _NET_FRAME_EXTENTS.
//
// It writes "ready" once it manages the screen, "unanswered 0x..." for each
// frame request it leaves unanswered, and "replaced" when another window
// manager takes the screen over (openbox --replace): it then leaves, and the
// X server takes back its windows, its selection and its redirect.

#include "xclient.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using xclient::atom;

// Applies a window's configure request as it stands: every value it names,
// in the order the request carries them.
void configureAsAsked(xcb_connection_t *connection, const xcb_configure_request_event_t &request)
{
    std::vector<uint32_t> values;
    const uint16_t mask = request.value_mask;
    if (mask & XCB_CONFIG_WINDOW_X)
        values.push_back(uint32_t(request.x));
    if (mask & XCB_CONFIG_WINDOW_Y)
        values.push_back(uint32_t(request.y));
    if (mask & XCB_CONFIG_WINDOW_WIDTH)
        values.push_back(request.width);
    if (mask & XCB_CONFIG_WINDOW_HEIGHT)
        values.push_back(request.height);
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
        values.push_back(request.border_width);
    if (mask & XCB_CONFIG_WINDOW_SIBLING)
        values.push_back(request.sibling);
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
        values.push_back(request.stack_mode);
    xcb_configure_window(connection, request.window, mask, values.data());
}

void say(const char *what, xcb_window_t window = XCB_WINDOW_NONE)
{
    if (window == XCB_WINDOW_NONE)
        std::printf("%s\n", what);
    else
        std::printf("%s 0x%x\n", what, window);
    std::fflush(stdout);
}

} // namespace

int main()
{
    xcb_connection_t *connection = xclient::connect("silentwm");
    if (!connection)
        return 1;
    const xcb_window_t root = xclient::firstScreen(connection)->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "silentwm: another window manager runs\n");
        return 1;
    }

    // The check window, which also owns the selection.
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t wmS0 = atom(connection, "WM_S0");
    xcb_set_selection_owner(connection, check, wmS0, XCB_CURRENT_TIME);

    const xcb_atom_t checkAtom = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const char name[] = "silentwm";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, check, atom(connection, "_NET_WM_NAME"),
                        atom(connection, "UTF8_STRING"), 8, uint32_t(std::strlen(name)), name);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, check, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
    const xcb_atom_t supported[] = {atom(connection, "_NET_SUPPORTED"), checkAtom, request};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, supported[0], XCB_ATOM_ATOM, 32, 3, supported);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);

    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, wmS0), nullptr), &std::free);
    if (!owner || owner->owner != check) {
        std::fprintf(stderr, "silentwm: cannot own WM_S0\n");
        return 1;
    }
    say("ready");

    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            xcb_map_window(connection, reinterpret_cast<xcb_map_request_event_t *>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            configureAsAsked(connection, *reinterpret_cast<xcb_configure_request_event_t *>(event));
            break;
        case XCB_CIRCULATE_REQUEST: {
            // The window goes to the top or the bottom of the stack, as asked.
            const auto *circulate = reinterpret_cast<xcb_circulate_request_event_t *>(event);
            const uint32_t stack = circulate->place == XCB_PLACE_ON_TOP ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
            xcb_configure_window(connection, circulate->window, XCB_CONFIG_WINDOW_STACK_MODE, &stack);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == request)
                say("unanswered", message->window);
            break;
        }
        case XCB_SELECTION_CLEAR:
            if (reinterpret_cast<xcb_selection_clear_event_t *>(event)->selection == wmS0) {
                say("replaced");
                std::free(event);
                xcb_disconnect(connection);
                return 0;
            }
            break;
        default:
            break;
        }
        std::free(event);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return 0;
}
