#include "lookup/DetailLine.h"

namespace lookup {

DetailRow DetailRow::fromRecordset(const dao::Recordset& recordset)
{
    // Only the fields the row's form shows are read: a gazetteer of one's own
    // may lack a column that only the other form uses.
    auto field = [&](QStringView name) { return recordset.Fields(name).Value; };
    DetailRow row;
    row.capoluogo = field(u"capoluogo");
    row.ComuneoStato = field(u"ComuneoStato");
    row.provinciaostato = field(u"provinciaostato");
    if (row.isState()) {
        row.iso3 = field(u"iso3");
    } else {
        row.taragoiso2 = field(u"taragoiso2");
        row.codicecap = field(u"codicecap");
        row.prefisso = field(u"prefisso");
    }
    row.codiceASL = field(u"codiceASL");
    return row;
}

QString detailLine(const DetailRow& row, const QString& regionName)
{
    // Each form is one format, its blanks exactly as shown. The values are put
    // in place in one pass, so a value that holds "%1" stays as it is.
    if (row.isState()) {
        return QStringLiteral("Stato %1  < %2 >  (%3) %4")
            .arg(row.ComuneoStato.concatText(), row.provinciaostato.concatText(), row.iso3.concatText(),
                 row.codiceASL.concatText());
    }
    return QStringLiteral("Comune di %1, Provincia di %2 (%3)  Regione: %4 CAP: %5 Prefisso telefonico: %6"
                          "  - Codice ASL: %7%8")
        .arg(row.ComuneoStato.concatText(), row.provinciaostato.concatText(), row.taragoiso2.concatText(), regionName,
             row.codicecap.concatText(), row.prefisso.concatText(), row.codiceASL.concatText(),
             row.capoluogo.equals(1) ? QStringLiteral(" <CAPOLUOGO> ") : QString());
}

QString copiedLine(const QString& shown)
{
    // The window spaces its fields with double blanks and ends a capoluogo's
    // line with one; pasted, those are stray blanks. Every run of white space,
    // a line break that a field's value brought in included (a selection
    // reports one as a paragraph separator), becomes one blank.
    return shown.simplified();
}

} // namespace lookup
