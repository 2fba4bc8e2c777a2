#include "IndexedFormats.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

#include <stdexcept>

namespace pictures {

namespace {

constexpr int kPaletteSize = 256;

int rowStride(int bytesPerRow)
{
    return (bytesPerRow + 3) / 4 * 4;
}

void writeInfoHeader(QDataStream& out, int width, int height, quint32 imageBytes)
{
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(8) << quint32(0) // BI_RGB
        << imageBytes << qint32(3780) << qint32(3780) // 96 dpi
        << quint32(kPaletteSize) << quint32(0);
}

void writePalette(QDataStream& out, const QList<QRgb>& colours)
{
    for (int i = 0; i < kPaletteSize; ++i) {
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    }
}

// Rows bottom-up, each padded to four bytes.
void writeIndexes(QDataStream& out, const QImage& indexed)
{
    const int padding = rowStride(indexed.width()) - indexed.width();
    for (int y = indexed.height() - 1; y >= 0; --y) {
        out.writeRawData(reinterpret_cast<const char*>(indexed.constScanLine(y)), indexed.width());
        for (int i = 0; i < padding; ++i)
            out << quint8(0);
    }
}

} // namespace

QByteArray indexedBmp(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > kPaletteSize)
        throw std::invalid_argument("indexedBmp needs an 8-bit indexed image");
    const quint32 imageBytes = quint32(rowStride(image.width()) * image.height());
    const quint32 offset = 14 + 40 + kPaletteSize * 4;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(offset + imageBytes) << quint16(0) << quint16(0) << offset;
    writeInfoHeader(out, image.width(), image.height(), imageBytes);
    writePalette(out, image.colorTable());
    writeIndexes(out, image);
    return bytes;
}

QByteArray indexedIcon(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    if (width > 256 || height > 256)
        throw std::invalid_argument("an icon image is at most 256 pixels wide");

    // Entry 0 is the colour under transparent pixels: black, as the mask expects.
    QList<QRgb> colours{qRgb(0, 0, 0)};
    QHash<QRgb, int> indexOf;
    QImage indexed(width, height, QImage::Format_Indexed8);
    indexed.setColorCount(kPaletteSize);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            int index = 0;
            if (qAlpha(pixel) >= 128) {
                const QRgb opaque = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
                auto found = indexOf.constFind(opaque);
                if (found == indexOf.constEnd()) {
                    if (colours.size() == kPaletteSize)
                        throw std::invalid_argument("too many colours for a 256-colour icon");
                    found = indexOf.insert(opaque, int(colours.size()));
                    colours.append(opaque);
                }
                index = *found;
            }
            indexed.setPixel(x, y, uint(index));
        }
    }

    const int maskStride = rowStride((width + 7) / 8);
    const quint32 xorBytes = quint32(rowStride(width) * height);
    const quint32 andBytes = quint32(maskStride * height);
    const quint32 dibBytes = 40 + kPaletteSize * 4 + xorBytes + andBytes;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(1); // reserved, type icon, one image
    out << quint8(width == 256 ? 0 : width) << quint8(height == 256 ? 0 : height) << quint8(0)
        << quint8(0) // 256 colours are written as 0
        << quint16(1) << quint16(8) << dibBytes << quint32(6 + 16);
    // The DIB's height counts the colour rows and the mask rows together.
    writeInfoHeader(out, width, 2 * height, xorBytes + andBytes);
    writePalette(out, colours);
    writeIndexes(out, indexed);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(argb.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    return bytes;
}

} // namespace pictures
