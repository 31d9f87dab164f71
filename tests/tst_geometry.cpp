// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The window layer's arithmetic, apart from any window: the size asked of the
// window system for each definition inside the frames real window managers
// draw, and where a placement rule puts the frame.

#include "toolkit/geometry.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTest>

using toolkit::SizeRequest;

namespace {

// The frames as the window managers report them in _NET_FRAME_EXTENTS
// (left, right, top, bottom there; QMargins takes left, top, right, bottom),
// and the decoration Qt draws itself on Wayland.
const QMargins openbox(1, 20, 1, 5);
const QMargins xfwm4(5, 29, 5, 5);
const QMargins mutter(0, 37, 0, 0);
const QMargins kwin(0, 41, 0, 0);
const QMargins qtDecoration(3, 30, 3, 3);
const QMargins noFrame;

// A menu bar height as the game's font gives it; any height does for the
// arithmetic.
constexpr int menu = 20;

// The definitions: outer size or client size, menu bar or none, and the
// bounding box of the controls below the menu bar (labels left out).
struct Definition {
    SizeRequest asked;
    int menuHeight;
    QSize controls;
};
const Definition startWindow{{{328, 297}, {-1, -1}}, menu, {262, 241}};
const Definition board{{{553, 430}, {-1, -1}}, menu, {531, 377}};
const Definition countdown{{{355, -1}, {-1, 231}}, 0, {0, 0}};
const Definition countdownAtGo{{{452, -1}, {-1, 231}}, 0, {0, 0}};
const Definition about{{{384, 319}, {-1, -1}}, 0, {366, 281}};

const QRect screen(0, 0, 1280, 1024);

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
};

void TestGeometry::windowSizeForDefinition_data()
{
    QTest::addColumn<Definition>("definition");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("size");   // the window's own size, menu bar included
    QTest::addColumn<QSize>("outer");  // what the player sees, frame included

    // The outer size is the definition's wherever the frame leaves room for
    // the controls; a taller frame makes the window taller instead of
    // cutting its lowest controls.
    QTest::newRow("start window, openbox") << startWindow << openbox << QSize(326, 272) << QSize(328, 297);
    QTest::newRow("start window, xfwm4") << startWindow << xfwm4 << QSize(318, 263) << QSize(328, 297);
    QTest::newRow("start window, mutter") << startWindow << mutter << QSize(328, 261) << QSize(328, 298);
    QTest::newRow("start window, kwin") << startWindow << kwin << QSize(328, 261) << QSize(328, 302);
    QTest::newRow("start window, Qt decoration") << startWindow << qtDecoration << QSize(322, 264) << QSize(328, 297);
    QTest::newRow("start window, no frame yet") << startWindow << noFrame << QSize(328, 297) << QSize(328, 297);
    QTest::newRow("board, openbox") << board << openbox << QSize(551, 405) << QSize(553, 430);
    QTest::newRow("board, xfwm4") << board << xfwm4 << QSize(543, 397) << QSize(553, 431);
    QTest::newRow("board, mutter") << board << mutter << QSize(553, 397) << QSize(553, 434);
    QTest::newRow("board, kwin") << board << kwin << QSize(553, 397) << QSize(553, 438);
    QTest::newRow("board, Qt decoration") << board << qtDecoration << QSize(547, 397) << QSize(553, 430);
    // The countdown's height is a client height, its width an outer width.
    QTest::newRow("countdown, openbox") << countdown << openbox << QSize(353, 231) << QSize(355, 256);
    QTest::newRow("countdown, xfwm4") << countdown << xfwm4 << QSize(345, 231) << QSize(355, 265);
    QTest::newRow("countdown, mutter") << countdown << mutter << QSize(355, 231) << QSize(355, 268);
    QTest::newRow("countdown, Qt decoration") << countdown << qtDecoration << QSize(349, 231) << QSize(355, 264);
    QTest::newRow("countdown at GO!, openbox") << countdownAtGo << openbox << QSize(450, 231) << QSize(452, 256);
    QTest::newRow("countdown at GO!, kwin") << countdownAtGo << kwin << QSize(452, 231) << QSize(452, 272);
    QTest::newRow("About, openbox") << about << openbox << QSize(382, 294) << QSize(384, 319);
    QTest::newRow("About, xfwm4") << about << xfwm4 << QSize(374, 285) << QSize(384, 319);
    QTest::newRow("About, mutter") << about << mutter << QSize(384, 282) << QSize(384, 319);
    QTest::newRow("About, kwin") << about << kwin << QSize(384, 281) << QSize(384, 322);
    QTest::newRow("About, Qt decoration") << about << qtDecoration << QSize(378, 286) << QSize(384, 319);
}

void TestGeometry::windowSizeForDefinition()
{
    QFETCH(Definition, definition);
    QFETCH(QMargins, frame);
    QFETCH(QSize, size);
    QFETCH(QSize, outer);
    const QSize got = toolkit::windowSizeFor(definition.asked, QSize(100, 100), frame, definition.menuHeight,
                                             definition.controls);
    QCOMPARE(got, size);
    QCOMPARE(toolkit::outerSize(got, frame), outer);
}

void TestGeometry::unsetDimensionKeepsCurrentSize()
{
    // Only the width asked for: the height stays what it was, as long as it
    // holds the controls.
    SizeRequest widthOnly{{400, -1}, {-1, -1}};
    QCOMPARE(toolkit::windowSizeFor(widthOnly, QSize(300, 250), openbox, menu, QSize(200, 100)), QSize(398, 250));
    QCOMPARE(toolkit::windowSizeFor(widthOnly, QSize(300, 50), openbox, menu, QSize(200, 100)), QSize(398, 120));
    // A client size stays the client size whatever the frame.
    SizeRequest client{{-1, -1}, {355, 231}};
    QCOMPARE(toolkit::windowSizeFor(client, QSize(1, 1), xfwm4, menu, QSize()), QSize(355, 251));
    QCOMPARE(toolkit::windowSizeFor(client, QSize(1, 1), mutter, menu, QSize()), QSize(355, 251));
}

void TestGeometry::centredPlacement_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("start window on the screen") << QSize(328, 297) << screen << QPoint(476, 363);
    // 727 and 593 pixels to share: the odd one goes right and down.
    QTest::newRow("board on the screen, xfwm4") << QSize(553, 431) << screen << QPoint(363, 296);
    QTest::newRow("screen not at the origin") << QSize(328, 297) << QRect(1280, 0, 1920, 1080) << QPoint(2076, 391);
    // The About window is larger than the start window it is centred over.
    QTest::newRow("About over the start window")
        << QSize(384, 319) << QRect(476, 363, 328, 297) << QPoint(448, 352);
    QTest::newRow("About over the start window, odd")
        << QSize(385, 320) << QRect(476, 363, 328, 297) << QPoint(447, 351);
}

void TestGeometry::centredPlacement()
{
    QFETCH(QSize, outer);
    QFETCH(QRect, area);
    QFETCH(QPoint, position);
    QCOMPARE(toolkit::centredIn(outer, area), position);
}

void TestGeometry::wholeOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("inside stays") << QRect(363, 297, 553, 430) << QPoint(363, 297);
    QTest::newRow("past the right and bottom edges") << QRect(900, 800, 553, 430) << QPoint(727, 594);
    QTest::newRow("above and left of the screen") << QRect(-1, -1, 328, 297) << QPoint(0, 0);
    QTest::newRow("larger than the screen") << QRect(5, 5, 1300, 1100) << QPoint(0, 0);
}

void TestGeometry::wholeOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, position);
    QCOMPARE(toolkit::wholeOnScreen(frame, screen), position);
}

void TestGeometry::clientPositionInsideFrame()
{
    QCOMPARE(toolkit::clientPosition(QPoint(476, 363), openbox), QPoint(477, 383));
    QCOMPARE(toolkit::clientPosition(QPoint(476, 363), mutter), QPoint(476, 400));
    QCOMPARE(toolkit::clientPosition(QPoint(476, 363), noFrame), QPoint(476, 363));
}

void TestGeometry::decorationShrink_data()
{
    QTest::addColumn<QSize>("reported");
    QTest::addColumn<QMargins>("decoration");
    QTest::addColumn<bool>("shrink");

    QTest::newRow("less one decoration") << QSize(316, 231) << qtDecoration << true;
    QTest::newRow("less the title bar only") << QSize(316, 234) << qtDecoration << false;
    QTest::newRow("the player's own smaller size") << QSize(300, 200) << qtDecoration << false;
    QTest::newRow("unchanged") << QSize(322, 264) << qtDecoration << false;
    QTest::newRow("no decoration") << QSize(322, 264) << noFrame << false;
}

void TestGeometry::decorationShrink()
{
    QFETCH(QSize, reported);
    QFETCH(QMargins, decoration);
    QFETCH(bool, shrink);
    QCOMPARE(toolkit::isDecorationShrink(QSize(322, 264), reported, decoration), shrink);
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
