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

// Gives the gazetteer at `path` the optional tables of codes and former
// comuni where it lacks them, so that the comune search's further steps can
// be timed on a file made before them: the real codes of every comune and
// state, and 8,000 former comuni named after real ones ("Pomarance Soprano"),
// each taken over by the comune it is named after, besides Trivero and
// Mosso, merged into Valdilana. A file that has a table keeps it as it is.
// Throws on failure.
void addFurtherTables(const QString& sourceDirectory, const QString& path);

} // namespace bench
