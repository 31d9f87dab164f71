// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers
#pragma once

#include <QGroupBox>

// A group box drawn the classic way: an etched frame (a shadow line with a
// light line beside it), the caption standing on the frame's top line over
// the window's colour behind its text, and the inside exactly the window's
// colour.
class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget *parent = nullptr);

    // The row of the frame's top (shadow) line: half the caption's text height,
    // less one; the light line lies below it.
    int frameTop() const;

    static constexpr QRgb ShadowColor = 0x808080;
    static constexpr QRgb HighlightColor = 0xFFFFFF;
    // Where the caption starts, from the left edge.
    static constexpr int CaptionLeft = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
};
