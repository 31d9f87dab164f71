// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The windows on a high-density screen. Run once per scale factor, with
// QT_SCALE_FACTOR set by ctest: every control stands where its definition
// puts it, in the definition's 96-dpi pixels, and is painted in device pixels
// at that rectangle times the factor; texts are drawn that much larger; the
// pixel-art icons and glyphs are enlarged pixel by pixel, never blurred.

#include "testing.h"

#include "toolkit/controls.h"

#include <QFontInfo>
#include <QJsonObject>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

qreal scaleFactor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s).toDouble();
}

// One control as its window definition gives it.
struct Control {
    QString name;
    QString className;
    QRect rect;       // relative to the control it lies in
    int fontHeight;   // pixel height of its own font, 0 when it has none
};

// One window definition: the outer or client size and its controls.
struct Definition {
    QString window;
    QSize outer;      // from Width and Height, when given
    QSize client;     // from ClientWidth and ClientHeight, when given
    int fontHeight = 0;
    QList<Control> controls;
};

// Every window definition, as the tests' reader of the definitions gives it
// (definitionOf()).
QList<Definition> definitions()
{
    QList<Definition> all;
    for (const QString &window : definedWindows()) {
        const QJsonObject data = definitionOf(window);
        Definition def;
        def.window = window;
        if (data.contains(u"outer"))
            def.outer = sizeOf(data[u"outer"]);
        if (data.contains(u"client"))
            def.client = sizeOf(data[u"client"]);
        def.fontHeight = data[u"font"].toInt();
        const QJsonObject rects = data[u"controls"].toObject();
        const QJsonObject classes = data[u"classes"].toObject();
        const QJsonObject fonts = data[u"fonts"].toObject();
        for (auto control = rects.begin(); control != rects.end(); ++control) {
            def.controls.append({control.key(), classes[control.key()].toString(), rectOf(control.value()),
                                 fonts[control.key()].toInt()});
        }
        all << def;
    }
    return all;
}

// A length in device pixels for a logical length, as the backing store
// rounds it.
int device(int logical)
{
    return int(std::lround(logical * scaleFactor()));
}

// Height in pixels of the ink in `image`: the rows holding a pixel that
// differs clearly from the background colour of its top left corner.
int inkHeight(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = img.pixel(0, 0);
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int diff = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                             + std::abs(qBlue(p) - qBlue(background));
            if (diff > 192) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The same text in the same font drawn at one device pixel per pixel.
int referenceInkHeight(const QFont &font, const QString &text, QColor ink, QColor background)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(4, 4 + metrics.ascent(), text);
    painter.end();
    return inkHeight(image);
}

// Where `glyph` appears pixel for pixel (its opaque pixels) in `image`, or a
// null point when it appears nowhere.
QPoint findExactly(const QImage &glyph, const QImage &image)
{
    const QImage g = glyph.convertToFormat(QImage::Format_ARGB32);
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int oy = 0; oy + g.height() <= img.height(); ++oy) {
        for (int ox = 0; ox + g.width() <= img.width(); ++ox) {
            bool all = true;
            for (int y = 0; y < g.height() && all; ++y) {
                for (int x = 0; x < g.width(); ++x) {
                    const QRgb p = g.pixel(x, y);
                    if (qAlpha(p) == 255 && img.pixel(ox + x, oy + y) != p) {
                        all = false;
                        break;
                    }
                }
            }
            if (all)
                return {ox + 1, oy + 1};  // +1 keeps an origin match non-null
        }
    }
    return {};
}

// Lists the pixels of `scaled` that are none of the source pixels they lie
// on (or next to, for the rounding of an uneven factor): a smoothed picture
// has blended colours that no source pixel has.
QStringList blendedPixels(const QImage &source, const QImage &scaled)
{
    const QImage s = source.convertToFormat(QImage::Format_ARGB32);
    const QImage t = scaled.convertToFormat(QImage::Format_ARGB32);
    QStringList wrong;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const int sx = x * s.width() / t.width();
            const int sy = y * s.height() / t.height();
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint p(sx + dx, sy + dy);
                    found = s.rect().contains(p) && s.pixel(p) == t.pixel(x, y);
                }
            }
            if (!found)
                wrong << QStringLiteral("(%1,%2)").arg(x).arg(y);
        }
    }
    return wrong;
}

} // namespace

class TestHighDpi : public WindowSetTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowSizes();
    void controlRectangles_data();
    void controlRectangles();
    void textsScale_data();
    void textsScale();
    void iconsStaySharp();
    void glyphsStaySharp();

private:
    void prepare() override;
};

void TestHighDpi::initTestCase()
{
    qInfo("scale factor %g", scaleFactor());
}

// Every test looks at the four windows on the screen.
void TestHighDpi::prepare()
{
    for (TForm *form : Application->forms()) {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The factor reaches the windows: one logical pixel is `factor` device pixels.
        QCOMPARE(form->devicePixelRatioF(), scaleFactor());
    }
}

void TestHighDpi::windowSizes()
{
    for (const Definition &def : definitions()) {
        TForm *form = formNamed(def.window);
        QVERIFY2(form, qPrintable(def.window));
        // Sizes stay the definition's in logical pixels ...
        if (def.outer.isValid())
            QCOMPARE(QSize(form->Width(), form->Height()), def.outer);
        if (def.client.isValid())
            QCOMPARE(QSize(form->ClientWidth(), form->ClientHeight()), def.client);
        // ... and the window is painted at its size times the factor.
        const QImage painted = form->grab().toImage();
        QCOMPARE(painted.size(), QSize(device(form->width()), device(form->height())));
    }
}

void TestHighDpi::controlRectangles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    for (const Definition &def : definitions()) {
        for (const Control &control : def.controls) {
            QTest::addRow("%s.%s", qPrintable(def.window), qPrintable(control.name))
                << def.window << control.name << control.rect;
        }
    }
}

void TestHighDpi::controlRectangles()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    TForm *form = formNamed(window);
    QVERIFY(form);
    QWidget *control = form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));

    // A label that sizes itself to its text keeps only its place.
    auto *label = qobject_cast<TLabel *>(control);
    const bool sizesItself = label && label->AutoSize();
    QCOMPARE(control->pos(), rect.topLeft());
    if (!sizesItself)
        QCOMPARE(control->size(), rect.size());

    // In device pixels the control stands at its rectangle times the factor,
    // and is painted that large (a half device pixel rounds either way at 1.5).
    const qreal ratio = control->devicePixelRatioF();
    QCOMPARE(ratio, scaleFactor());
    const QRectF inDevice(QPointF(control->mapTo(form, QPoint(0, 0))) * ratio,
                          QSizeF(control->size()) * ratio);
    const QRectF scaled(QPointF(control->parentWidget()->mapTo(form, rect.topLeft())) * scaleFactor(),
                        QSizeF(rect.size()) * scaleFactor());
    QCOMPARE(inDevice.topLeft(), scaled.topLeft());
    if (!sizesItself)
        QCOMPARE(inDevice.size(), scaled.size());
    if (!sizesItself) {
        const QSize painted = control->grab().size();
        QVERIFY2(std::abs(painted.width() - rect.width() * scaleFactor()) <= 1
                     && std::abs(painted.height() - rect.height() * scaleFactor()) <= 1,
                 qPrintable(u"painted %1 x %2"_s.arg(painted.width()).arg(painted.height())));
    }
}

void TestHighDpi::textsScale_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    for (const Definition &def : definitions()) {
        for (const Control &control : def.controls) {
            if (control.className != u"TLabel")
                continue;
            QTest::addRow("%s.%s", qPrintable(def.window), qPrintable(control.name))
                << def.window << control.name
                << (control.fontHeight ? control.fontHeight : def.fontHeight);
        }
    }
}

void TestHighDpi::textsScale()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, pixels);
    TForm *form = formNamed(window);
    QVERIFY2(form, qPrintable(window));
    TLabel *label = form->findChild<TLabel *>(name);
    QVERIFY(label);
    if (label->text().trimmed().isEmpty())
        QSKIP("the label shows no text at start");

    // The font keeps the definition's pixel height in logical pixels ...
    QCOMPARE(QFontInfo(label->font()).pixelSize(), pixels);

    // ... and its letters are drawn `factor` times as tall in device pixels
    // as the same text drawn one to one (a pixel either way for hinting).
    const QImage painted = label->grab().toImage();
    const int drawn = inkHeight(painted);
    const QColor ink = label->palette().color(QPalette::WindowText);
    const QColor background = painted.pixelColor(0, 0);
    const int reference = referenceInkHeight(label->font(), label->text(), ink, background);
    QVERIFY(reference > 0);
    QVERIFY2(std::abs(drawn - reference * scaleFactor()) <= 1.5 + reference * scaleFactor() * 0.04,
             qPrintable(u"text %1 device pixels tall, %2 at one to one"_s.arg(drawn).arg(reference)));
}

void TestHighDpi::iconsStaySharp()
{
    const qreal factor = scaleFactor();
    QList<std::pair<QString, QIcon>> icons{{u"application"_s, QApplication::windowIcon()}};
    for (TForm *form : Application->forms()) {
        if (form->testAttribute(Qt::WA_SetWindowIcon))
            icons.append({form->objectName(), form->windowIcon()});
    }
    for (const auto &[owner, icon] : icons) {
        const QImage source = icon.pixmap(QSize(32, 32), 1.0).toImage();
        QCOMPARE(source.size(), QSize(32, 32));
        const QPixmap scaled = icon.pixmap(QSize(32, 32), factor);
        QCOMPARE(scaled.size(), QSize(device(32), device(32)));
        const QStringList wrong = blendedPixels(source, scaled.toImage());
        QVERIFY2(wrong.isEmpty(), qPrintable(owner + u": blended pixels at "_s + wrong.mid(0, 8).join(u' ')));
    }
}

void TestHighDpi::glyphsStaySharp()
{
    // Each glyph button shows its glyph enlarged pixel by pixel, at whole
    // device pixels: found exactly in what the button paints.
    int buttons = 0;
    for (TForm *form : Application->forms()) {
        for (TBitBtn *button : form->findChildren<TBitBtn *>()) {
            ++buttons;
            const QImage glyph = button->icon().pixmap(button->iconSize(), 1.0).toImage();
            const QPixmap scaled = button->icon().pixmap(button->iconSize(), scaleFactor());
            QCOMPARE(scaled.size(), button->iconSize() * scaleFactor());
            const QStringList wrong = blendedPixels(glyph, scaled.toImage());
            QVERIFY2(wrong.isEmpty(), qPrintable(button->objectName() + u": blended pixels at "_s
                                                 + wrong.mid(0, 8).join(u' ')));
            const QImage painted = button->grab().toImage();
            QVERIFY2(!findExactly(scaled.toImage(), painted).isNull(),
                     qPrintable(form->objectName() + u'.' + button->objectName()
                                + u": the glyph is not painted pixel for pixel"_s));
        }
    }
    QVERIFY(buttons >= 2);  // Start and the About window's OK
}

ZUMBALO_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
