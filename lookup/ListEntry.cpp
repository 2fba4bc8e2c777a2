#include "lookup/ListEntry.h"

#include "lookup/Characters.h"

#include <algorithm>

namespace lookup {

QString listEntry(const IdentifierField& identifier, const dao::FieldValue& name)
{
    return identifier.text() + QStringLiteral(" - ") + name.concatText();
}

std::optional<std::int64_t> identifierFromEntry(QStringView text)
{
    const std::vector<QStringView> characters = firstCharacters(text, kIdentifierWidth);
    auto isBlank = [](QStringView c) { return c == u" "; };
    const auto first = std::find_if_not(characters.begin(), characters.end(), isBlank);
    const auto last = std::find_if_not(characters.rbegin(), characters.rend(), isBlank).base();
    if (first >= last)
        return std::nullopt;

    std::int64_t number = 0;
    for (auto it = first; it != last; ++it) {
        const QStringView c = *it;
        if (c.size() != 1 || c[0] < u'0' || c[0] > u'9')
            return std::nullopt;
        number = number * 10 + (c[0].unicode() - u'0');
    }
    return number;
}

} // namespace lookup
