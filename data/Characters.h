// The program counts characters as the user sees them: a character outside
// the Basic Multilingual Plane is one character, never two halves.
#pragma once

#include <QStringView>

#include <vector>

namespace dao {

// The first `limit` characters of `text`, each a view on its one or two UTF-16
// units. An unpaired surrogate counts as a character of its own.
std::vector<QStringView> firstCharacters(QStringView text, qsizetype limit);

} // namespace dao
