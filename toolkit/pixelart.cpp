// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/pixelart.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

#include <cmath>
#include <vector>

namespace toolkit {

QImage xpmPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An XPM file is a C array of strings: its rows are the string literals,
    // in order. The pictures' strings hold no escapes.
    const QByteArray text = file.readAll();
    QList<QByteArray> rows;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at) == '/' && at + 1 < text.size() && text.at(at + 1) == '*') {
            const qsizetype end = text.indexOf("*/", at + 2);
            at = end < 0 ? text.size() : end + 2;
        } else if (text.at(at) == '"') {
            const qsizetype end = text.indexOf('"', at + 1);
            if (end < 0)
                return {};
            rows << text.mid(at + 1, end - at - 1);
            at = end + 1;
        } else {
            ++at;
        }
    }
    if (rows.isEmpty())
        return {};
    std::vector<const char *> lines;
    lines.reserve(rows.size());
    for (const QByteArray &row : std::as_const(rows))
        lines.push_back(row.constData());
    return QImage(lines.data());
}

QImage scalePixelArt(const QImage &source, const QSize &size)
{
    if (source.isNull() || size.isEmpty() || size == source.size())
        return source;
    if (size.width() < source.width() || size.height() < source.height())
        return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // Each target pixel takes the source pixel it falls on: at 2x every
    // source pixel becomes a 2 x 2 block, at 1.5x alternately 1 and 2 pixels wide.
    const QImage from = source.convertToFormat(QImage::Format_ARGB32);
    QImage to(size, QImage::Format_ARGB32);
    const int sw = from.width(), sh = from.height();
    const int tw = size.width(), th = size.height();
    for (int y = 0; y < th; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(from.constScanLine(y * sh / th));
        auto *out = reinterpret_cast<QRgb *>(to.scanLine(y));
        for (int x = 0; x < tw; ++x)
            out[x] = in[x * sw / tw];
    }
    return to;
}

namespace {

class PixelArtIconEngine final : public QIconEngine {
public:
    PixelArtIconEngine(const QImage &normal, const QImage &disabled)
        : m_normal(normal)
        , m_disabled(disabled.isNull() ? normal : disabled)
    {
    }

    QIconEngine *clone() const override { return new PixelArtIconEngine(m_normal, m_disabled); }
    QString key() const override { return QStringLiteral("zumbalo-pixelart"); }
    bool isNull() override { return m_normal.isNull(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        if (m_normal.isNull())
            return {};
        return {m_normal.size()};
    }

    // As for any icon: the picture's own size, shrunk to fit a smaller request.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QSize own = m_normal.size();
        if (own.width() > size.width() || own.height() > size.height())
            own.scale(size, Qt::KeepAspectRatio);
        return own;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt asks for `size` in device pixels, with the device pixel ratio it
    // will draw at: the picture is fitted to the logical size and enlarged
    // pixel by pixel to the device size.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        if (m_normal.isNull() || size.isEmpty())
            return {};
        const qreal ratio = scale > 0 ? scale : 1.0;
        const QSize logical(qMax(1, int(std::lround(size.width() / ratio))),
                            qMax(1, int(std::lround(size.height() / ratio))));
        const QSize fitted = actualSize(logical, mode, state);
        const QSize device(int(std::lround(fitted.width() * ratio)),
                           int(std::lround(fitted.height() * ratio)));
        const bool disabled = mode == QIcon::Disabled;
        const quint64 cacheKey = (quint64(device.width()) << 32) | (quint64(device.height()) << 1)
                                 | (disabled ? 1u : 0u);
        auto cached = m_cache.constFind(cacheKey);
        if (cached != m_cache.constEnd())
            return *cached;
        QPixmap result = QPixmap::fromImage(scalePixelArt(disabled ? m_disabled : m_normal, device));
        m_cache.insert(cacheKey, result);
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        if (picture.isNull())
            return;
        picture.setDevicePixelRatio(ratio);
        const QSize logical = (QSizeF(picture.size()) / ratio).toSize();
        const QRect target(rect.x() + (rect.width() - logical.width()) / 2,
                           rect.y() + (rect.height() - logical.height()) / 2,
                           logical.width(), logical.height());
        painter->drawPixmap(target, picture);
    }

private:
    QImage m_normal;
    QImage m_disabled;
    // The few sizes a window asks for, each enlarged once.
    QHash<quint64, QPixmap> m_cache;
};

} // namespace

QIcon pixelArtIcon(const QPixmap &normal, const QPixmap &disabled)
{
    if (normal.isNull())
        return {};
    return QIcon(new PixelArtIconEngine(normal.toImage(), disabled.toImage()));
}

QIcon pixelArtIcon(const QString &xpmPath)
{
    const QImage picture = xpmPicture(xpmPath);
    if (picture.isNull())
        return {};
    return QIcon(new PixelArtIconEngine(picture, picture));
}

} // namespace toolkit
