// ANPR's archive of comuni (ANPR_archivio_comuni.csv) as ANPR distributes it:
// one record per period in which a comune's names, codes and province held,
// since 1861. Columns are found by their names.
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <vector>

namespace mkgazetteer {

struct AnprRecord {
    int line = 0;
    QDate from; // first day the record holds
    QDate to; // last day; invalid while it still holds
    QString istat; // 6 digits
    QString codiceCatastale; // a letter and 3 digits; empty where ANPR writes "ND" (not available)
    QString nome; // Italian, in capitals as ANPR writes it
    QString altraDenominazione; // the second language's, or empty
    QString sigla; // plate code of the province at the time

    bool holds() const { return !to.isValid(); }
};

struct AnprArchive {
    QString fileName;
    std::vector<AnprRecord> records;
    QDate lastDate; // the newest date in the archive: what is later is unknown to it
};

// Throws GeneratorError naming the line: a missing column or value, a
// malformed date or code, a record still holding that ANPR calls ceased.
AnprArchive parseAnprArchive(QByteArrayView bytes, const QString& fileName);
AnprArchive readAnprArchive(const QString& path);

} // namespace mkgazetteer
