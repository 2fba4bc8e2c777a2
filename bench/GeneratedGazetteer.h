// A gazetteer as large as one can be: identifiers have at most four digits,
// so 9,999 rows. It holds every row of the shipped one and fills the free
// identifiers with comuni named after real ones ("Pomarance Scalo"), with the
// province, region, CAP and prefix of the comune they are named after.
#pragma once

#include <QString>

namespace bench {

inline constexpr int kLargestGazetteer = 9999;

// Writes it to `path` from the CSVs in `sourceDirectory`; throws on failure.
void writeGeneratedGazetteer(const QString& sourceDirectory, const QString& path);

} // namespace bench
