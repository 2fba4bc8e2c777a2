// mkgazetteer former-comuni [--dry-run] GAZETTEER_DIR
// Derives comuni_cessati.csv from ANPR's archive and ISTAT's list of abolished
// comuni kept under the directory, against its comuni.csv, and reports what
// it found; a dry run reports and writes nothing. The ISTAT import does the
// same against the comuni it is about to write, so one command refreshes both.
#pragma once

#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/FormerComuni.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

namespace mkgazetteer {

inline const QString kFormerComuniCommand = QStringLiteral("former-comuni");

struct FormerComuniUpdate {
    FormerComuni derived;
    QByteArray bytes; // comuni_cessati.csv as it is to be written
    QString path;
    bool changed = false; // differs from the file there
    std::size_t rowsAdded = 0; // against the file there
    std::size_t rowsRemoved = 0;
};

// Whether the directory keeps the sources, or a comuni_cessati.csv that
// needs them: a gazetteer of one's own may have neither.
bool keepsFormerComuni(const QString& directory);

// Reads the sources under `directory`. Throws GeneratorError.
FormerComuniUpdate planFormerComuni(const QString& directory, const std::vector<ComuneRow>& comuni,
                                    const std::vector<ComuneRow>& abolished);

QByteArray formatCessati(const std::vector<CessatoRow>& rows);

// Returns the report, ending with what was written. Throws GeneratorError.
QString runFormerComuni(const QString& directory, bool dryRun);

} // namespace mkgazetteer
