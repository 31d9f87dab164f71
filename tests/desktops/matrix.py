#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers
"""Plays Zumbalo on the desktops that players run, one row of the matrix.

    matrix.py ROW PROGRAM AGENT [REPORT] [--load[=FOLDER]] [--first-frames=WATCH]
              [--wayland-module=MODULE]

ROW is one of openbox, xfwm4, mutter, kwin (each an X server, Xvfb, managed by
that window manager), xfce (the same with xfwm4 and xfce4-panel, whose top
panel takes a strip of the screen), sway-wayland (sway's headless backend, the game on
native Wayland through qt6-wayland, sway offering to draw the title bars: it
draws the countdown's, and the windows whose definitions give their outer
size draw their own), sway-csd
(the game drawing every title bar, as GNOME and weston have it;
on both, DISPLAY names an X display that does not open, which the game passes
over for the Wayland one)
or sway-xwayland (the same compositor, the game through its Xwayland),
kwin-xwayland and kwin-wayland (KWin's Wayland session, headless, the game on
its Xwayland, or natively with QT_QPA_PLATFORM=wayland, KWin drawing the
countdown's title bar and the others their own), gnome-xwayland and gnome-wayland (GNOME Shell's, the same; Qt
draws the title bars natively). PROGRAM is the game and AGENT the player that is
loaded into it (agent.cpp): it plays the road of a player and prints every
window's frame, client area and controls after each step. REPORT, if given,
gets the row's figures as one JSON line. With --load two busy loops keep the
machine's two cores busy for the row's whole length. With --load=FOLDER the
two loops are shared by the loaded rows that run at the same time and name
the same folder: however many of them run, the machine has two busy loops,
one per core, from the first one's start to the last one's end, and each row
has the others' programs on the cores besides. MODULE is the program's
Wayland module, which it loads natively from where the build put it beside
it (without it, natively under GNOME Shell the About window is placed as any
window). WATCH is firstframes.cpp,
which takes pictures of each window from its mapping on (the rows with
the game on X). ZUMBALO_KEEP_WORKDIR=1 keeps the row's folder and its logs;
ZUMBALO_GAME_WAYLAND_DEBUG=client (or server) is the game's WAYLAND_DEBUG
alone, so that the game's log shows every message of its Wayland protocol.

Under GNOME Shell and KWin the agent also asks the compositor where it has
each window's frame (GNOME Shell's Eval, in the unsafe mode an extension of
the row's own turns on; a script that KWin runs) and its work area, and
waits for that account too before a window has settled.

What is checked, on every row:
  - every control of every shown window lies inside the window's client area;
  - the windows have the sizes of their definitions: the client area holds
    the controls, and the outer size is the definition's wherever the frame
    leaves room for them; the countdown window's outer widths are the ones its
    handlers set (tests/figures.json);
  - on X, the first showing of each window is centred by its rule (frame
    included): the start window, the board and the countdown window on the
    screen, the About window over the start window;
  - under GNOME Shell and KWin, the compositor's account of each frame is
    the X server's on their Xwayland; natively, where the compositor places
    the windows and forgets where the player moved them, their places are
    figures, and checked are: each window first shown where it settles, the
    About window placed over the start window (centred across it, and
    covering its centre: how far down is the compositor's), the outer sizes
    by the compositor's account (its own title bar included);
  - no window moves or changes size between its showings (eleven games, the
    About window eleven times), also after the window manager maximised it,
    after a close request to the hidden window, after the board was minimised
    and closed, after the window manager was killed and restarted during a
    game, and after it was told to end and restarted during another; every
    frame lies whole in the work area (the screen less the panels' struts,
    as the window manager tells it; the screen where it tells none);
  - on X, every showing is mapped at its final size and place: the frame
    window's ConfigureNotify events from its MapNotify until the window has
    settled show one geometry (KWin, which tells a frame only once the window
    is mapped: at most one correction, of the program's first window);
  - no pixel of a shown window's client area is left unpainted at any
    showing, once the window has settled: on X the agent gives the client
    windows a background the game never paints; on sway's native Wayland
    sway's output has that background, and the agent reads the client area
    (the window's surface less Qt's own decorations) from sway's output with
    grim, so that a pixel painted transparent shows too (natively under
    GNOME Shell and KWin nothing is counted);
  - on the X rows and the Xwayland rows of GNOME Shell and KWin, given
    --first-frames, no picture of any showing shows
    the window's frame around a client area black or showing what lay
    beneath, over a hundredth of it: pictures of the screen (the X server's, or the compositor's
    screenshots) taken back to back from the frame's MapNotify on, for
    300 ms (firstframes.cpp); the figures give how many
    pictures showed the client area in one colour (the window's X
    background, before the game painted it) and the latest such picture
    after the mapping; a row in FIRST_FRAMES_FIGURES_ONLY gives the unpainted
    showings as figures alone, with the reason;
  - on sway's native Wayland, every shown window's surface fills the area
    sway gives it (its tile, or its floating size), and a tiled window takes
    its tile the same way at every showing;
  - the countdown window keeps its left edge when its width changes at the
    "GO! " tick, where its place is known (the X server's account on the X
    rows, sway's tree on sway's native Wayland, the compositor's account
    natively under GNOME Shell and KWin); sway's Xwayland centres a
    floating X window anew at each of its configure requests, and gives only
    the figures;
  - a close request to the hidden About window and board leaves their X
    windows; the board minimised and closed comes back normal;
  - on the X rows (GNOME Shell's and KWin's Xwayland too), while
    the About window is open, a click on the start window and one on its
    title bar leave the About window active and the start window where it
    stood;
  - faults of the program known on a row and being mended (KNOWN_FAULTS)
    are reported apart and do not fail it;
  - closing the start window through the window manager ends the program with
    exit code 0.
A row whose window manager or compositor cannot start on this machine fails
and says why.
"""

import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import definitions  # noqa: E402
from xserver import Failure, private_home, read_text, spawn, start_xvfb, stop, wait_for  # noqa: E402

SCREEN = definitions.test_screen()
X_ROWS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--replace", "--compositor=off", "--sm-client-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
    # Xfce: xfwm4 with xfce4-panel in its default configuration, whose top
    # panel reserves a strip of the screen (a strut): the work area is less
    # than the screen.
    "xfce": ["xfwm4", "--replace", "--compositor=off", "--sm-client-disable"],
}
# The panels of a row's desktop, started once its window manager manages the screen.
PANELS = {"xfce": ["xfce4-panel", "--sm-client-disable"]}
SWAY_ROWS = ("sway-wayland", "sway-csd", "sway-xwayland")
# The Wayland sessions players run, each with the game on its Xwayland and
# natively: row -> (compositor, on Xwayland).
SESSION_ROWS = {
    "kwin-xwayland": ("kwin", True),
    "kwin-wayland": ("kwin", False),
    "gnome-xwayland": ("gnome", True),
    "gnome-wayland": ("gnome", False),
}
# The colour no window of the game paints (agent.cpp's probe).
PROBE = 0xfe01fd
COMPOSITING = ("mutter", "kwin", "kwin-xwayland", "gnome-xwayland")
# The rows whose first-frames watch counts unpainted showings as figures, not
# faults, each with the reason.
FIRST_FRAMES_FIGURES_ONLY = {
    "kwin-xwayland": "KWin 5.27 maps an X window's frame while it is 1x1 and sizes it only after a round trip "
                     "of its own, so Xwayland's first buffer of every showing is 1x1; Xwayland sends no other "
                     "while a frame is not done, and KWin sends a frame's done only to the windows it shows, "
                     "once the game has answered its sync request after painting: KWin's first picture of a "
                     "showing has the frame around that 1x1 buffer",
}

# The definitions: outer sizes, or (countdown window) the client size and the
# outer widths its handlers set.
OUTER = definitions.outer_sizes()
COUNTDOWN_CLIENT = tuple(definitions.window("Form3")["client"])
COUNTDOWN_WIDTHS = definitions.countdown_widths()
CENTRED_ON_SCREEN = ("Form1", "Form2", "Form3")
# The countdown's big digit: its label's box follows the line height of its
# font and is taller than the window by design; the digit itself sits inside.
OVERFLOWING = {("Form3", "Label1")}

# Faults of the program known on a row and being mended, each a row and a
# part of the problem's text that shows it: while it shows, the row reports
# it apart and passes; once it is gone the row says so, and its line here is
# to go. Nothing else may be listed here.
KNOWN_FAULTS = []

# The load: a busy loop, and what runs it once it holds the lock on a file
# (the lock is kept open across the exec, and goes when the loop is ended).
BUSY_LOOP = ["sh", "-c", "while :; do :; done"]
LOCKED_LOOP = ("import fcntl, os, sys\n"
               "fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT, 0o644)\n"
               "fcntl.flock(fd, fcntl.LOCK_EX)\n"
               "os.set_inheritable(fd, True)\n"
               "os.execvp(sys.argv[2], sys.argv[2:])\n")


class Row:
    def __init__(self, name, workdir):
        self.name = name
        self.workdir = workdir
        self.processes = []
        self.env = None
        self.close_command = None
        self.as_user = []  # prefix that runs a command as the session's user
        self.bus_pids = []  # the D-Bus daemons the row started
        self.first_frames = None  # the first-frames watch (firstframes.cpp), if given
        self.wayland_module = None  # the program's Wayland module, if given
        self.showings = None  # what it saw of each showing
        # sway refuses to run as root: there the compositor and the game run as nobody.
        self.user = pwd.getpwnam("nobody") if name in SWAY_ROWS and os.geteuid() == 0 else None

    def spawn(self, args, env, log, **kwargs):
        p = spawn(self.as_user + args, env, os.path.join(self.workdir, log), **kwargs)
        self.processes.append(p)
        return p

    def log(self, name):
        return read_text(os.path.join(self.workdir, name))

    def hand_over(self):
        """Gives the work directory and all in it to the session's user."""
        if not self.user:
            return
        for root, dirs, files in os.walk(self.workdir):
            for name in dirs + files:
                os.chown(os.path.join(root, name), self.user.pw_uid, self.user.pw_gid)
        os.chown(self.workdir, self.user.pw_uid, self.user.pw_gid)

    def run(self, args, env=None, check=True):
        r = subprocess.run(self.as_user + args, env=env or self.env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=30)
        if check and r.returncode != 0:
            raise Failure(f"{' '.join(args)}: {r.stderr.decode(errors='replace')}")
        return r.stdout.decode(errors="replace") if r.returncode == 0 else None

    def base_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND", "XDG_", "DBUS_", "LC_", "SWAY"))
               and k not in ("DISPLAY", "XAUTHORITY", "LANGUAGE", "LD_PRELOAD")}
        env.update(private_home(self.workdir))
        return env

    # ------------------------------------------------------------ X servers

    def start_x(self):
        env = self.base_env()
        xvfb, env["DISPLAY"] = start_xvfb(SCREEN, env, os.path.join(self.workdir, "xvfb.log"))
        self.processes.append(xvfb)
        self.env = env
        # The window manager gets a session bus of its own: GNOME's and KDE's need one.
        wm_env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.start_bus(env))
        if self.name == "kwin":
            wm_env["QT_QPA_PLATFORM"] = "xcb"
        if self.name == "mutter":
            # mutter zooms and fades each window in as it maps it, and out as
            # it goes, over what lies beneath: a picture of the screen
            # meanwhile shows neither the window as drawn nor unpainted. Its
            # own switch leaves that out, so that the first-frames watch sees
            # each window as mutter first shows it.
            wm_env["MUTTER_DEBUG_DISABLE_ANIMATIONS"] = "1"
        command = X_ROWS[self.name]
        if not shutil.which(command[0]):
            raise Failure(f"{command[0]} is not installed (bash setup.sh test installs it)")
        self.wm = self.spawn(command, wm_env, "wm.log")

        def managed():
            if self.wm.poll() is not None:
                raise Failure(f"{command[0]} ended with {self.wm.returncode}:\n" + self.log("wm.log"))
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False) or ""
            return "window id" in out
        wait_for(f"{command[0]} to manage the screen", managed, 30)
        wait_for(f"{command[0]} to say what it supports", self.supported, 30)
        self.wm_command, self.wm_env = command, wm_env
        if self.name in PANELS:
            self.start_panel(PANELS[self.name], wm_env)
        self.close_command = "wmctrl -F -c '{title}'"

    def start_bus(self, env, config=None):
        """Starts a D-Bus daemon of the row's own, a session bus or one by the
        configuration file given; returns its address."""
        kind = ["--config-file=" + config] if config else ["--session"]
        bus = subprocess.run(["dbus-daemon"] + kind + ["--fork", "--print-address=1", "--print-pid=1"],
                             env=env, capture_output=True, text=True, timeout=20)
        lines = bus.stdout.split()
        if bus.returncode != 0 or len(lines) < 2:
            raise Failure("cannot start a bus: " + bus.stderr)
        self.bus_pids.append(int(lines[1]))
        return lines[0]

    def work_area(self):
        """The work area of the first desktop, as the window manager tells it
        on the root window: (x, y, width, height), or None."""
        out = self.run(["xprop", "-root", "-notype", "_NET_WORKAREA"], check=False) or ""
        values = [int(v) for v in out.partition("=")[2].replace(",", " ").split()]
        return tuple(values[:4]) if len(values) >= 4 else None

    def start_panel(self, command, env):
        """Starts the desktop's panel and waits until the window manager has
        taken its strut out of the work area."""
        if not shutil.which(command[0]):
            raise Failure(f"{command[0]} is not installed (bash setup.sh test installs it)")
        panel = self.spawn(command, env, "panel.log")

        def reserved():
            if panel.poll() is not None:
                raise Failure(f"{command[0]} ended with {panel.returncode}:\n" + self.log("panel.log"))
            area = self.work_area()
            return area if area and area != (0, 0) + SCREEN else None
        self.panel_work_area = wait_for(f"{command[0]}'s strut in the work area", reserved, 30)

    def supported(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTED"], check=False) or ""
        return "_NET_WM_STATE" in out

    def restart_wm(self, how):
        """Stops the window manager in the middle of a game with the signal
        given (SIGKILL, as when it crashes; SIGTERM, as a desktop's own
        restart ends it) and starts it again; returns once the new one
        manages the screen."""
        self.wm.send_signal(how)
        self.wm.wait(20)
        self.wm = self.spawn(self.wm_command, self.wm_env, "wm-restarted.log")

        def managed():
            # The root names the check window of a window manager that runs
            # (the killed one's went with it; a new one may get the same id).
            if self.wm.poll() is not None:
                raise Failure("the restarted window manager ended:\n" + self.log("wm-restarted.log"))
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False) or ""
            if "window id" not in out:
                return False
            check_window = out.split("#")[-1].strip()
            return self.run(["xprop", "-id", check_window, "_NET_SUPPORTING_WM_CHECK"], check=False) is not None
        wait_for("the window manager to manage the screen again", managed, 60)
        wait_for("the window manager to say what it supports", self.supported, 30)

    # ------------------------------------------------------------ sway

    def start_sway(self):
        if not shutil.which("sway"):
            raise Failure("sway is not installed (bash setup.sh test installs it)")
        env = self.base_env()
        if self.user:
            self.as_user = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                            "--clear-groups", "--"]
        xwayland = self.name == "sway-xwayland"
        config = os.path.join(self.workdir, "sway.config")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {SCREEN[0]}x{SCREEN[1]} position 0 0\n")
            f.write(f"xwayland {'enable' if xwayland else 'disable'}\n")
            f.write("default_border normal\n")
            # The background is a colour the game never paints (the agent's
            # probe): a client pixel left unpainted, or painted transparent,
            # shows in it on sway's output.
            f.write(f"output * bg #{PROBE:06x} solid_color\n")
            if self.name == "sway-csd":
                # The windows draw their own title bars (Qt's decorations), as
                # on GNOME's and weston's Wayland sessions.
                f.write('for_window [app_id=".*"] border csd\n')
        self.hand_over()
        env.update(WLR_BACKENDS="headless", WLR_HEADLESS_OUTPUTS="1", WLR_LIBINPUT_NO_DEVICES="1",
                   WLR_RENDERER="pixman")
        self.sway = self.spawn(["sway", "-c", config], env, "wm.log")
        runtime = env["XDG_RUNTIME_DIR"]

        def socket():
            if self.sway.poll() is not None:
                raise Failure(f"sway ended with {self.sway.returncode}:\n" + self.log("wm.log"))
            names = os.listdir(runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            way = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            return (ipc[0], way[0]) if ipc and way else None
        ipc, way = wait_for("sway's sockets", socket, 30)
        env["SWAYSOCK"] = os.path.join(runtime, ipc)
        env["WAYLAND_DISPLAY"] = way
        self.env = env
        if xwayland:
            marker = os.path.join(self.workdir, "display")
            self.run(["swaymsg", f"exec 'echo $DISPLAY > {marker}'"])

            def named_display():
                said = read_text(marker)
                if not said.endswith("\n"):
                    return None  # not written yet
                if not said.strip():
                    raise Failure("sway runs without an Xwayland display, none named in its environment")
                return said.strip()
            try:
                display = wait_for("sway's Xwayland display", named_display, 60)
            except Failure as e:
                raise Failure(f"{e}; sway's log:\n" + self.log("wm.log")) from None
            self.env = dict(env, DISPLAY=display)
        else:
            # An X display named that does not open, as when the X server of
            # a session died while the compositor runs: the game is to use
            # the Wayland display instead.
            self.env = dict(env, DISPLAY=dead_display())
        self.close_command = f"SWAYSOCK={env['SWAYSOCK']} swaymsg '[title=\"^{{pattern}}$\"] kill'"

    # ------------------------------------------------------------ GNOME Shell and KWin

    def start_session(self):
        """A Wayland session as players run it, headless: GNOME Shell or KWin
        on a virtual screen of the test screen's size, with Xwayland and a
        session bus. The game gets the session's DISPLAY and WAYLAND_DISPLAY;
        on the native rows it is told to take the Wayland display
        (QT_QPA_PLATFORM=wayland), as a player would."""
        compositor, xwayland = SESSION_ROWS[self.name]
        env = self.base_env()
        env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus(env)
        if compositor == "kwin":
            env.update(self.start_kwin(env))
        else:
            env.update(self.start_gnome(env))
        if xwayland:
            wait_for("Xwayland to take X clients",
                     lambda: self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, check=False), 30)
            self.close_command = "wmctrl -F -c '{title}'"
        else:
            env["QT_QPA_PLATFORM"] = "wayland"
            self.close_command = "compositor"  # the agent asks the compositor itself
        self.env = env

    def wayland_socket(self, env, process, log):
        runtime = env["XDG_RUNTIME_DIR"]

        def socket():
            if process.poll() is not None:
                raise Failure(f"the compositor ended with {process.returncode}:\n" + self.log(log))
            way = [n for n in os.listdir(runtime) if n.startswith("wayland-") and not n.endswith(".lock")]
            return way[0] if way else None
        return wait_for("the compositor's Wayland socket", socket, 60)

    def start_kwin(self, env):
        binary = shutil.which("kwin_wayland")
        if not binary:
            raise Failure("kwin_wayland is not installed (bash setup.sh test installs kwin-wayland)")
        # kwin_wayland carries a file capability (cap_sys_resource); where it
        # lies outside the bounding set, as in a container, the kernel will
        # not run the file at all ("Operation not permitted"). A copy carries
        # no capability, and runs.
        local = os.path.join(self.workdir, "kwin_wayland")
        shutil.copy(binary, local)
        # KWin starts the session's program once its Xwayland takes clients,
        # with DISPLAY set: that program tells the display and stays, as a
        # session does, for KWin's whole run.
        marker = os.path.join(self.workdir, "display")
        session = f"sh -c 'echo \"$DISPLAY\" > {marker}; exec tail -f /dev/null'"
        # Its screenshots are taken for a client no desktop file names.
        kwin_env = dict(env, KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
        self.compositor = self.spawn([local, "--virtual", "--xwayland", "--width", str(SCREEN[0]),
                                      "--height", str(SCREEN[1]), "--no-lockscreen", "--no-global-shortcuts",
                                      "--socket", "wayland-zumbalo", "--exit-with-session", session],
                                     kwin_env, "wm.log")
        way = self.wayland_socket(env, self.compositor, "wm.log")
        display = wait_for("KWin's Xwayland display", lambda: read_text(marker).strip(), 60)
        scripting = ["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", "/Scripting",
                     "--method", "org.kde.kwin.Scripting.isScriptLoaded", "none"]
        wait_for("KWin's scripting", lambda: self.run(scripting, env=env, check=False), 30)
        return {"WAYLAND_DISPLAY": way, "DISPLAY": display, "ZUMBALO_AGENT_SESSION": "kwin",
                "ZUMBALO_AGENT_KWIN_LOG": os.path.join(self.workdir, "wm.log")}

    def start_gnome(self, env):
        if not shutil.which("gnome-shell"):
            raise Failure("gnome-shell is not installed (bash setup.sh test installs it)")
        # GNOME Shell asks the system bus for the login manager and the
        # accounts at its start, and ends when there is none: a system bus of
        # the row's own, which lets every client in.
        config = os.path.join(self.workdir, "system-bus.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    f'<busconfig><type>system</type><listen>unix:path={self.workdir}/system-bus</listen>'
                    '<auth>EXTERNAL</auth><policy context="default"><allow send_destination="*"/><allow receive_sender="*"/>'
                    '<allow own="*"/></policy></busconfig>\n')
        shell_env = dict(env, DBUS_SYSTEM_BUS_ADDRESS=self.start_bus(env, config))
        # Where the windows stand and pictures of the screen are told only in
        # the shell's unsafe mode, which an extension of the row's own turns
        # on; the settings that enable it are read from a key file.
        uuid = "unsafe-mode@zumbalo.example.org"
        extension = os.path.join(env["HOME"], ".local", "share", "gnome-shell", "extensions", uuid)
        os.makedirs(extension)
        with open(os.path.join(extension, "metadata.json"), "w") as f:
            json.dump({"uuid": uuid, "name": "Unsafe mode", "description": "For the game's tests",
                       "shell-version": ["43"]}, f)
        with open(os.path.join(extension, "extension.js"), "w") as f:
            f.write("function init() {}\n"
                    "function enable() { global.context.unsafe_mode = true; }\n"
                    "function disable() { global.context.unsafe_mode = false; }\n")
        settings = os.path.join(env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as f:
            f.write(f"[org/gnome/shell]\nenabled-extensions=['{uuid}']\n")
        shell_env["GSETTINGS_BACKEND"] = "keyfile"
        self.compositor = self.spawn(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                      f"{SCREEN[0]}x{SCREEN[1]}"], shell_env, "wm.log")
        way = self.wayland_socket(env, self.compositor, "wm.log")

        def evaluate(script):
            out = self.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                            "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script], env=env, check=False)
            if not out or not out.startswith("(true,"):
                return None
            # (true, 'JSON'): the value of the expression, as JSON.
            return json.loads(out.strip()[len("(true, '"):-len("')")] or "null")
        wait_for("GNOME Shell's Eval in unsafe mode", lambda: evaluate("true"), 60)
        # The shell starts in its overview, over every window: it is closed
        # first, once the shell has started up (it opens the overview at the
        # end of its start) and the overview has come in whole.
        closed = ("(() => { if (Main.layoutManager._startingUp || Main.overview.animationInProgress) return false;"
                  " if (Main.overview.visible) { Main.overview.hide(); return false; } return true; })()")
        wait_for("GNOME Shell's overview to close", lambda: evaluate(closed), 60)
        # The shell says in a banner at the top of the screen that it is in
        # unsafe mode, over where it may place a window: the notice is
        # taken away, and its banner with it.
        gone = ("(() => { Main.messageTray.getSources().forEach(s => s.destroy());"
                " return Main.messageTray.getSources().length === 0 && !Main.messageTray._banner; })()")
        wait_for("GNOME Shell's notice of its unsafe mode to go", lambda: evaluate(gone), 30)
        display = wait_for("GNOME Shell's Xwayland display", lambda: evaluate("GLib.getenv('DISPLAY')"), 60)
        found = {"WAYLAND_DISPLAY": way, "DISPLAY": display, "ZUMBALO_AGENT_SESSION": "gnome"}
        auth = evaluate("GLib.getenv('XAUTHORITY')")
        if auth:
            found["XAUTHORITY"] = auth
        return found

    # ------------------------------------------------------------ pictures

    def screenshot(self):
        """A picture of the whole screen now, as the row's compositor shows it
        (GNOME Shell's and KWin's screenshots, sway's output through grim) or,
        on the X rows, the X server's root window. Returns a dict: "asked" and
        "answered", time.monotonic() when the picture was asked for and when
        it was had (the picture is of a moment in between), "format" ("png"
        or "ppm") and "data", the picture's bytes."""
        asked = time.monotonic()
        if self.name in SESSION_ROWS:
            data = self.compositor_screenshot(SESSION_ROWS[self.name][0])
            kind = "png"
        elif self.name in SWAY_ROWS:
            r = subprocess.run(self.as_user + ["grim", "-t", "ppm", "-"], env=self.env, capture_output=True, timeout=30)
            if r.returncode != 0:
                raise Failure("grim: " + r.stderr.decode(errors="replace"))
            data, kind = r.stdout, "ppm"
        else:
            r = subprocess.run(["import", "-window", "root", "ppm:-"], env=self.env, capture_output=True, timeout=30)
            if r.returncode != 0:
                raise Failure("import: " + r.stderr.decode(errors="replace"))
            data, kind = r.stdout, "ppm"
        return {"asked": asked, "answered": time.monotonic(), "format": kind, "data": data}

    def compositor_screenshot(self, compositor):
        """GNOME Shell (in its unsafe mode) and KWin (its screenshots taken
        for any client, KWIN_SCREENSHOT_NO_PERMISSION_CHECKS) write the
        picture to a PNG file."""
        if compositor == "gnome":
            path = os.path.join(self.workdir, f"screenshot-{time.monotonic_ns()}.png")
            call = ["--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell/Screenshot",
                    "--method", "org.gnome.Shell.Screenshot.Screenshot", "false", "false", path]
        else:
            call = ["--dest", "org.kde.KWin", "--object-path", "/Screenshot",
                    "--method", "org.kde.kwin.Screenshot.screenshotFullscreen", "false"]
        out = self.run(["gdbus", "call", "--session"] + call)
        # (true, 'PATH') from GNOME Shell, ('PATH',) from KWin.
        path = out.strip().rstrip(")").rstrip(",").split("'")[-2]
        try:
            with open(path, "rb") as f:
                return f.read()
        finally:
            os.unlink(path)

    # ------------------------------------------------------------ the game

    def play(self, program, agent):
        # The game and the agent are copied where the session's user can read
        # them; the game's Wayland module where the game finds it, as it
        # stands from the game in the build.
        game = [os.path.abspath(f) for f in [program] + ([self.wayland_module] if self.wayland_module else [])]
        base = os.path.commonpath([os.path.dirname(f) for f in game])
        local_game = [os.path.join(self.workdir, "game", os.path.relpath(f, base)) for f in game]
        for f, local in zip(game, local_game):
            os.makedirs(os.path.dirname(local), exist_ok=True)
            shutil.copy(f, local)
        local_program = local_game[0]
        local_agent = os.path.join(self.workdir, "agent.so")
        shutil.copy(agent, local_agent)
        self.hand_over()
        env = dict(self.env, LD_PRELOAD=local_agent, ZUMBALO_AGENT_CLOSE=self.close_command)
        if os.environ.get("ZUMBALO_GAME_WAYLAND_DEBUG"):
            env["WAYLAND_DEBUG"] = os.environ["ZUMBALO_GAME_WAYLAND_DEBUG"]
        marker = os.path.join(self.workdir, "wm-restarted")
        if self.name in X_ROWS:
            env["ZUMBALO_AGENT_WM_RESTARTED"] = marker
        if x11_row(self.name) and self.name not in SWAY_ROWS:
            env["ZUMBALO_AGENT_X_CLICKS"] = "1"  # real clicks on the start window under About
        if self.name in SWAY_ROWS:
            env["ZUMBALO_AGENT_TILING"] = "1"
        watch = None
        # The pictures are the X server's on the X rows, the compositor's on
        # the Xwayland rows of GNOME Shell and KWin.
        source = "x" if self.name in X_ROWS else SESSION_ROWS[self.name][0] if x11_row(self.name) \
            and self.name in SESSION_ROWS else None
        if self.first_frames and source:
            # The agent's probe background stands in for each window's own.
            watch = self.spawn([self.first_frames, source, "zumbalo", "300", f"{PROBE:06x}"], self.env,
                               "firstframes.log")
            wait_for("the first-frames watch", lambda: '"ready"' in self.log("firstframes.log"), 20)
        game = self.spawn([local_program], env, "game.log")
        restarts = 0
        # Within ctest's own limit for the row, so that a row that hangs
        # still prints the game's log.
        deadline = time.monotonic() + 200
        while game.poll() is None:
            if time.monotonic() > deadline:
                game.kill()
                raise Failure("the game did not end within 200 s:\n" + self.log("game.log"))
            if self.log("game.log").count("AGENT-RESTART-WM") > restarts:
                restarts += 1
                self.restart_wm(signal.SIGKILL if restarts == 1 else signal.SIGTERM)
                with open(f"{marker}-{restarts}", "w"):
                    pass
            # A short pause between looks at the game, which ends by itself;
            # only a fault reaches the deadline above.
            time.sleep(0.05)
        code = game.returncode
        output = self.log("game.log")
        if "AGENT-FAIL" in output or "AGENT-DONE" not in output:
            raise Failure("the road was not played to its end:\n" + output)
        if code != 0:
            raise Failure(f"closing the start window ended the game with code {code}:\n" + output)
        snapshots = [json.loads(line[6:]) for line in output.splitlines() if line.startswith("AGENT {")]
        self.showings = None
        if watch:
            stop(watch)
            self.showings = [json.loads(line) for line in self.log("firstframes.log").splitlines()
                             if line.startswith('{"at"')]
        return snapshots, output

    def load(self, shared=None):
        """Two busy loops, one per core, for the row's whole length.

        With shared (a folder), each loop runs only while it holds the lock on
        its core's file there: rows that run at once share two loops, the
        others' waiting for the lock without running, and when the row that
        holds a lock ends, a waiting loop of another row takes it over."""
        if shared:
            os.makedirs(shared, exist_ok=True)
        for i in range(2):
            args = BUSY_LOOP
            if shared:
                args = [sys.executable, "-c", LOCKED_LOOP, os.path.join(shared, f"core{i}.lock")] + args
            self.processes.insert(0, spawn(args, os.environ.copy(),
                                           os.path.join(self.workdir, f"load{i}.log")))

    def stop(self):
        for p in reversed(self.processes):
            stop(p, grace=5)
        for pid in self.bus_pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass


# ---------------------------------------------------------------- checks

def inside(inner, outer):
    x, y, w, h = inner
    return x >= 0 and y >= 0 and x + w <= outer[2] and y + h <= outer[3]


def check(row, snapshots):
    problems = []
    figures = {"row": row, "platform": snapshots[0]["platform"]}
    for key in ("work area", "compositor work area"):
        if snapshots[0].get(key):
            figures[key] = snapshots[0][key]
    x11 = snapshots[0]["platform"] == "xcb"
    seen = {}  # form -> list of (step, frame, client)
    for snap in snapshots:
        for name, form in snap["forms"].items():
            if not form["visible"]:
                continue
            if "server" in form:
                # On X the X server's own account: the client window's place
                # and the frame extents the window manager set.
                s = form["server"]
                form["frame"], form["client"] = s[:4], s[4:]
            if "compositor" in form:
                # GNOME Shell's and KWin's own account of the frame: on their
                # Xwayland the X server's, natively the window's frame.
                if x11 and form["compositor"] != form["frame"]:
                    problems.append(f"{snap['step']}: the compositor has {name}'s frame at {form['compositor']}, "
                                    f"the X server at {form['frame']}")
                if not x11:
                    form["frame"] = form["compositor"]
            elif row in SESSION_ROWS:
                problems.append(f"{snap['step']}: the compositor has no account of {name}")
            area = form["area"]
            for control, r in form["controls"].items():
                if (name, control) in OVERFLOWING:
                    continue
                if not inside(r, area):
                    problems.append(f"{snap['step']}: {name}.{control} {r} is cut by the client area {area[2]}x{area[3]}")
            # Where the compositor has the window natively: sway's tree, or
            # the frame GNOME Shell and KWin tell.
            placed = form.get("sway") or (form["frame"] if not x11 and "compositor" in form else None)
            seen.setdefault(name, []).append((snap["step"], form["frame"], form["client"], area, placed))

    for name, shows in seen.items():
        first_step, frame, client, area, _ = shows[0]
        figures[name] = {"frame": frame[2:], "client": client[2:], "at": frame[:2]}
        # The countdown window changes width on purpose; compare its showings at " 3 ".
        comparable = [s for s in shows if name != "Form3" or s[0].startswith("countdown")]
        base = comparable[0]
        shrink = max((abs(s[2][2] - base[2][2]) + abs(s[2][3] - base[2][3]) for s in comparable), default=0)
        # Where the frame stands: the X server's account on X; on sway's
        # native Wayland the place is sway's, read from its tree.
        places = [(s[0], s[1] if x11 else s[4]) for s in comparable if x11 or s[4]]
        drift = max((abs(p[0] - places[0][1][0]) + abs(p[1] - places[0][1][1]) for _, p in places), default=0)
        figures[name]["drift"] = drift if x11 else None
        if not x11 and places:
            figures[name]["drift (the compositor's)" if row in SESSION_ROWS else "drift (sway's tree)"] = drift
        figures[name]["size change"] = shrink
        # Natively GNOME Shell and KWin place every showing themselves, and
        # forget where the player moved a window: its places are figures.
        if drift and not (row in SESSION_ROWS and not x11):
            where = "" if x11 else " in sway's tree"
            problems.append(f"{name} moved between its showings{where}: " +
                            ", ".join(f"{step} at {p[0]},{p[1]}" for step, p in places))
        # A tiling compositor's tile is taken the same way at every showing.
        if shrink:
            problems.append(f"{name} changed size between its showings: " +
                            ", ".join(f"{s[0]} {s[2][2]}x{s[2][3]}" for s in comparable))

    problems += showing_checks(row, snapshots, figures, x11)
    edge_problems = left_edge_checks(snapshots, figures, x11)
    # sway centres a floating X window anew at each of its configure requests
    # (the size it asks with the place it asks): on its Xwayland no window can
    # change its size and keep its left edge. The figures are kept.
    if row != "sway-xwayland":
        problems += edge_problems

    for name, (w, h) in OUTER.items():
        if name not in seen:
            problems.append(f"{name} was never shown")
            continue
        _, frame, client, area, _ = seen[name][0]
        if tiled(row, name):
            continue
        if frame[2] < w or frame[3] < h:
            problems.append(f"{name}: outer size {frame[2]}x{frame[3]} is smaller than its definition's {w}x{h}")
        if (frame[2], frame[3]) != (w, h):
            # Larger only where the frame leaves no room for the controls.
            controls = first_controls(snapshots, name).values()
            need_w = max(r[0] + r[2] for r in controls)
            need_h = max(r[1] + r[3] for r in controls)
            if area[2] > need_w and frame[2] != w or area[3] > need_h and frame[3] != h:
                problems.append(f"{name}: outer size {frame[2]}x{frame[3]} instead of {w}x{h}, "
                                f"with room to spare around the controls ({need_w}x{need_h} in {area[2]}x{area[3]})")
    for snap in snapshots:
        f3 = snap["forms"]["Form3"]
        # On Wayland a frame the compositor draws is not the window's to know.
        frame_told = x11 or f3["frame"] != f3["client"]
        if f3["visible"] and frame_told and snap["step"].startswith(("countdown", "go")):
            want = COUNTDOWN_WIDTHS["start" if snap["step"].startswith("countdown") else "go"]
            if f3["frame"][2] != want:
                problems.append(f"{snap['step']}: countdown window outer width {f3['frame'][2]}, not {want}")
            if f3["client"][3] != COUNTDOWN_CLIENT[1]:
                problems.append(f"{snap['step']}: countdown window client height {f3['client'][3]}, "
                                f"not {COUNTDOWN_CLIENT[1]}")

    if row in SESSION_ROWS and not x11:
        problems += native_placement_checks(snapshots, seen, figures)
    if x11 and not row.startswith("sway"):
        screen = snapshots[0]["screen"]
        for name in CENTRED_ON_SCREEN:
            if name in seen:
                frame = seen[name][0][1]
                off = (frame[0] + frame[2] / 2 - (screen[0] + screen[2] / 2),
                       frame[1] + frame[3] / 2 - (screen[1] + screen[3] / 2))
                figures[name]["off centre"] = off
                if abs(off[0]) > 1 or abs(off[1]) > 1:
                    problems.append(f"{name} first shown {off} px off the screen's centre, frame {frame}")
        problems += about_over_start(seen, figures)
    return problems, figures


def about_over_start(seen, figures, placed_by_compositor=False):
    """The About window first shown centred over the start window, where the
    program places it (X). Natively the compositor places it, a modal dialog
    of the start window: over it, centred across it and covering its centre;
    how far down is the compositor's own rule (mutter puts a third of the
    difference in height above a dialog it does not attach, and two thirds
    below), and a figure. A window placed as any other stands elsewhere."""
    if "Form4" not in seen or "Form1" not in seen:
        return []
    f4, f1 = seen["Form4"][0][1], seen["Form1"][0][1]
    off = (f4[0] + f4[2] / 2 - (f1[0] + f1[2] / 2), f4[1] + f4[3] / 2 - (f1[1] + f1[3] / 2))
    figures["Form4"]["off centre"] = off
    if placed_by_compositor:
        centre_y = f1[1] + f1[3] / 2
        if abs(off[0]) > 1 or not f4[1] <= centre_y <= f4[1] + f4[3]:
            return [f"Form4 first shown at {f4}, not over the start window at {f1}"]
    elif abs(off[0]) > 1 or abs(off[1]) > 1:
        return [f"Form4 first shown {off} px off the start window's centre"]
    return []


def native_placement_checks(snapshots, seen, figures):
    """Natively under GNOME Shell and KWin the compositor places the windows:
    where it first put each is a figure. What the program controls is
    checked: a window first shown where it settles (not placed by one size
    and moved when its size or size hints change), and the About window
    placed over the start window, whose dialog it is."""
    problems = []
    screen = snapshots[0]["screen"]
    for name, shows in seen.items():
        frame = shows[0][1]
        figures[name]["off centre (the compositor's placement)"] = (
            frame[0] + frame[2] / 2 - (screen[0] + screen[2] / 2), frame[1] + frame[3] / 2 - (screen[1] + screen[3] / 2))
    for snap in snapshots:
        name = just_shown(snap["step"])
        form = snap["forms"].get(name) if name else None
        if not form or "compositor first" not in form:
            continue
        if form["compositor first"] != form["compositor"]:
            figures[name].setdefault("first at, then settled at", []).append(
                [snap["step"], form["compositor first"], form["compositor"]])
            problems.append(f"{snap['step']}: {name} first stood at {form['compositor first']} and then moved "
                            f"to {form['compositor']}")
    return problems + about_over_start(seen, figures, placed_by_compositor=True)


def first_frame_checks(row, showings, figures):
    """No showing has a picture, from its mapping on, of its frame around a
    client area black or showing what lay beneath; the figures count those
    and the pictures of the client area in its X background alone.

    Each window's X background is its colour, so that without a compositing
    manager the X server shows it so until the game paints (xfwm4: from 4-18
    of 49 showings a row to none); a compositing manager that waits for a
    window's frame to be drawn (mutter) shows it only once the game painted
    it, and KWin once the game answered its sync request after painting."""
    unpainted = [s for s in showings if s["unpainted pictures"]]
    plain = [s for s in showings if s.get("plain pictures")]
    figures["first frames"] = {
        "showings": len(showings),
        "unpainted showings": len(unpainted),
        "last unpainted ms": max((s["last unpainted ms"] for s in unpainted), default=None),
        "showings with a plain picture": len(plain),
        "last plain ms": max((s["last plain ms"] for s in plain), default=None),
        "held pictures": sum(s.get("held pictures", 0) for s in showings),
        "first shown ms, latest": max((s.get("first shown ms", -1) for s in showings), default=None),
        "pictures a showing": min((s["pictures"] for s in showings), default=0),
        "watched ms, least": min((s["ms"] for s in showings), default=0),
    }
    problems = []
    if not showings:
        problems.append("the first-frames watch saw no showing")
    for s in unpainted:
        problems.append(f"first frames: \"{s['title']}\" at {s['at']}: {s['unpainted pictures']} picture(s) of its "
                        f"client area unpainted (up to {s['most unpainted']} pixels), from {s['first unpainted ms']} ms "
                        f"after it was mapped to {s['last unpainted ms']} ms")
    if row in FIRST_FRAMES_FIGURES_ONLY:
        for p in problems:
            print(p + f" (a figure: {FIRST_FRAMES_FIGURES_ONLY[row]})")
        return [p for p in problems if "saw no showing" in p]
    return problems


def check_hold(output):
    """While About is open, clicks on the start window and its title bar
    leave About active and the start window where it stood (X rows only)."""
    problems = []
    for line in output.splitlines():
        if not line.startswith("AGENT-HOLD {"):
            continue
        hold = json.loads(line[len("AGENT-HOLD "):])
        if hold["active"] != "Form4":
            problems.append(f"clicks on the start window under About made {hold['active']} active")
        if hold["start before"] != hold["start after"]:
            problems.append(f"clicks on the start window under About moved it from "
                            f"{hold['start before']} to {hold['start after']}")
    return problems


# The window a snapshot label says was just shown.
SHOWN_BY = (("start", "Form1"), ("countdown", "Form3"), ("board", "Form2"), ("about", "Form4"))


def just_shown(label):
    words = label.split()
    if len(words) == 2 and (words[1].isdigit() or words[1] == "about"):
        for prefix, name in SHOWN_BY:
            if words[0] == prefix:
                return name
    return None


def showing_checks(row, snapshots, figures, x11):
    """Every showing at one geometry from its mapping on, every client pixel
    painted, every frame whole in the work area, and the board back to normal
    after it was minimised and closed."""
    problems = []
    screen = snapshots[0].get("screen")
    hidden_once = set()  # the windows hidden since the program started
    for snap in snapshots:
        for name, form in snap["forms"].items():
            if not form["visible"]:
                hidden_once.add(name)
                continue
            fig = figures.setdefault(name, {})
            # Checked at each showing, once the window has settled. A snapshot
            # taken right after a window changed size while shown (the
            # countdown's "GO! " tick) can come before Qt has painted the new
            # area on a loaded machine: its count is a figure, not a fault.
            if form.get("unpainted", -1) > 0 and just_shown(snap["step"]) == name:
                problems.append(f"{snap['step']}: {name} has {form['unpainted']} unpainted client pixels")
            if form.get("unpainted", -1) >= 0:
                fig["unpainted"] = max(fig.get("unpainted", 0), form["unpainted"])
            elif row.startswith("sway"):
                problems.append(f"{snap['step']}: {name}'s unpainted pixels were not counted")
            # Whole in the work area, the screen less the panels' struts,
            # where the window manager tells one.
            # GNOME Shell and KWin tell their own.
            areas = [a for a in (snap.get("work area") or screen, snap.get("compositor work area")) if a]
            placed = x11 or row in SESSION_ROWS
            for area in areas if placed and not row.startswith("sway") else []:
                f = form["frame"]
                if f[0] < area[0] or f[1] < area[1] or f[0] + f[2] > area[0] + area[2] \
                        or f[1] + f[3] > area[1] + area[3]:
                    problems.append(f"{snap['step']}: {name}'s frame {f} is not whole in the work area {area}")
            # Maximised by a window manager that lists no allowed actions
            # (sway's Xwayland so marks the windows it tiles), a window keeps
            # that state: it is the window manager's placement.
            if form.get("maximised") and form.get("actions listed", True):
                problems.append(f"{snap['step']}: {name} is still maximised")
            # The size hints allow the size the window stands at, which a
            # window manager may otherwise enforce.
            if "size hints" in form and just_shown(snap["step"]) == name:
                (min_w, min_h), (max_w, max_h) = form["size hints"]
                w, h = form["server size"]
                if (min_w >= 0 and (w < min_w or h < min_h)) or (max_w >= 0 and (w > max_w or h > max_h)):
                    problems.append(f"{snap['step']}: {name} stands {w}x{h} on the X server, its size hints "
                                    f"allow {min_w}x{min_h} to {max_w}x{max_h}")
                seen_hints = fig.setdefault("size, least and largest by the hints", [])
                if [w, h, min_w, min_h, max_w, max_h] not in seen_hints:
                    seen_hints.append([w, h, min_w, min_h, max_w, max_h])
            # On sway's native Wayland: the window's surface fills the area
            # sway gives it, its tile or its floating size.
            if "sway" in form:
                fig.setdefault("area sway gives", form["sway"][2:])
                if form["surface"] != form["sway"][2:]:
                    problems.append(f"{snap['step']}: {name}'s surface {form['surface']} does not fill "
                                    f"the area sway gives it, {form['sway'][2:]}")
        name = just_shown(snap["step"])
        # A tiling compositor maps a window where it asks to be and then gives
        # it its tile: the tile is checked by the showings' sameness.
        if not name or not x11 or row.startswith("sway"):
            continue
        configures = snap["forms"][name].get("configures", [])
        if not configures:
            problems.append(f"{snap['step']}: the agent's watch saw {name}'s frame window mapped nowhere")
            continue
        if row in COMPOSITING and len(configures) > 1:
            # A compositing manager maps its frame window before it gives it
            # its geometry, and paints the window only once it has framed it.
            configures = configures[1:]
        if snap["step"] in ("start 0", "countdown 1", "board 1", "about 1"):
            figures.setdefault(name, {})["first showing"] = configures
        told = snap["forms"][name].get("extents at show")
        # Every window manager but KWin tells a window's frame when asked,
        # before it is mapped: a first showing told another frame than the
        # one the window ends with is a figure. KWin tells the frame only once
        # the window is mapped, and gives every window of the program the
        # same: the program's first window is corrected once, and every
        # other window is mapped with the frame told for it.
        first_mapping = name == "Form1" and "Form1" not in hidden_once
        corrections_allowed = 1 if row in ("kwin", "kwin-xwayland") and first_mapping else 0
        first = snap["step"] in ("start 0", "countdown 1", "board 1", "about 1")
        if first and told != snap["forms"][name].get("extents"):
            figures.setdefault(name, {}).setdefault("frame told late", []).append(snap["step"])
        if len(configures) > 1 + corrections_allowed:
            problems.append(f"{snap['step']}: {name} was mapped at {configures[0]} and then went to "
                            + ", ".join(str(c) for c in configures[1:]))
        if name == "Form2" and snap["forms"][name].get("wm state", 1) != 1:
            problems.append(f"{snap['step']}: the board is shown in WM_STATE {snap['forms'][name]['wm state']}, not normal")
    return problems


def left_edge_checks(snapshots, figures, x11):
    """The countdown window keeps its left edge when its width changes at the
    "GO! " tick, wherever its place is known: the X server's account on the
    X rows, sway's tree on sway's native Wayland, the compositor's account
    natively under GNOME Shell and KWin."""
    problems = []
    edges = []
    before = None
    for snap in snapshots:
        f3 = snap["forms"]["Form3"]
        if not f3["visible"]:
            continue
        if x11:
            left = f3["frame"][0]
        elif "sway" in f3:
            left = f3["sway"][0]
        elif "compositor" in f3:
            left = f3["compositor"][0]
        else:
            continue
        if snap["step"].startswith("countdown "):
            before = (snap["step"], left)
        elif snap["step"].startswith("go ") and before:
            edges.append([before[1], left])
            if left != before[1]:
                problems.append(f"{snap['step']}: the countdown window's left edge went from {before[1]} "
                                f"({before[0]}) to {left} when its width changed")
            before = None
    figures.setdefault("Form3", {})["left edge at countdown, at GO!"] = sorted({tuple(e) for e in edges})
    return problems


def first_controls(snapshots, name):
    for snap in snapshots:
        form = snap["forms"][name]
        if form["visible"]:
            return form["controls"]
    return {}


def dead_display():
    """The name of an X display that no server holds."""
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise Failure("no free X display number")


def x11_row(row):
    return row in X_ROWS or row == "sway-xwayland" or SESSION_ROWS.get(row, (None, False))[1]


def tiled(row, name):
    """Whether the compositor tiles this window (so its size is the compositor's)."""
    return row.startswith("sway") and name in ("Form1", "Form2")


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    first_frames = [a.partition("=")[2] for a in sys.argv[1:] if a.startswith("--first-frames=")]
    module = [a.partition("=")[2] for a in sys.argv[1:] if a.startswith("--wayland-module=")]
    load = [a for a in sys.argv[1:] if a.startswith("--load")]
    loaded = bool(load)
    shared_load = load[0].partition("=")[2] if load else None
    row, program, agent = args[0:3]
    report = args[3] if len(args) > 3 else None
    workdir = tempfile.mkdtemp(prefix=f"zumbalo-{row}-")
    os.chmod(workdir, 0o755)
    r = Row(row, workdir)
    r.first_frames = first_frames[0] if first_frames else None
    r.wayland_module = module[0] if module else None
    started = time.monotonic()
    try:
        if loaded:
            r.load(shared_load)
        if row in X_ROWS:
            r.start_x()
        elif row in SWAY_ROWS:
            r.start_sway()
        elif row in SESSION_ROWS:
            r.start_session()
        else:
            raise Failure(f"no row {row}")
        snapshots, output = r.play(program, agent)
        problems, figures = check(row, snapshots)
        problems += check_hold(output)
        if r.showings is not None:
            problems += first_frame_checks(row, r.showings, figures)
        if row in SWAY_ROWS and not x11_row(row) and figures["platform"] != "wayland":
            problems.append(f"with a dead X display named, the game is on {figures['platform']}, not Wayland")
        figures["load"] = loaded
        figures["seconds"] = round(time.monotonic() - started, 1)
        figures["window manager"] = [line for line in output.splitlines()
                                     if line.startswith(("AGENT-MAXIMISE", "AGENT-MINIMISE", "AGENT-LATE-CLOSE"))]
        if x11_row(row) and sum(line.startswith("AGENT-LATE-CLOSE") for line in output.splitlines()) != 2:
            problems.append("the close requests to the hidden About window and board were not both made")
        print(json.dumps(figures, ensure_ascii=False, indent=1))
        if report:
            with open(report, "a") as f:
                f.write(json.dumps(figures, ensure_ascii=False) + "\n")
        known = [p for p in problems if any(row == fault_row and text in p for fault_row, text in KNOWN_FAULTS)]
        problems = [p for p in problems if p not in known]
        for p in known:
            print(f"{row}: known fault, being mended (KNOWN_FAULTS): {p}")
        for fault_row, text in KNOWN_FAULTS:
            if fault_row == row and not any(text in p for p in known):
                print(f"{row}: the known fault \"{text}\" no longer shows: its line in KNOWN_FAULTS is to go")
        if problems:
            # What the agent saw, every snapshot, for the failure's cause.
            print("the game's output:\n" + output)
            print(f"{row}: {len(problems)} problem(s):")
            for p in problems:
                print("  " + p)
            return 1
        print(f"{row}: the road played, every check passed")
        return 0
    except Failure as e:
        print(f"{row}: FAILED: {e}")
        return 1
    finally:
        r.stop()
        if os.environ.get("ZUMBALO_KEEP_WORKDIR"):
            print("work directory kept:", workdir)
        else:
            shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
