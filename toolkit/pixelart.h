// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace toolkit {

// Reads an XPM picture (a file, or a resource such as ":/zumbalo.xpm") with
// Qt's own XPM reader and nothing else. Loading a picture by its name goes
// through QImageReader, which loads and asks every image-format plugin (and
// libjpeg with them) before it tries its built-in formats: memory and time
// at start-up that pictures drawn as XPM never need. A null image if the
// file cannot be read.
QImage xpmPicture(const QString &path);

// Scales a pixel-art picture to `size`: enlarging repeats pixels (nearest
// neighbour), so every pixel of the result is a pixel of the source and no
// blended edge colours appear; shrinking averages, as Qt does for any icon.
QImage scalePixelArt(const QImage &source, const QSize &size);

// An icon for pixel-art pictures (the classic 16-colour icons and the button
// glyphs). Qt enlarges a plain icon smoothly on a high-density screen, which
// blurs such pictures; this one hands out each picture enlarged by
// scalePixelArt for the requested size and device pixel ratio, so at 1.5x or
// 2x every device pixel shows a pixel of the source. `disabled` is the
// picture for the disabled mode; without it every mode shows `normal`.
QIcon pixelArtIcon(const QPixmap &normal, const QPixmap &disabled = QPixmap());

// The icon of an XPM picture, as a window definition or a glyph names it.
QIcon pixelArtIcon(const QString &xpmPath);

} // namespace toolkit
