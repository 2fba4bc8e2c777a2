// The gazetteer's CSVs as the ISTAT import edits them: every value kept as the
// text it is, so that whatever the import does not change is written back
// byte for byte, and a comune still waiting for its CAP can be read again.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace mkgazetteer {

// One row of comuni.csv (or of comuni_soppressi.csv, which has its columns).
struct ComuneRow {
    int line = 0; // in the file read; 0 for a row the import makes
    std::int64_t id = 0;
    QString istat;
    QString nome;
    QString provincia;
    QString sigla;
    QString codiceRegione;
    QString cap;
    QString capTutti;
    QString prefisso;
    QString codiceAsl;
    QString capoluogo;
    QString codiceCatastale;
};

struct EditableGazetteer {
    std::vector<ComuneRow> comuni;
    // Comuni that ISTAT abolished: their numbers stay theirs, never another's.
    std::vector<ComuneRow> soppressi;
    std::map<QString, QString> regioni; // region code to name
    // Comuni are numbered below the states, which share the numbering.
    std::int64_t firstStateId = 0;
};

// Reads comuni.csv, comuni_soppressi.csv (none yet: no comune abolished),
// regioni.csv and the identifiers of stati.csv. An identifier that is not 1 to
// 4 digits or is used twice across the three files stops the import at its
// line. Throws GeneratorError.
EditableGazetteer readEditableGazetteer(const QString& directory);

// RFC 4180 as the CSVs are kept: comma-separated, LF line ends, quotes only
// where a value needs them.
QByteArray formatComuni(const std::vector<ComuneRow>& rows);
QByteArray formatRegioni(const std::map<QString, QString>& regioni);

} // namespace mkgazetteer
