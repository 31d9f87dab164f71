// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// A desktop panel for the tests: a window of the dock type along the top or
// the bottom edge of the screen, across its whole width, that reserves its
// height with a strut, so that the window manager takes it out of the work
// area (_NET_WORKAREA) as it does a real panel's.
//
//     x11_dock top|bottom HEIGHT
//
// Prints "ready" once the window is mapped, and stays until it is killed or
// the X server goes.

#include "xclient.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using xclient::atom;

int main(int argc, char **argv)
{
    const std::string edge = argc == 3 ? argv[1] : "";
    const int height = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((edge != "top" && edge != "bottom") || height <= 0) {
        std::fprintf(stderr, "usage: %s top|bottom HEIGHT\n", argv[0]);
        return 2;
    }
    xcb_connection_t *c = xclient::connect("x11_dock");
    if (!c)
        return 1;
    const xcb_screen_t *screen = xclient::firstScreen(c);
    const bool top = edge == "top";
    const int y = top ? 0 : screen->height_in_pixels - height;
    const uint32_t width = screen->width_in_pixels;

    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);

    const char title[] = "panel";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &dock);
    // left, right, top, bottom; then the start and end of each edge's
    // reserved span: left y, right y, top x, bottom x.
    const uint32_t last = width - 1;
    const uint32_t strut[12] = {0, 0, top ? uint32_t(height) : 0, top ? 0 : uint32_t(height),
                                0, 0, 0, 0, 0, top ? last : 0, 0, top ? 0 : last};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // The older property, for a window manager that reads only that one.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                        32, 4, strut);
    xcb_map_window(c, window);
    // A round trip: the window is mapped, or handed to the window manager,
    // by the time the test reads "ready".
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);

    while (xcb_generic_event_t *event = xcb_wait_for_event(c))
        std::free(event);
    xcb_disconnect(c);
    return 0;
}
