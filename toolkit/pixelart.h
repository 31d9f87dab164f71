// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace toolkit {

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

// The same icon made from the largest picture of an existing icon, as a
// window definition gives it; a null icon stays null.
QIcon pixelArtIcon(const QIcon &icon);

} // namespace toolkit
