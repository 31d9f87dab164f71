#pragma once

#include <QPushButton>

// A push button with a glyph left of its caption. The kind picks the glyph:
// "bkIgnore" a green walking figure, "bkOK" a check mark (and the button
// becomes the window's default button with the caption "OK"). A disabled
// button shows a greyed twin of its glyph.
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Kind READ Kind WRITE setKind)

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    QString Kind() const { return m_kind; }
    void setKind(const QString &kind);

private:
    QString m_kind = QStringLiteral("bkCustom");
};
