#include "lookup/SearchText.h"

#include "lookup/Characters.h"

namespace lookup {

namespace {

constexpr qsizetype kScanLength = kScanEnd - 1;

const QStringView kStar = u"*";
const QStringView kApostrophe = u"'";

// The character at 1-based position p, or an empty view past the end.
QStringView at(const std::vector<QStringView>& characters, std::int32_t p)
{
    const auto index = static_cast<std::size_t>(p - 1);
    return index < characters.size() ? characters[index] : QStringView();
}

} // namespace

WildcardScan wildcardScan(QStringView field)
{
    const std::vector<QStringView> characters = firstCharacters(field, kScanLength);
    WildcardScan scan;
    while (scan.posCar < kScanEnd) {
        if (at(characters, scan.posCar) == kStar) {
            scan.mode = dao::SearchMode::meta;
            break;
        }
        ++scan.posCar;
    }
    return scan;
}

ComuneSearchText comuneSearchText(QStringView field)
{
    const std::vector<QStringView> characters = firstCharacters(field, kScanLength);
    ComuneSearchText result;
    while (result.posCar < kScanEnd) {
        const std::int32_t p = result.posCar;
        const QStringView character = at(characters, p);
        if (p >= 3 && character == kApostrophe && at(characters, p - 1) == kStar)
            break;
        const QStringView appended = character == kApostrophe ? kStar : character;
        result.searchText += appended;
        if (appended == kStar)
            result.mode = dao::SearchMode::meta;
        ++result.posCar;
    }
    return result;
}

} // namespace lookup
