// An entry of the result list and the way back from it: the identifier in a
// four-character slot, " - ", the name. The details read the identifier from
// those first four characters, so both directions live here.
#pragma once

#include "data/FieldValue.h"
#include "lookup/FixedLengthText.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lookup {

inline constexpr int kIdentifierWidth = 4;

// The result list takes at most this many entries and refuses a longer result.
inline constexpr std::size_t kResultLimit = 300;
using IdentifierField = FixedLengthText<kIdentifierWidth>;

// The identifier field, " - ", then the name; a Null name leaves the entry
// ending in " - ".
QString listEntry(const IdentifierField& identifier, const dao::FieldValue& name);

// The identifier named by the first four characters of a list text: those
// characters without leading and trailing blanks, when they are one to four
// decimal digits. Anything else names no identifier.
std::optional<std::int64_t> identifierFromEntry(QStringView text);

} // namespace lookup
