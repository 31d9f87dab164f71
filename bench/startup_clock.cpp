// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Start-up of a few programs to their first window on screen, and their idle
// resident memory, measured side by side on one X server.
//
//   bench_startup_clock RUNS LABEL PROGRAM [ARGS...] [-- LABEL PROGRAM [ARGS...]]...
//
// The clock starts just before fork() and stops when the X server reports the
// MapNotify of the child's first top-level window, seen as a SubstructureNotify
// event on the root window. The server must have no window manager and no
// other client mapping windows, so every MapNotify on the root is the child's.
// The programs run in turn, RUNS rounds of one run each, so that a change in
// the machine's load falls on all of them alike. Beside the wall-clock time it
// prints the CPU time the program's threads had used when the window was
// mapped (from /proc/PID/task/*/schedstat), which other work on the machine
// disturbs much less. Then each program is started three more times and left
// idle for two seconds before its VmRSS is read. The first program given is
// the one compared: the ratios printed are its median over each other
// program's.

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string label;
    std::vector<std::string> argv;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    std::vector<double> rssMb;
};

xcb_connection_t *connection = nullptr;

// Throws away every event the server has sent so far, after a round trip so
// that nothing still in flight is missed.
void drainEvents()
{
    xcb_flush(connection);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        free(event);
}

// Waits for the next MapNotify on the root window; false after timeoutMs.
bool waitForMap(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
            free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(connection))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(left.count()));
    }
}

pid_t launch(const Program &program)
{
    std::vector<char *> args;
    for (const std::string &a : program.argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

double rssMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// Time on a CPU so far of all the process's threads (schedstat, in ns).
double cpuMs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task/";
    double ns = 0;
    if (DIR *tasks = opendir(dir.c_str())) {
        while (const dirent *entry = readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream schedstat(dir + entry->d_name + "/schedstat");
            double onCpu = 0;
            if (schedstat >> onCpu)
                ns += onCpu;
        }
        closedir(tasks);
    }
    return ns / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS LABEL PROGRAM [ARGS...] [-- LABEL PROGRAM [ARGS...]]...\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
            continue;
        }
        Program &p = programs.back();
        if (p.label.empty())
            p.label = argv[i];
        else
            p.argv.push_back(argv[i]);
    }
    for (const Program &p : programs) {
        if (p.argv.empty()) {
            std::fprintf(stderr, "%s: no program given for %s\n", argv[0], p.label.c_str());
            return 2;
        }
    }

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    drainEvents();

    int missed = 0;
    for (int round = 0; round < runs; ++round) {
        for (Program &p : programs) {
            drainEvents();
            const auto t0 = Clock::now();
            const pid_t pid = launch(p);
            const bool mapped = waitForMap(10000);
            const auto t1 = Clock::now();
            const double cpu = mapped ? cpuMs(pid) : 0;
            stop(pid);
            if (mapped) {
                p.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                p.cpuMs.push_back(cpu);
            }
            else
                ++missed;
            // Let the server finish with the old client before the next one.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    for (int round = 0; round < 3; ++round) {
        for (Program &p : programs) {
            drainEvents();
            const pid_t pid = launch(p);
            if (waitForMap(10000)) {
                std::this_thread::sleep_for(std::chrono::seconds(2));
                p.rssMb.push_back(rssMb(pid));
            }
            stop(pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    std::printf("start-up, fork to the first window mapped, median of %d interleaved runs (ms):\n", runs);
    size_t width = 0;
    for (const Program &p : programs)
        width = std::max(width, p.label.size());
    for (const Program &p : programs) {
        std::printf("  %-*s %7.1f   (runs:", int(width), p.label.c_str(), median(p.ms));
        for (double ms : p.ms)
            std::printf(" %.1f", ms);
        std::printf(")\n");
    }
    const Program &first = programs.front();
    for (size_t i = 1; i < programs.size(); ++i) {
        const double other = median(programs[i].ms);
        if (other > 0)
            std::printf("  ratio     %s / %s = %.2f\n", first.label.c_str(), programs[i].label.c_str(),
                        median(first.ms) / other);
    }
    std::printf("CPU time of the program until its window was mapped, all threads, median (ms):\n");
    for (const Program &p : programs)
        std::printf("  %-*s %7.1f\n", int(width), p.label.c_str(), median(p.cpuMs));
    for (size_t i = 1; i < programs.size(); ++i) {
        const double other = median(programs[i].cpuMs);
        if (other > 0)
            std::printf("  ratio     %s / %s = %.2f\n", first.label.c_str(), programs[i].label.c_str(),
                        median(first.cpuMs) / other);
    }
    if (missed)
        std::printf("  (%d runs showed no window within 10 s and are left out)\n", missed);
    std::printf("idle resident memory, VmRSS 2 s after the window came up, median of 3 (MB):\n");
    for (const Program &p : programs)
        std::printf("  %-*s %7.1f\n", int(width), p.label.c_str(), median(p.rssMb));
    for (size_t i = 1; i < programs.size(); ++i)
        std::printf("  difference %s - %s = %+.1f MB\n", first.label.c_str(), programs[i].label.c_str(),
                    median(first.rssMb) - median(programs[i].rssMb));
    xcb_disconnect(connection);
    return 0;
}
