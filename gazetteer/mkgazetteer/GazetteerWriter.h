// Writes the gazetteer file the program reads: tab_comuni (comuni and foreign
// states in one table), tab_regioni, tab_cap, tab_codici (today's cadastral
// and ISTAT codes) and, from comuni_cessati.csv, tab_cessati (former names and
// codes), with the indexes its exact searches use.
#pragma once

#include "gazetteer/mkgazetteer/SourceData.h"

#include <QString>

#include <cstdint>

namespace mkgazetteer {

// Marks the file as this program's gazetteer and its layout's version.
inline constexpr std::int32_t kApplicationId = 0x54565332; // "TVS2"
inline constexpr int kFormatVersion = 1;

// The database is built in memory and written whole (QSaveFile), so the
// output is never a half-written file and a failure leaves the old one.
// Throws GeneratorError.
void writeGazetteerFile(const SourceData& data, const QString& outputPath);

} // namespace mkgazetteer
