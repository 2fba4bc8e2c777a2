// Where a text stops being UTF-8, so that the CSV reader and the ISTAT import
// can name the line at fault.
#pragma once

#include <QByteArrayView>

namespace mkgazetteer {

// 0 when the whole text is valid UTF-8, else the first line (counted from 1)
// that is not. A line feed is never part of a multi-byte sequence, so a text
// is valid exactly when each of its lines is.
int firstLineNotUtf8(QByteArrayView bytes);

} // namespace mkgazetteer
