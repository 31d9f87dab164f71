// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

#include <QPushButton>

// A push button with a glyph left of its caption. The kind picks the glyph:
// bkIgnore a green walking figure, bkOK a check mark (and the button becomes
// the window's default button with the caption "OK"), bkCustom none. A
// disabled button shows a greyed twin of its glyph.
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE setKind)

public:
    enum TBitBtnKind {
        bkCustom,
        bkOK,
        bkIgnore,
    };
    Q_ENUM(TBitBtnKind)

    explicit TBitBtn(QWidget *parent = nullptr);

    TBitBtnKind Kind() const { return m_kind; }
    void setKind(TBitBtnKind kind);

private:
    TBitBtnKind m_kind = bkCustom;
};
