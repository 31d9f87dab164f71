// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/appearance.h"

#include "toolkit/memo.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <array>

namespace toolkit {

namespace {

struct NamedColor {
    const char *name;
    QRgb rgb;
};

constexpr std::array kColors{
    NamedColor{"clBlack", 0x000000},   NamedColor{"clMaroon", 0x800000},
    NamedColor{"clGreen", 0x008000},   NamedColor{"clOlive", 0x808000},
    NamedColor{"clNavy", 0x000080},    NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x008080},    NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0},  NamedColor{"clRed", 0xFF0000},
    NamedColor{"clLime", 0x00FF00},    NamedColor{"clYellow", 0xFFFF00},
    NamedColor{"clBlue", 0x0000FF},    NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0x00FFFF},    NamedColor{"clWhite", 0xFFFFFF},
    // System colours, fixed to their usual values so windows look the same everywhere.
    NamedColor{"clWindowText", 0x000000}, NamedColor{"clWindow", 0xFFFFFF},
    NamedColor{"clBtnFace", 0xC0C0C0},
};

// Faces that stand in for a font the system lacks where a family of the same
// kind would not do. The countdown's line of nine underscores is in "Creepy",
// a heavy display face, at 11 pixels: the thin underscores of the script and
// sans faces show there as one faint line, while the bold typewriter face
// draws nine separate dashes in the full colour.
struct FallbackFace {
    const char *requested;
    const char *family;
    bool bold;
};

constexpr std::array kFallbackFaces{
    FallbackFace{"Creepy", "Nimbus Mono PS", true},
};

void applyFallbackFace(QFont &font)
{
    for (const FallbackFace &face : kFallbackFaces) {
        if (font.family() == QLatin1String(face.requested)
            && !QFontDatabase::hasFamily(font.family())) {
            font.setFamily(QString::fromLatin1(face.family));
            if (face.bold)
                font.setBold(true);
        }
    }
}

} // namespace

QColor namedColor(const QString &name)
{
    for (const NamedColor &c : kColors) {
        if (name == QLatin1String(c.name))
            return QColor::fromRgb(c.rgb);
    }
    return {};
}

FontSpec parseFont(const QString &text)
{
    FontSpec result;
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return result;
    bool heightOk = false;
    const int height = parts[1].trimmed().toInt(&heightOk);
    if (!heightOk || height == 0)
        return result;

    QFont font(parts[0].trimmed());
    // A negative height is the character height; a positive one includes the
    // internal leading, which is about a fifth of it for the fonts we use.
    font.setPixelSize(height < 0 ? -height : qMax(1, height * 4 / 5));
    font.setBold(false);
    font.setItalic(false);
    result.valid = true;
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QString token = parts[i].trimmed();
        if (token == u"bold")
            font.setBold(true);
        else if (token == u"italic")
            font.setItalic(true);
        else if (token == u"underline")
            font.setUnderline(true);
        else if (QColor c = namedColor(token); c.isValid())
            result.color = c;
        else
            result.valid = false;
    }
    applyFallbackFace(font);
    result.font = font;
    return result;
}

void installFontSubstitutes()
{
    // The nearest Debian fonts of the same kind: sans for the UI font and Arial,
    // serif for Times New Roman, the Bookman revival for Bookman Old Style, and
    // for the countdown's display font a face whose underscores show at 11
    // pixels (its bold weight is chosen in applyFallbackFace).
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Bookman Old Style"),
                               {QStringLiteral("URW Bookman"), QStringLiteral("URW Bookman L"),
                                QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Creepy"),
                               {QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono")});
}

namespace {

// The family a window definition names, or else the first of its substitutes
// that is installed. Qt would come to the same family through the
// substitution table, but only after two fontconfig sorts of every installed
// font for each family and size (one for the missing name, one for the
// fallbacks of the substitute); naming the installed family skips both. Where
// none of them is installed the name stays, and Qt's own matching decides.
QFont withInstalledFamily(QFont font)
{
    const QString family = font.family();
    if (family.isEmpty())
        return font;
    // Asking the font database costs a fontconfig substitution each time, and
    // the definitions name the same few families over and over; the fonts
    // installed do not change while the program runs.
    static QHash<QString, QString> installed;
    auto known = installed.constFind(family);
    if (known == installed.constEnd()) {
        QString choice = family;
        if (!QFontDatabase::hasFamily(family)) {
            const QStringList substitutes = QFont::substitutes(family);
            for (const QString &substitute : substitutes) {
                if (QFontDatabase::hasFamily(substitute)) {
                    choice = substitute;
                    break;
                }
            }
        }
        known = installed.insert(family, choice);
    }
    font.setFamily(*known);
    return font;
}

// The palette roles a colour and a font colour paint, by kind of widget.
struct PaintRoles {
    QPalette::ColorRole background;
    QPalette::ColorRole text;
};

PaintRoles paintRolesOf(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const TMemo *>(w))
        return {QPalette::Base, QPalette::Text};
    if (qobject_cast<const QAbstractButton *>(w))
        return {QPalette::Button, QPalette::ButtonText};
    return {QPalette::Window, QPalette::WindowText};
}

} // namespace

QStringList applyAppearance(QWidget *source, QWidget *widget)
{
    QStringList unknown;
    for (const QByteArray &name : source->dynamicPropertyNames()) {
        const QString value = source->property(name.constData()).toString();
        if (name == "Color") {
            const QColor c = namedColor(value);
            if (!c.isValid()) {
                unknown << QStringLiteral("Color=%1").arg(value);
                continue;
            }
            QPalette pal = widget->palette();
            pal.setColor(paintRolesOf(widget).background, c);
            widget->setPalette(pal);
            widget->setAutoFillBackground(true);
        } else if (name == "Font") {
            const FontSpec font = parseFont(value);
            if (!font.valid) {
                unknown << QStringLiteral("Font=%1").arg(value);
                continue;
            }
            widget->setFont(withInstalledFamily(font.font));
            if (font.color.isValid()) {
                QPalette pal = widget->palette();
                pal.setColor(paintRolesOf(widget).text, font.color);
                widget->setPalette(pal);
            }
        } else if (!name.startsWith("_q_")) {
            unknown << QString::fromLatin1(name);
        }
    }
    return unknown;
}

} // namespace toolkit
