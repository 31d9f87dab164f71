// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/bitbtn.h"

#include "toolkit/pixelart.h"

#include <QIcon>
#include <QPixmap>

namespace {

// The greyed twin of a glyph: every visible pixel becomes a shade of grey,
// lighter than the original, so the shape stays readable but clearly inactive.
QPixmap greyed(const QPixmap &glyph)
{
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, alpha);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setIconSize(QSize(18, 18));
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    QString glyphPath;
    if (kind == bkIgnore) {
        glyphPath = QStringLiteral(":/glyph_ignore.xpm");
    } else if (kind == bkOK) {
        glyphPath = QStringLiteral(":/glyph_ok.xpm");
        if (text().isEmpty())
            setText(QStringLiteral("OK"));
        setDefault(true);
    }
    if (glyphPath.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    const QPixmap glyph = QPixmap::fromImage(toolkit::xpmPicture(glyphPath));
    setIcon(toolkit::pixelArtIcon(glyph, greyed(glyph)));
}
