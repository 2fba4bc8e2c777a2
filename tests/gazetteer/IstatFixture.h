// Small files in the official formats for the ISTAT import's tests: ISTAT's
// list as ISTAT writes it (26 columns, ';', CRLF, a quoted header with line
// breaks, Windows-1252 or UTF-8), and a gazetteer directory of CSVs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace gazetteertest {

struct IstatRow {
    QString istat;
    QString nome;
    QString provincia;
    QString sigla;
    QString codiceRegione;
    QString capoluogo;
    QString codiceCatastale;
};

enum class IstatEncoding { Windows1252, Utf8, Utf8WithBom };

// Region names follow the code: 03 Lombardia, 05 Veneto, 06 Friuli-Venezia Giulia, 20 Sardegna.
QByteArray istatFile(const std::vector<IstatRow>& rows, IstatEncoding encoding = IstatEncoding::Windows1252);

// comuni.csv's header and the given lines; regioni.csv with the four regions
// above; stati.csv with two states numbered from `firstStateId`; the ASL
// codes the tests use in aziende_sanitarie.csv.
bool writeGazetteer(const QString& directory, const QStringList& comuniLines, int firstStateId = 9001);

QByteArray readBytes(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);

inline const QByteArray kComuniHeader
    = "id,istat,nome,provincia,sigla,codice_regione,cap,cap_tutti,prefisso,codice_asl,capoluogo,codice_catastale\n";

} // namespace gazetteertest
