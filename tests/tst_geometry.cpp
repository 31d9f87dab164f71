// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The window layer's arithmetic, apart from any window: the size asked of the
// window system for each definition inside the frames real window managers
// draw, and where a placement rule puts the frame.

#include "definitions.h"
#include "figures.h"
#include "frames.h"

#include "toolkit/geometry.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTest>

using toolkit::SizeRequest;

namespace {

// A menu bar height as the game's font gives it; any height does for the
// arithmetic.
constexpr int menu = 20;

// A window's definition as the arithmetic takes it: the size asked for,
// outer or client per dimension, the menu bar's height, and the bounding box
// of the controls below the menu bar (labels left out).
struct Definition {
    SizeRequest asked;
    int menuHeight;
    QSize controls;
};

// A window as its definition gives it (resources/TForm*.ui).
Definition definition(const char *form)
{
    const QJsonObject d = definitionOf(QString::fromLatin1(form));
    Definition result{{}, d[u"menuBar"].toBool() ? menu : 0, sizeOf(d[u"extent"])};
    if (d.contains(u"outer"))
        result.asked.outer = sizeOf(d[u"outer"]);
    if (d.contains(u"client"))
        result.asked.client = sizeOf(d[u"client"]);
    return result;
}

// The countdown window as the program shows it: an outer width set in code
// over the definition's client height.
Definition countdownAt(int outerWidth)
{
    Definition result = definition("Form3");
    result.asked = {{outerWidth, -1}, {-1, result.asked.client.height()}};
    return result;
}

QSize outerOf(const char *form)
{
    return definition(form).asked.outer;
}

const QRect screen(QPoint(0, 0), figures::TestScreen);

} // namespace

Q_DECLARE_METATYPE(Definition)

class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    void windowSizeForDefinition_data();
    void windowSizeForDefinition();
    void unsetDimensionKeepsCurrentSize();
    void centredPlacement_data();
    void centredPlacement();
    void wholeOnScreen_data();
    void wholeOnScreen();
    void clientPositionInsideFrame();
    void decorationShrink_data();
    void decorationShrink();
    void monitorOfFrame_data();
    void monitorOfFrame();
    void keptInWorkArea_data();
    void keptInWorkArea();
};

void TestGeometry::windowSizeForDefinition_data()
{
    QTest::addColumn<Definition>("definition");
    QTest::addColumn<QMargins>("frame");

    const Definition startWindow = definition("Form1");
    const Definition board = definition("Form2");
    const Definition countdown = countdownAt(figures::CountdownWidthAtStart);
    const Definition countdownAtGo = countdownAt(figures::CountdownWidthAtGo);
    const Definition about = definition("Form4");

    QTest::newRow("start window, openbox") << startWindow << frames::openbox;
    QTest::newRow("start window, xfwm4") << startWindow << frames::xfwm4;
    QTest::newRow("start window, mutter") << startWindow << frames::mutter;
    QTest::newRow("start window, kwin") << startWindow << frames::kwin;
    QTest::newRow("start window, Qt decoration") << startWindow << frames::qtDecoration;
    QTest::newRow("start window, no frame yet") << startWindow << frames::none;
    QTest::newRow("board, openbox") << board << frames::openbox;
    QTest::newRow("board, xfwm4") << board << frames::xfwm4;
    QTest::newRow("board, mutter") << board << frames::mutter;
    QTest::newRow("board, kwin") << board << frames::kwin;
    QTest::newRow("board, Qt decoration") << board << frames::qtDecoration;
    QTest::newRow("countdown, openbox") << countdown << frames::openbox;
    QTest::newRow("countdown, xfwm4") << countdown << frames::xfwm4;
    QTest::newRow("countdown, mutter") << countdown << frames::mutter;
    QTest::newRow("countdown, Qt decoration") << countdown << frames::qtDecoration;
    QTest::newRow("countdown at GO!, openbox") << countdownAtGo << frames::openbox;
    QTest::newRow("countdown at GO!, kwin") << countdownAtGo << frames::kwin;
    QTest::newRow("About, openbox") << about << frames::openbox;
    QTest::newRow("About, xfwm4") << about << frames::xfwm4;
    QTest::newRow("About, mutter") << about << frames::mutter;
    QTest::newRow("About, kwin") << about << frames::kwin;
    QTest::newRow("About, Qt decoration") << about << frames::qtDecoration;
    // Frames that leave the start window no room at all, in one dimension
    // and then in the other, whatever the definition's sizes.
    const QSize outer = startWindow.asked.outer;
    QTest::newRow("start window, a title bar as tall as the window")
        << startWindow << QMargins(0, outer.height(), 0, 0);
    QTest::newRow("start window, borders as wide as the window")
        << startWindow << QMargins(outer.width() / 2, 0, outer.width() - outer.width() / 2, 0);
}

// The outer size is the definition's in each dimension where the frame
// leaves room for the controls (and the menu bar); where it leaves too
// little, the window is just large enough for them instead of cutting its
// lowest or rightmost controls. A client size stays the client size whatever
// the frame (the countdown's height).
void TestGeometry::windowSizeForDefinition()
{
    QFETCH(Definition, definition);
    QFETCH(QMargins, frame);
    const SizeRequest &asked = definition.asked;
    const QSize got = toolkit::windowSizeFor(asked, QSize(100, 100), frame, definition.menuHeight,
                                             definition.controls);
    const QSize outer = toolkit::outerSize(got, frame);
    QCOMPARE(outer, QSize(got.width() + frame.left() + frame.right(), got.height() + frame.top() + frame.bottom()));

    // What the controls need, and what the definition's outer size leaves
    // inside this frame.
    const QSize needs(definition.controls.width(), definition.controls.height() + definition.menuHeight);
    const QSize room = asked.outer.shrunkBy(frame);
    if (asked.client.width() > 0)
        QCOMPARE(got.width(), asked.client.width());
    else if (room.width() >= needs.width())
        QCOMPARE(outer.width(), asked.outer.width());
    else
        QCOMPARE(got.width(), needs.width());
    if (asked.client.height() > 0)
        QCOMPARE(got.height(), asked.client.height() + definition.menuHeight);
    else if (room.height() >= needs.height())
        QCOMPARE(outer.height(), asked.outer.height());
    else
        QCOMPARE(got.height(), needs.height());
}

void TestGeometry::unsetDimensionKeepsCurrentSize()
{
    const QMargins &frame = frames::openbox;
    const int across = frame.left() + frame.right();
    // Only the width asked for: the height stays what it was, as long as it
    // holds the controls.
    SizeRequest widthOnly{{400, -1}, {-1, -1}};
    QCOMPARE(toolkit::windowSizeFor(widthOnly, QSize(300, 250), frame, menu, QSize(200, 100)),
             QSize(400 - across, 250));
    QCOMPARE(toolkit::windowSizeFor(widthOnly, QSize(300, 50), frame, menu, QSize(200, 100)),
             QSize(400 - across, 100 + menu));
    // A client size stays the client size whatever the frame.
    const QSize client = definition("Form3").asked.client;
    SizeRequest clientOnly{{-1, -1}, client};
    for (const QMargins &other : {frames::xfwm4, frames::mutter})
        QCOMPARE(toolkit::windowSizeFor(clientOnly, QSize(1, 1), other, menu, QSize()), client + QSize(0, menu));
}

void TestGeometry::centredPlacement_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("area");

    const QRect startWindow(toolkit::centredIn(outerOf("Form1"), screen), outerOf("Form1"));
    QTest::newRow("start window on the screen") << outerOf("Form1") << screen;
    QTest::newRow("board on the screen") << outerOf("Form2") << screen;
    QTest::newRow("board on the screen, a pixel taller and wider") << outerOf("Form2") + QSize(1, 1) << screen;
    QTest::newRow("screen not at the origin")
        << outerOf("Form1") << QRect(QPoint(screen.width(), 0), QSize(1920, 1080));
    // The About window is larger than the start window it is centred over:
    // the difference is negative, with and without an odd pixel.
    QTest::newRow("About over the start window") << outerOf("Form4") << startWindow;
    QTest::newRow("About over the start window, a pixel taller and wider")
        << outerOf("Form4") + QSize(1, 1) << startWindow;
}

// Centred: as much room left as right and above as below, and where the
// difference is odd the odd pixel goes right and down, also when the window
// is larger than the area.
void TestGeometry::centredPlacement()
{
    QFETCH(QSize, outer);
    QFETCH(QRect, area);
    const QPoint at = toolkit::centredIn(outer, area);
    const int left = at.x() - area.x();
    const int right = area.x() + area.width() - (at.x() + outer.width());
    const int above = at.y() - area.y();
    const int below = area.y() + area.height() - (at.y() + outer.height());
    QVERIFY2(right - left == 0 || right - left == 1, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
    QVERIFY2(below - above == 0 || below - above == 1, qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
}

void TestGeometry::wholeOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("position");

    const QSize board = outerOf("Form2");
    const QPoint centred = toolkit::centredIn(board, screen);
    const QPoint flush(screen.width() - board.width(), screen.height() - board.height());
    QTest::newRow("inside stays") << QRect(centred, board) << centred;
    QTest::newRow("past the right and bottom edges") << QRect(flush + QPoint(173, 206), board) << flush;
    QTest::newRow("above and left of the screen") << QRect(QPoint(-1, -1), outerOf("Form1")) << QPoint(0, 0);
    QTest::newRow("larger than the screen") << QRect(QPoint(5, 5), screen.size() + QSize(20, 76)) << QPoint(0, 0);
}

void TestGeometry::wholeOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, position);
    QCOMPARE(toolkit::wholeOnScreen(frame, screen), position);
}

void TestGeometry::clientPositionInsideFrame()
{
    const QPoint at = toolkit::centredIn(outerOf("Form1"), screen);
    for (const QMargins &frame : {frames::openbox, frames::mutter, frames::none})
        QCOMPARE(toolkit::clientPosition(at, frame), at + QPoint(frame.left(), frame.top()));
}

void TestGeometry::decorationShrink_data()
{
    QTest::addColumn<QSize>("reported");
    QTest::addColumn<QMargins>("decoration");
    QTest::addColumn<bool>("shrink");

    const QMargins &qt = frames::qtDecoration;
    const QSize shown = outerOf("Form1").shrunkBy(qt);
    QTest::newRow("less one decoration") << shown.shrunkBy(qt) << qt << true;
    QTest::newRow("less the title bar only") << shown.shrunkBy(QMargins(qt.left(), qt.top(), qt.right(), 0)) << qt
                                             << false;
    QTest::newRow("the player's own smaller size") << QSize(300, 200) << qt << false;
    QTest::newRow("unchanged") << shown << qt << false;
    QTest::newRow("no decoration") << shown << frames::none << false;
}

void TestGeometry::decorationShrink()
{
    QFETCH(QSize, reported);
    QFETCH(QMargins, decoration);
    QFETCH(bool, shrink);
    const QSize shown = outerOf("Form1").shrunkBy(frames::qtDecoration);
    QCOMPARE(toolkit::isDecorationShrink(shown, reported, decoration), shrink);
}

// Two monitors side by side, the right one larger, as a player's desk has them.
void TestGeometry::monitorOfFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("monitor");

    QTest::newRow("whole on the left") << QRect(476, 363, 328, 297) << 0;
    QTest::newRow("whole on the right") << QRect(1756, 391, 328, 297) << 1;
    QTest::newRow("across the seam, centre on the right") << QRect(1200, 300, 384, 322) << 1;
    QTest::newRow("across the seam, centre on the left") << QRect(1000, 300, 384, 322) << 0;
    QTest::newRow("centre below the left monitor, mostly on the right")
        << QRect(1100, 900, 553, 437) << 1;
    QTest::newRow("on none") << QRect(4000, 4000, 328, 297) << -1;
}

void TestGeometry::monitorOfFrame()
{
    QFETCH(QRect, frame);
    QFETCH(int, monitor);
    const QList<QRect> monitors{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    QCOMPARE(toolkit::monitorOf(frame, monitors), monitor);
}

// A panel's strut takes its strip out of the area where a frame is kept: a
// frame centred on a short screen moves below a top panel, or above a bottom
// one, by the least distance, its title bar first.
void TestGeometry::keptInWorkArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("position");

    const QRect topPanel(0, 60, 1280, 440), bottomPanel(0, 0, 1280, 440);
    QTest::newRow("start window clear of a top panel") << QRect(476, 101, 328, 297) << topPanel << QPoint(476, 101);
    QTest::newRow("start window under a top panel") << QRect(476, 20, 328, 297) << topPanel << QPoint(476, 60);
    QTest::newRow("board taller than the work area, top panel")
        << QRect(363, 14, 553, 471) << topPanel << QPoint(363, 60);
    QTest::newRow("board over a bottom panel") << QRect(363, 14, 553, 400) << bottomPanel << QPoint(363, 14);
    QTest::newRow("board taller than the work area, bottom panel")
        << QRect(363, 14, 553, 471) << bottomPanel << QPoint(363, 0);
}

void TestGeometry::keptInWorkArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, workArea);
    QFETCH(QPoint, position);
    QCOMPARE(toolkit::wholeOnScreen(frame, workArea), position);
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
