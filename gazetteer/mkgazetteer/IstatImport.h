// mkgazetteer import-istat [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR
// Brings the gazetteer's CSVs up to date with ISTAT's list of comuni and
// reports every change; a dry run reports and writes nothing. Where the
// directory keeps the sources of the former comuni, comuni_cessati.csv is
// derived again against the new comuni and written with them.
#pragma once

#include "gazetteer/mkgazetteer/ReplacedComuni.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mkgazetteer {

inline const QString kImportCommand = QStringLiteral("import-istat");

struct IstatImportOptions {
    QString istatFile;
    QString gazetteerDirectory;
    bool dryRun = false;
    std::vector<NamedReplacement> replacements;
};

// Returns the change report, ending with what was written. Reads and checks
// everything before writing anything. Throws GeneratorError.
QString runIstatImport(const IstatImportOptions& options);

} // namespace mkgazetteer
