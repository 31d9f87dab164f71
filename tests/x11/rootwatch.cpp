// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Tells, one line each as the X server reports it, what happens to the root
// window's children: a window made, and mapped as a child of the root window
// or in a window manager's frame, its size, and its frame asked of the window
// manager (_NET_REQUEST_FRAME_EXTENTS, sent to the root window). Each line
// starts with the time it was seen, in milliseconds of the monotonic clock
// that Python's time.monotonic() reads too:
//
//   12345.6 create 0x400007
//   12345.7 size 0x400007 328 297
//   12345.8 named 0x400007 98210000 3120000
//   12350.1 frame-request 0x400007
//   12361.0 map 0x400007 99900000 3150000
//   12361.1 shown 0x400007
//
// "ready" comes first, once the root window's news are selected: nothing
// after it is missed. A window mapped into a window manager's frame is not
// mapped as a child of the root window ("map"); each window made as one is
// followed wherever it goes, though: its size as it is made ("size"), every
// change of its size, and every time it is mapped, in a frame or not
// ("shown").
//
// A window that names the process that made it (_NET_WM_PID) tells when it
// does so ("named", right after it is made), and its mapping as a child of
// the root window, with two figures: the time that process's main thread has
// run on a processor so far, and the time it has waited for one, in
// nanoseconds (/proc/PID/task/PID/schedstat). For the rest of the time
// between the two its main thread slept: it waited for something, an answer
// or a timer, which other work on the machine hardly prolongs.

#include "xclient.h"

#include <xcb/xcb.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

namespace {

using xclient::atom;

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void tell(const char *what, xcb_window_t window)
{
    std::printf("%.1f %s 0x%x\n", nowMs(), what, window);
    std::fflush(stdout);
}

void tellSize(xcb_window_t window, int width, int height)
{
    std::printf("%.1f size 0x%x %d %d\n", nowMs(), window, width, height);
    std::fflush(stdout);
}

// The process that made the window, as the window says; 0 where it does not.
uint32_t processOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pid)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, pid, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// Tells the news with the times of the main thread of the process that
// made the window; false where the window names no process.
bool tellWithTimes(xcb_connection_t *connection, const char *what, xcb_window_t window, xcb_atom_t pid)
{
    const uint32_t process = processOf(connection, window, pid);
    if (process == 0)
        return false;
    // The time with the times: the news are told as they stand when read.
    const double at = nowMs();
    uint64_t running = 0;
    uint64_t waiting = 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/task/%u/schedstat", process, process);
    FILE *stat = std::fopen(path, "r");
    const bool read = stat && std::fscanf(stat, "%" SCNu64 " %" SCNu64, &running, &waiting) == 2;
    if (stat)
        std::fclose(stat);
    if (!read)
        return false;
    std::printf("%.1f %s 0x%x %" PRIu64 " %" PRIu64 "\n", at, what, window, running, waiting);
    std::fflush(stdout);
    return true;
}

// Follows a window made as a child of the root window: its own news are
// selected, then its size and the process it names read, so that no change
// of them is missed.
void follow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pid, std::set<xcb_window_t> &named)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)  // a window already gone
        return;
    tellSize(window, geometry->width, geometry->height);
    if (tellWithTimes(connection, "named", window, pid))
        named.insert(window);
}

} // namespace

int main()
{
    xcb_connection_t *connection = xclient::connect("rootwatch");
    if (!connection)
        return 1;
    const xcb_window_t root = xclient::firstScreen(connection)->root;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t pid = atom(connection, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection is in force once the server has answered.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);

    std::set<xcb_window_t> named;  // the windows whose process has been told
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        switch (event->response_type & 0x7f) {
        // A window's own news come with the window itself as the event
        // window, the root window's children's with the root window.
        case XCB_CREATE_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t *>(event)->window;
            tell("create", window);
            follow(connection, window, pid, named);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (property->atom == pid && !named.count(property->window)
                && tellWithTimes(connection, "named", property->window, pid))
                named.insert(property->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == map->window)
                tell("shown", map->window);
            else if (!tellWithTimes(connection, "map", map->window, pid))
                tell("map", map->window);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            if (configure->event == configure->window)
                tellSize(configure->window, configure->width, configure->height);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == request)
                tell("frame-request", message->window);
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
