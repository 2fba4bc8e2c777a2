// How a search reads its input field: whether it compares exactly or by
// pattern, and, for the comune search, the text it compares. Only the first
// 33 characters take part; the scan position is what the searches leave in
// `pos_car`.
#pragma once

#include "data/GazetteerQueries.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace lookup {

// The scan looks at positions 1 to 33 and stops at this one.
inline constexpr std::int32_t kScanEnd = 34;

struct WildcardScan {
    dao::SearchMode mode = dao::SearchMode::norm;
    std::int32_t posCar = 1;
};

struct ComuneSearchText {
    QString searchText;
    dao::SearchMode mode = dao::SearchMode::norm;
    std::int32_t posCar = 1;
};

// CAP and prefix: a "*" among the first 33 characters makes a pattern of the
// whole field; the scan stops on it.
WildcardScan wildcardScan(QStringView field);

// Comune: the first 33 characters with each apostrophe turned into "*"; an
// apostrophe right after a "*" (from the third character on) ends the text.
ComuneSearchText comuneSearchText(QStringView field);

} // namespace lookup
