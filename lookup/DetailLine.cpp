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
    if (row.isState()) {
        return QStringLiteral("Stato ") + row.ComuneoStato.concatText() + QStringLiteral("  < ")
               + row.provinciaostato.concatText() + QStringLiteral(" >") + QStringLiteral("  (")
               + row.iso3.concatText() + QStringLiteral(") ") + row.codiceASL.concatText();
    }
    QString line = QStringLiteral("Comune di ") + row.ComuneoStato.concatText() + QStringLiteral(", Provincia di ")
                   + row.provinciaostato.concatText() + QStringLiteral(" (") + row.taragoiso2.concatText()
                   + QStringLiteral(") ") + QStringLiteral(" Regione: ") + regionName + QStringLiteral(" CAP: ")
                   + row.codicecap.concatText() + QStringLiteral(" Prefisso telefonico: ")
                   + row.prefisso.concatText() + QStringLiteral("  - Codice ASL: ") + row.codiceASL.concatText();
    if (row.capoluogo.equals(1))
        line += QStringLiteral(" <CAPOLUOGO> ");
    return line;
}

} // namespace lookup
