// Writers for the two 256-colour formats the window's pictures use. Qt writes
// BMP files of 24 bits and icons of 32 bits only, so these lay out the bytes.
#pragma once

#include <QByteArray>
#include <QImage>

namespace pictures {

// An uncompressed 8-bit BMP with the image's 256-entry colour table.
// `image` must be Format_Indexed8.
QByteArray indexedBmp(const QImage& image);

// A one-image .ico of 8 bits per pixel with an AND mask: pixels whose alpha is
// below half are transparent. At most 255 distinct opaque colours.
QByteArray indexedIcon(const QImage& image);

} // namespace pictures
