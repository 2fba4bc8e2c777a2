// ISTAT's list of abolished comuni ("Elenco dei comuni soppressi") as ISTAT
// distributes it: ';'-separated, Windows-1252 or UTF-8, CRLF. One row per
// abolished comune and comune that took it over: a comune split among
// several has a row for each; one ceded abroad has a row without a successor.
#pragma once

#include "gazetteer/mkgazetteer/IstatEncoding.h"

#include <QDate>
#include <QString>

#include <vector>

namespace mkgazetteer {

struct Soppressione {
    int line = 0;
    QString istat; // the abolished comune's code on the day, 6 digits
    QString nome; // as ISTAT writes it, trailing blanks trimmed
    QString sigla;
    QDate data; // the day of the event: the first without the comune
    QString successoreIstat; // the successor's code on the day; empty: none (ceded abroad)
    QString successoreNome;
};

struct SoppressiList {
    QString fileName;
    std::vector<Soppressione> rows;
};

// Throws GeneratorError naming the line: a missing column or value, a
// malformed code or date.
SoppressiList parseSoppressiList(QByteArrayView bytes, const QString& fileName);
SoppressiList readSoppressiList(const QString& path);

} // namespace mkgazetteer
