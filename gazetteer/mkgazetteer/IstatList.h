// ISTAT's list of comuni ("Elenco dei comuni italiani") as ISTAT distributes
// it: ';'-separated, Windows-1252 or UTF-8, CRLF, a header whose quoted names
// hold line breaks. Columns are found by their names, since ISTAT has added
// and moved columns between editions.
#pragma once

#include "gazetteer/mkgazetteer/IstatEncoding.h"

#include <QString>

#include <map>
#include <vector>

namespace mkgazetteer {

// What ISTAT holds of a comune, as the gazetteer writes it.
struct IstatComune {
    int line = 0;
    QString istat; // 6 digits
    QString nome; // Italian and other language, as ISTAT joins them
    QString provincia; // the supra-municipal unit's name
    QString sigla; // plate code
    QString codiceRegione; // 2 digits
    QString capoluogo; // "0" or "1"
    QString codiceCatastale; // a letter and 3 digits
};

struct IstatList {
    QString fileName;
    TextEncoding encoding = TextEncoding::Utf8;
    std::vector<IstatComune> comuni;
    std::map<QString, QString> regioni; // region code to name
};

// Throws GeneratorError naming the line and the problem: a missing column, a
// malformed or missing value, a code used twice, a region named two ways.
IstatList parseIstatList(QByteArrayView bytes, const QString& fileName);
IstatList readIstatList(const QString& path);

// Windows-1252 holds no letter such as "č": ISTAT writes "?" in its place.
// No comune's name has a question mark of its own.
bool hasUnencodableLetters(const QString& name);

} // namespace mkgazetteer
