// The gazetteer's source data as read from the CSVs, after every check:
// what comes out of here is safe to write, and anything else has stopped the
// build with the file and line at fault.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace mkgazetteer {

struct Regione {
    std::int64_t codice = 0;
    QString nome;
};

struct Comune {
    std::int64_t id = 0;
    QString istat;
    QString codiceCatastale;
    QString nome;
    QString provincia;
    QString sigla;
    std::int64_t codiceRegione = 0;
    QString cap;
    QStringList capTutti; // without repeats, in the source's order
    QString prefisso;
    QString codiceAsl;
    int capoluogo = 0;
};

struct Stato {
    std::int64_t id = 0;
    QString nome;
    QString area;
    QString iso2;
    QString iso3;
    QString codiceCatastale;
    QString istat;
    QString prefisso;
};

// A former name or code and the comuni of today that took it over. Empty
// texts stand for values unknown.
struct Cessato {
    QString nome;
    QString sigla;
    QString istat;
    QString codiceCatastale;
    QString dal; // yyyy-mm-dd
    std::vector<std::int64_t> successori; // identifiers of comuni
    bool rinominato = false;
};

struct SourceData {
    std::vector<Regione> regioni;
    std::vector<Comune> comuni;
    std::vector<Stato> stati;
    // comuni_cessati.csv is optional: a gazetteer of one's own may lack it.
    std::optional<std::vector<Cessato>> cessati;
};

// Reads comuni.csv, regioni.csv, stati.csv, aziende_sanitarie.csv and, if
// there, comuni_cessati.csv from the directory. Throws GeneratorError at the
// first fault.
SourceData readSourceData(const QString& directory);

} // namespace mkgazetteer
