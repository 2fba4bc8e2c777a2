// The comune search text and the wildcard scan of the CAP and prefix fields,
// on any field text, lone surrogates included. Checked against what the
// searches promise, not against a second copy of the scan:
// - the search text holds at most 33 characters, and it is the field's first
//   characters with every apostrophe turned into "*";
// - it stops short of the 33rd character only where a "*" is followed by an
//   apostrophe (from the third character on), and then ends in that "*";
// - the mode is `meta` exactly when the characters taken hold "*" or an
//   apostrophe, so in `norm` the text holds neither;
// - the scan position ends between 1 and 34, where the scan stopped;
// - no character beyond the Basic Multilingual Plane is cut in half.
//
// Input: a flag (read the rest as UTF-8 or as UTF-16 units), then the field.
#include "lookup/SearchText.h"

#include "fuzz/Characters.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzcheck::charactersOf;

constexpr std::size_t kScanLength = 33;

[[noreturn]] void fail(const char* what, const QString& field, const QString& searchText)
{
    std::fprintf(stderr, "%s: field \"%s\" search text \"%s\"\n", what, qPrintable(field), qPrintable(searchText));
    std::abort();
}

void checkComuneSearchText(const QString& field)
{
    const lookup::ComuneSearchText result = lookup::comuneSearchText(field);
    const std::vector<QString> characters = charactersOf(field);
    const std::vector<QString> taken = charactersOf(result.searchText);
    const std::size_t available = std::min(characters.size(), kScanLength);

    if (taken.size() > available)
        fail("search text longer than the field's first 33 characters", field, result.searchText);
    bool starOrApostrophe = false;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const QString expected = characters[i] == u"'" ? QStringLiteral("*") : characters[i];
        if (taken[i] != expected)
            fail("search text is not the field with apostrophes as stars", field, result.searchText);
        starOrApostrophe = starOrApostrophe || characters[i] == u"*" || characters[i] == u"'";
    }
    if (result.searchText != QStringView(field).left(result.searchText.size()).toString().replace(u'\'', u'*'))
        fail("search text is not a prefix of the field", field, result.searchText);

    const bool cut = taken.size() < available;
    if (cut) {
        const std::size_t p = taken.size() + 1; // position of the apostrophe that ended it
        if (p < 3 || characters[p - 1] != u"'" || characters[p - 2] != u"*")
            fail("search text cut without a star and an apostrophe", field, result.searchText);
        if (taken.back() != u"*")
            fail("a cut search text does not end in a star", field, result.searchText);
        if (result.posCar != static_cast<std::int32_t>(p))
            fail("scan position is not where the text was cut", field, result.searchText);
    } else {
        if (result.posCar != lookup::kScanEnd)
            fail("a full scan does not end at 34", field, result.searchText);
        for (std::size_t p = 3; p <= available; ++p) {
            if (characters[p - 1] == u"'" && characters[p - 2] == u"*")
                fail("a star and an apostrophe did not end the search text", field, result.searchText);
        }
    }
    if (result.posCar < 1 || result.posCar > lookup::kScanEnd)
        fail("scan position out of 1 to 34", field, result.searchText);

    const bool meta = result.mode == dao::SearchMode::meta;
    if (meta != starOrApostrophe)
        fail("mode does not follow the stars and apostrophes taken", field, result.searchText);
    if (!meta && (result.searchText.contains(u'*') || result.searchText.contains(u'\'')))
        fail("exact comparison with a star or an apostrophe", field, result.searchText);
    if (result.searchText.contains(u'\''))
        fail("an apostrophe left in the search text", field, result.searchText);
}

void checkWildcardScan(const QString& field)
{
    const lookup::WildcardScan scan = lookup::wildcardScan(field);
    const std::vector<QString> characters = charactersOf(field);
    std::int32_t firstStar = lookup::kScanEnd;
    for (std::size_t i = 0; i < std::min(characters.size(), kScanLength); ++i) {
        if (characters[i] == u"*") {
            firstStar = static_cast<std::int32_t>(i + 1);
            break;
        }
    }
    const bool meta = scan.mode == dao::SearchMode::meta;
    if (meta != (firstStar < lookup::kScanEnd))
        fail("wildcard scan: mode does not follow the first 33 characters", field, QString());
    if (scan.posCar != firstStar)
        fail("wildcard scan: position is not the first star's (or 34)", field, QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool utf16 = input.ConsumeBool();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QString field
        = utf16 ? QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2))
                : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    checkComuneSearchText(field);
    checkWildcardScan(field);
    return 0;
}
