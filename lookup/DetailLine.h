// The detail line of one row of the gazetteer: the comune form, with its
// region and the capital mark, or the state form. A Null field leaves its
// place empty.
#pragma once

#include "data/FieldValue.h"
#include "data/Recordset.h"

#include <QString>
#include <QStringView>

namespace lookup {

// The region name shown when a comune has no region code or the code has no region.
inline constexpr QLatin1StringView kNoRegion{"-"};

// The fields of `tab_comuni` that the detail line shows.
struct DetailRow {
    dao::FieldValue ComuneoStato;
    dao::FieldValue provinciaostato;
    dao::FieldValue taragoiso2;
    dao::FieldValue codicecap;
    dao::FieldValue prefisso;
    dao::FieldValue codiceASL;
    dao::FieldValue capoluogo;
    dao::FieldValue iso3;

    // A foreign state takes the state form, every other row the comune form.
    bool isState() const { return capoluogo.equals(2); }

    // The fields of the recordset's current row that its form shows.
    static DetailRow fromRecordset(const dao::Recordset& recordset);
};

// `regionName` is shown only by the comune form.
QString detailLine(const DetailRow& row, const QString& regionName);

// A detail line, or a piece of one, as it goes to the clipboard: one line
// with single blanks between its words and none at either end, so that it
// pastes into a single-line field whole and clean.
QString copiedLine(const QString& shown);

} // namespace lookup
