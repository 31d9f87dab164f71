// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include "toolkit/placement.h"
#include "toolkit/windowsystem.h"

#include <memory>
#include <stdexcept>

// What happens to a window after its close handler has run.
enum class TCloseAction {
    caHide,  // the window is hidden (the rule for every window but the main one)
    caFree,  // the window goes away; for the main window this ends the program
};

// Raised when the program asks for something a window cannot do, such as
// giving the focus to a hidden or disabled window.
class EInvalidOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A top-level window built from a window definition.
//
// Sizes in the definition are outer sizes (frame, title bar and menu bar
// included), as on a 96-dpi screen; the placement rule is applied the first
// time the window is shown only, so a window comes back where it last stood.
// Definitions set "Color" and "Font" as plain properties; loaded() applies them.
//
// Two names for a size, two meanings: Width() and Height() (capitalised, the
// definitions' names) are the outer size, frame and title bar included, while
// Qt's width() and height() are the window's own area below the title bar,
// menu bar included. ClientWidth() is width(); ClientHeight() is height()
// less the menu bar. Handlers use the capitalised names; Qt's are for layout.
class TForm : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE setClientHeight)
    Q_PROPERTY(TPosition Position READ Position WRITE setPosition)
    Q_PROPERTY(TBorderIcons BorderIcons READ BorderIcons WRITE setBorderIcons)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Icon READ Icon WRITE setIcon)

public:
    // Where the window is placed the first time it is shown.
    enum TPosition {
        poDesigned,        // where the definition put it
        poScreenCenter,    // centred on the primary monitor
        poMainFormCenter,  // centred over the main window, as its dialog
    };
    Q_ENUM(TPosition)

    // The buttons in the title bar. The minimize and maximize buttons come
    // only with the system menu; biNone names the empty set.
    enum TBorderIcon {
        biNone = 0x0,
        biSystemMenu = 0x1,
        biMinimize = 0x2,
        biMaximize = 0x4,
    };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)

    // Whether the player can resize the window.
    enum TFormBorderStyle {
        bsSizeable,  // resizable, with a maximize button if asked for
        bsSingle,    // fixed size, no maximize button
    };
    Q_ENUM(TFormBorderStyle)

    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    // Outer size, frame included.
    int Width() const;
    void setWidth(int width);
    int Height() const;
    void setHeight(int height);
    // Size of the area below the menu bar where the controls stand.
    int ClientWidth() const;
    void setClientWidth(int width);
    int ClientHeight() const;
    void setClientHeight(int height);

    TPosition Position() const { return m_position; }
    void setPosition(TPosition rule);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons icons);
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle style);
    // The window's own icon: an XPM picture, kept sharp at any scale. Without
    // one the window shows the application icon.
    QString Icon() const { return m_icon; }
    void setIcon(const QString &xpmPath);

    // Showing places the window by its rule the first time, then makes it the
    // active window. Where the window stands and what size it has is decided
    // by its placement (toolkit/placement.h); the window carries it out.
    void setVisible(bool visible) override;

    // Makes the window the active one with the keyboard focus. A hidden or
    // disabled window cannot take the focus: that raises EInvalidOperation.
    // A window still on the screen whose hide is put off (see
    // toolkit/framedonehide.h) counts as hidden.
    void focusWindow();

    // The frame the window system draws around this window, as it last told
    // it (QWindow::frameMargins()), also while the window is hidden; none
    // before the window system has told it.
    QMargins frameMargins() const;

    // Whether the window has asked the window manager for the frame it will
    // draw and is still waiting for the answer. The main window is first
    // shown once it has come, sized and placed with its own frame, or once
    // the wait is over without it (a window manager that never answers).
    bool frameAwaited() const;
    // How long a window waits for the answer at most. Window managers answer
    // within tens of milliseconds; the bound only ends the wait for one that
    // never does, and decides no size or place.
    static constexpr int kFrameAnswerBoundMs = 1000;

    // What the window manager told of this window (or, ManagerChanged, of
    // the desktop), as it tells it: before Qt has taken the change in.
    void toldByWindowManager(toolkit::WindowNews news);

    // Makes the window's native window, if it is not made yet, and asks the
    // window manager for the frame it will draw around it.
    void prepareNativeWindow();

    // The main window: the first window made, whose closing ends the program.
    static TForm *mainForm();
    static void setMainForm(TForm *form);

signals:
    // The window became the program's active window, coming from another
    // window of the program (a return from another application does not count).
    void activated();
    // The wait for the frame asked for is over (frameAwaited() turned false):
    // the frame was told, or the bound passed without an answer.
    void frameKnown();
    // The window came onto the screen for the first time.
    void firstOnScreen();
    // The player asked to close the window; the handler is told what follows.
    void closing(TCloseAction &action);

private:
    // Closing, the keyboard focus and the look of a disabled window.
    bool closesWithoutHandler(bool isMain) const;
    void rememberFocus(QWidget *now);
    void restoreFocus();
    bool takesFocusBack(const QWidget *control) const;
    void keepLookWhileDisabled();

    // The control that last had the keyboard focus in this window; it gets it
    // back when the window is enabled or activated again.
    QPointer<QWidget> m_lastFocus;
    QMetaObject::Connection m_focusWatch;
    // The palette's disabled colours are those of an inactive window.
    bool m_lookKept = false;

protected:
    // Called by each window's constructor once its definition has been read:
    // applies colours and fonts, resolves references between controls, and
    // settles the outer size.
    void loaded();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the placement reads of the window and asks of it.
    class Port;
    friend class Port;

    void hideNow();  // the hide itself, which setVisible() may put off
    void showOnWayland();  // the showing itself on Wayland, with Qt's own title bar
    void applyWindowFlags();
    void repaintAfterDecorations();
    void toldGeometry(bool moved);  // the one way geometry news reach the placement
    QSize controlsExtent() const;  // the bounding box of the client area's controls
    int menuHeight() const;

    TPosition m_position = poDesigned;
    TBorderIcons m_borderIcons = TBorderIcons(biSystemMenu | biMinimize | biMaximize);
    TFormBorderStyle m_borderStyle = bsSizeable;
    QString m_icon;
    std::unique_ptr<Port> m_port;
    toolkit::Placement m_placement;
    QTimer m_frameWait;        // ends the wait for the frame asked for
    bool m_carryingOut = false;  // resizing or moving the window as the placement asked
    bool m_onScreen = false;     // came onto the screen once
    bool m_drawingFrame = false;  // shown, its first frame of the showing not drawn yet
    QMargins m_exposedFrame;   // the frame Qt told when the window was last exposed
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TBorderIcons)
