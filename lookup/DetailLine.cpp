#include "lookup/DetailLine.h"

namespace lookup {

DetailRow DetailRow::fromRecordset(const dao::Recordset& recordset)
{
    auto field = [&](QStringView name) { return recordset.Fields(name).Value; };
    return {
        field(u"ComuneoStato"), field(u"provinciaostato"), field(u"taragoiso2"), field(u"codicecap"),
        field(u"prefisso"),     field(u"codiceASL"),       field(u"capoluogo"),  field(u"iso3"),
    };
}

QString detailLine(const DetailRow& row, const QString& regionName)
{
    if (row.capoluogo.equals(2)) {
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
