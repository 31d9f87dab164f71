// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// Writes the application icon for the desktop: the 32 x 32 pixel-art icon as
// PNG files at its own size and enlarged pixel by pixel, so that menus and
// software centres that want a bigger icon get a sharp one. The picture is
// the one the program shows, built into this tool as into the program from
// resources/resources.qrc, so that the list there is the only one.
//
//   zumbalo_icon_png OUTPUT.png SIZE
//
// Runs at build time; needs no display.

#include "toolkit/pixelart.h"

#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png SIZE\n", argv[0]);
        return 2;
    }
    const QString picture = QStringLiteral(":/zumbalo.xpm");
    const QImage source(picture);
    if (source.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], qPrintable(picture));
        return 1;
    }
    const int size = std::atoi(argv[2]);
    if (size < source.width() || size % source.width() != 0 || source.width() != source.height()) {
        std::fprintf(stderr, "%s: %d is not a whole multiple of the %d x %d icon\n", argv[0], size,
                     source.width(), source.height());
        return 2;
    }
    const QImage icon = toolkit::scalePixelArt(source, QSize(size, size));
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "png");
    if (!writer.write(icon)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1],
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
