// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Draws the "stop" picture shown when a round is halted: the word СТОП! in
// chunky felt-pen letters on a pale-blue card, underlined in red, with a pair
// of eyes peeking out of the О and a heart for the dot of the exclamation mark.
//
// Everything is built from strokes and polygons (no fonts), and the wobble comes
// from a fixed-seed generator, so the picture is the same on every machine.
//
//   draw_stop [output.jpg]      (default: stop.jpg)

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kWidth = 334;
constexpr int kHeight = 132;

constexpr qreal kStroke = 15.0;     // letter stroke
constexpr qreal kOutline = 4.0;     // dark rim around each stroke, per side

const QColor kBackground(0xd6, 0xea, 0xfb);
const QColor kInk(0x26, 0x1c, 0x3a);          // outlines and pupils
const QColor kMagenta(0xe0, 0x22, 0xc4);
const QColor kGreen(0x22, 0xa8, 0x2c);
const QColor kBlue(0x1f, 0x4f, 0xe6);
const QColor kYellow(0xff, 0xe2, 0x1a);
const QColor kRed(0xe8, 0x1a, 0x1a);

// Small xorshift generator: same sequence everywhere, unlike std distributions.
class Wobble {
public:
    explicit Wobble(std::uint32_t seed) : m_state(seed) {}

    // Uniform value in [-amount, amount].
    qreal operator()(qreal amount)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return amount * (2.0 * (m_state % 10001) / 10000.0 - 1.0);
    }

    QPointF shake(QPointF p, qreal amount) { return {p.x() + (*this)(amount), p.y() + (*this)(amount)}; }

private:
    std::uint32_t m_state;
};

using Stroke = std::vector<QPointF>;

// Points along a straight line with a little sideways tremble.
Stroke line(Wobble &w, QPointF from, QPointF to, int pieces = 4, qreal shake = 1.6)
{
    Stroke s;
    for (int i = 0; i <= pieces; ++i) {
        const qreal t = qreal(i) / pieces;
        s.push_back(w.shake(from + (to - from) * t, i == 0 || i == pieces ? 0.8 : shake));
    }
    return s;
}

// Points along part of an ellipse; angles in degrees, 0 = east, counter-clockwise.
Stroke arc(Wobble &w, QPointF centre, qreal rx, qreal ry, qreal fromDeg, qreal toDeg, int pieces, qreal shake = 1.8)
{
    Stroke s;
    for (int i = 0; i <= pieces; ++i) {
        const qreal a = (fromDeg + (toDeg - fromDeg) * i / pieces) * std::numbers::pi / 180.0;
        s.push_back(w.shake({centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a)}, shake));
    }
    return s;
}

// A smooth pen path through the stroke's points (midpoint quadratic curves).
QPainterPath penPath(const Stroke &s)
{
    QPainterPath path(s.front());
    if (s.size() == 2) {
        path.lineTo(s.back());
        return path;
    }
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        const QPointF mid = (s[i] + s[i + 1]) / 2.0;
        path.quadTo(s[i], i + 2 == s.size() ? s[i + 1] : mid);
    }
    return path;
}

// One letter: every stroke gets its dark rim first, then the colour on top,
// so the rim of one stroke never cuts across another stroke of the same letter.
void drawLetter(QPainter &p, const std::vector<Stroke> &strokes, const QColor &colour, qreal width = kStroke)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, width + 2 * kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Stroke &s : strokes)
        p.drawPath(penPath(s));
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Stroke &s : strokes)
        p.drawPath(penPath(s));
    // A lighter streak along each stroke, as a felt pen leaves when it runs dry-ish.
    p.setPen(QPen(colour.lighter(135), width * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.save();
    p.translate(-width * 0.18, -width * 0.18);
    for (const Stroke &s : strokes)
        p.drawPath(penPath(s));
    p.restore();
}

void drawEye(QPainter &p, QPointF centre, qreal rx, qreal ry, QPointF look)
{
    p.setPen(QPen(kInk, 2.2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(centre + look, rx * 0.5, ry * 0.5);
    p.setBrush(Qt::white);
    p.drawEllipse(centre + look + QPointF(-1.6, -2.0), 1.4, 1.4);   // glint
}

QPainterPath heart(QPointF top, qreal size)
{
    // Two lobes meeting in a point at the bottom; 'top' is the notch between the lobes.
    const qreal s = size;
    QPainterPath h(top);
    h.cubicTo(top + QPointF(0.05 * s, -0.45 * s), top + QPointF(0.75 * s, -0.45 * s), top + QPointF(0.62 * s, 0.12 * s));
    h.cubicTo(top + QPointF(0.55 * s, 0.45 * s), top + QPointF(0.15 * s, 0.62 * s), top + QPointF(0.0, 0.9 * s));
    h.cubicTo(top + QPointF(-0.15 * s, 0.62 * s), top + QPointF(-0.55 * s, 0.45 * s), top + QPointF(-0.62 * s, 0.12 * s));
    h.cubicTo(top + QPointF(-0.75 * s, -0.45 * s), top + QPointF(-0.05 * s, -0.45 * s), top);
    h.closeSubpath();
    return h;
}

QImage drawStop()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(kBackground);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Wobble w(0x5709u);

    constexpr qreal top = 19.0;
    constexpr qreal bottom = 93.0;
    constexpr qreal middle = (top + bottom) / 2.0;

    // Red underline first, so the letters' rims sit over it where they meet.
    {
        const Stroke under = line(w, {16, 114}, {318, 111}, 7, 2.0);
        p.setPen(QPen(kRed, 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(penPath(under));
    }

    // С: an open ring, gap on the right.
    drawLetter(p, {arc(w, {46, middle}, 26, (bottom - top) / 2, 48, 318, 10)}, kMagenta);

    // Т: a slightly tilted bar and a stem.
    drawLetter(p,
               {line(w, {88, top + 2}, {146, top - 1}, 4),
                line(w, {117, top + 1}, {115, bottom}, 5)},
               kGreen);

    // О: a full ring that does not quite close on itself, like a quick pen loop.
    const QPointF oCentre(188, middle);
    drawLetter(p, {arc(w, oCentre, 27, (bottom - top) / 2, 100, 100 + 372, 14)}, kBlue);
    drawEye(p, oCentre + QPointF(-8.5, -6), 7, 10, {2.4, 2.2});
    drawEye(p, oCentre + QPointF(8.5, -6), 7, 10, {2.4, 2.2});

    // П: two legs and a lid.
    drawLetter(p,
               {line(w, {240, top + 1}, {241, bottom}, 5),
                line(w, {240, top + 1}, {285, top}, 3),
                line(w, {285, top}, {288, bottom - 1}, 5)},
               kMagenta);

    // !: a tapering wedge, drawn as a polygon so it can be fat at the top.
    {
        const QPolygonF wedge{w.shake({304, 13}, 1.0), w.shake({318, 11}, 1.0), w.shake({325, 15}, 1.0),
                              w.shake({320, 46}, 1.2), w.shake({317, 65}, 1.0), w.shake({311, 66}, 1.0),
                              w.shake({307, 46}, 1.2), w.shake({300, 17}, 1.0)};
        QPainterPath path;
        path.addPolygon(wedge);
        path.closeSubpath();
        p.setPen(QPen(kInk, 2 * kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kYellow);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.drawPath(path);   // yellow over the inner half of the rim: an even dark border outside only
    }

    // The dot of the exclamation mark is a little red heart.
    {
        const QPainterPath h = heart({313, 81}, 22);
        p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kRed);
        p.drawPath(h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(307, 80), 2.6, 2.0);   // shine
    }

    p.end();
    return img;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);   // image-format plugins need an application object
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stop.jpg");

    QImageWriter writer(out, "jpg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(drawStop())) {
        std::fprintf(stderr, "draw_stop: cannot write %s: %s\n", qPrintable(out), qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
