// The program counts characters by code point, not by UTF-16 unit: a
// character outside the Basic Multilingual Plane is one character, never two
// halves. Combining marks and other sequences that the user sees as one
// character still count one per code point.
#pragma once

#include <QStringView>

#include <vector>

namespace lookup {

// The first `limit` characters of `text`, each a view on its one or two UTF-16
// units. An unpaired surrogate counts as a character of its own.
std::vector<QStringView> firstCharacters(QStringView text, qsizetype limit);

} // namespace lookup
