// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// Where a window stands and what size it has, decided apart from any widget.
//
// One Placement belongs to each window. Its inputs are the program's wishes
// (show, hide, a size set, the window held under a modal window) and the
// window system's news (a frame told, a place or the window's state changed,
// a size handed to it, the window let go by its window manager, a window
// manager started); its outputs are requests to the window (a size, a place,
// the normal state back, the frame asked for, the modal window back). It
// reads what it needs to know of the window through the same interface
// (Placement::Window), and keeps nothing of it but what it decided: so the
// orderings of news that real window managers send can be played to it in a
// table test, without a window system.
//
// Its state is one phase and the data that phase needs:
//
//   phase               the window is        the next frame told ...
//   Unshown             never shown yet      sizes it; the first showing places it by its rule
//   FirstShowing        shown the first time   places it by its rule again, with its own frame
//                       with a frame not its own
//   DecorationsToCome   shown on Wayland,    (decorated()) fits it inside the outer size it
//                       Qt's title bar       was shown at, before the compositor's first
//                       being made           configure
//   Shown               shown                fits its size; it stays where it stands
//   Released            shown, let go by     takes it back where its frame stood
//                       its window manager
//   Hidden              hidden               sizes it; it comes back where it stood
//   LeftToWindowManager hidden while its     (none) it is shown again in that state,
//                       window manager tiled it      its place and size left to the tile
//
// Apart from the phase, these decide what an input does: whether the window
// waits for the answer to its frame request (at most a bound long); whether
// the frame last read was passed over as not its own (read while maximised);
// the frame and the size the window was last fitted to (a frame told that is
// the one fitted to changes nothing, and a size other than the one fitted to
// is the player's at hiding); whether the first size handed since the
// showing is still to come (it may be a decoration's shrink); whether Qt made
// the decorations as the window went on the screen at its last showing
// (Wayland: the frame it is shown with again); and whether it is held, and
// where its client stood when it was.

#include "toolkit/geometry.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include <optional>

namespace toolkit {

class Placement {
public:
    // Where a window is placed the first time it is shown.
    enum class Rule {
        Designed,         // where the definition put it
        ScreenCenter,     // centred on the primary monitor
        MainFormCenter,   // centred over the main window, on the main window's monitor
    };

    // Who tells a window's frame.
    enum class Frames {
        WindowManager,    // X11: the window manager's frame extents, told as news
        QtDecorations,    // Wayland: Qt's own title bar, made anew at every showing
        Qt,               // elsewhere (offscreen): what Qt says with the geometry
    };

    enum class Phase {
        Unshown,
        FirstShowing,
        DecorationsToCome,
        Shown,
        Released,
        Hidden,
        LeftToWindowManager,
    };

    // Work put off until the window system has taken in a change: the window
    // hands it back through the event loop, by later().
    enum class Later {
        LeaveEnlarged,    // maximised or full screen with no maximise box: back to its size
        BackFromEnlarged, // back from maximised: to its own size and place
        UndoShrink,       // a compositor took a decoration off the size: asked again
    };

    struct Monitor {
        QRect geometry;
        QRect available;  // the work area: the monitor less its panels
    };

    // What the machine reads of its window and asks of it.
    class Window {
    public:
        virtual ~Window() = default;

        // The window's own area (below the title bar, menu bar included) and
        // its place, as Qt has it.
        virtual QRect geometry() const = 0;
        // The place and size the window system has handed the native window
        // (or the native window was last given), which may not have reached
        // geometry() yet.
        virtual QRect handedGeometry() const = 0;
        virtual Qt::WindowStates state() const = 0;
        // Whether the native window exists, and whether it is on the screen.
        virtual bool made() const = 0;
        virtual bool exposed() const = 0;
        // The frame as the window system tells it now (QWindow::frameMargins()).
        virtual QMargins toldFrame() const = 0;
        // Whether the window manager's own state for the window says
        // maximised or full screen; and whether that can only be its own
        // doing (a tiling window manager's tile).
        virtual bool enlargedByWindowManager() const = 0;
        virtual bool maximisedOnlyByWindowManager() const = 0;
        // The menu bar's height once the window has the given width (0 with
        // no menu bar), and the bounding box of the controls below it.
        virtual int menuHeightAt(int width) = 0;
        virtual QSize controlsExtent() const = 0;
        // The monitors, the primary one first.
        virtual QList<Monitor> monitors() const = 0;
        // The main window's frame on the desktop; none for the main window
        // itself, or before there is one.
        virtual std::optional<QRect> mainWindowFrame() const = 0;

        // Requests. resize() and place() carry the size out at once: the
        // window's geometry() then has the size asked for (a window of fixed
        // size is fixed at it). place() tells the window system the client's
        // place and size, even where Qt believes the window has them already
        // when tellAnyway is set.
        virtual void resize(const QSize &size) = 0;
        virtual void place(const QRect &client, bool tellAnyway) = 0;
        virtual void setState(Qt::WindowStates state) = 0;
        // Asks the window manager for the frame it will draw; whether an
        // answer may come. The window then waits for it at most the bound,
        // or stops waiting.
        virtual bool askFrame() = 0;
        virtual void waitForAnswer(bool waiting) = 0;
        // The wait for the frame is over: told, or the bound passed.
        virtual void frameKnown() = 0;
        // Hands the work back through the event loop.
        virtual void later(Later work) = 0;
        // The program's modal window, which holds this one: shown normal
        // again, and made the active window.
        virtual void modalBack() = 0;
    };

    // What the windows of one program share: the frame the window manager
    // last told for any of them. A window shown before its own frame is told
    // (KWin tells it only once the window is mapped) is sized and placed with
    // it: a window manager gives the windows of one program the same
    // decoration, and the window's own frame corrects it where it differs.
    struct Program {
        QMargins frameToldLast;
    };

    Placement(Window &window, Program &program, Frames frames);

    // Settings from the definition.
    void setRule(Rule rule) { m_rule = rule; }
    void setMaximisable(bool maximisable) { m_maximisable = maximisable; }

    // The program's wishes.
    void setSize(const SizeRequest &asked);  // a dimension at -1 in both keeps what was asked
    void refit();                            // fits the size asked to the frame again
    void made();                             // the native window was made (not yet shown)
    void show();                             // before the window goes on the screen
    void hide();                             // as the window goes
    // The shown window is held (disabled, and blocked by a modal window of
    // the program), or let go of.
    void hold(bool held);

    // The window system's news.
    void frameTold(bool toldWhileHidden);    // X11: frame extents set or changed
    void stateTold();                        // X11: the window manager changed its state
    void released();                         // X11: let go by its window manager
    void windowManagerStarted();             // X11: a window manager started
    void answerWaitOver();                   // the bound passed without an answer
    void decorated();                        // Wayland: Qt made its decorations at a showing
    void geometryTold(bool moved);           // Qt told a geometry or an expose; moved: by the window system
    void stateChanged(Qt::WindowStates oldState);  // Qt's state of the window changed
    void resized(const QSize &size);         // the window system handed it a size
    void run(Later work);                    // work handed back by the event loop

    bool shown() const;
    // The window's own frame, as last told; none before it was.
    QMargins frame() const { return m_frame; }
    bool answerAwaited() const { return m_answerAwaited; }
    const SizeRequest &asked() const { return m_asked; }
    // Whether Qt made the window's decorations as it went on the screen at
    // its last showing (Wayland): the compositor offered to decorate it
    // neither way, and takes its decorations as its own.
    bool decoratedAtShowing() const { return m_decoratedAtShowing; }

private:
    bool readFrame();
    void fit(const std::optional<QPoint> &framePosition = std::nullopt);
    QSize sizeFor(const QMargins &frame);
    void placeAt(const QPoint &framePosition, const QSize &size);
    QPoint ruleFramePosition(const QSize &outer) const;
    QPoint framePositionNow() const;
    void askFrame();
    void frameMaybeChanged();
    bool keptAtHiding() const;
    void keepAtHiding();
    bool framedNormally() const;
    bool unminimiseHeld();

    Window &m_window;
    Program &m_program;
    const Frames m_frames;
    Rule m_rule = Rule::Designed;
    bool m_maximisable = true;

    Phase m_phase = Phase::Unshown;
    SizeRequest m_asked;
    QMargins m_frame;          // the window's own frame, as last told
    QMargins m_appliedFrame;   // the frame the size was last fitted to
    QSize m_appliedSize;       // the size as last fitted, or as the player left it
    QPoint m_framePosition;    // where the frame stands at the next showing, or stood at this one
    bool m_answerAwaited = false;  // the frame asked of the window manager, no answer yet
    bool m_framePassedOver = false;  // last read while enlarged: not the window's own
    bool m_shrinkWatched = false;    // shown, and no size handed to it since
    bool m_decoratedAtShowing = false;  // Qt's decorations made as it was last shown (Wayland)
    bool m_held = false;             // shown and held under a modal window
    QPoint m_heldAt;                 // where its client stands while it is held
};

} // namespace toolkit
