/*
 * Builds test input as raw bytes. istatFile turns IstatRow values into ISTAT's semicolon list
 * through line() and then encodes the text. writeGazetteer writes four CSV files into a directory
 * through writeBytes. kRegions feeds both the region-name column of each ISTAT row and the lines
 * of regioni.csv.
 */
#include "tests/gazetteer/IstatFixture.h"

#include <QDir>
#include <QFile>

#include <map>

namespace gazetteertest {

namespace {

// ISTAT's header, word for word, line breaks inside the quoted names included.
const QString kHeader = QStringLiteral(
    "Codice Regione;\"Codice dell'Unità territoriale sovracomunale \n(valida a fini statistici)\";"
    "Codice Provincia (Storico)(1);Progressivo del Comune (2);Codice Comune formato alfanumerico;"
    "Denominazione (Italiana e straniera);Denominazione in italiano;Denominazione altra lingua;"
    "Codice Ripartizione Geografica;Ripartizione geografica;Denominazione Regione;"
    "\"Denominazione dell'Unità territoriale sovracomunale \n(valida a fini statistici)\";"
    "Tipologia di Unità territoriale sovracomunale ;"
    "Flag Comune capoluogo di provincia/città metropolitana/libero consorzio;Sigla automobilistica;"
    "Codice Comune formato numerico;Codice Comune numerico con 110 province (dal 2010 al 2016);"
    "Codice Comune numerico con 107 province (dal 2006 al 2009);"
    "Codice Comune numerico con 103 province (dal 1995 al 2005);Codice Catastale del comune;"
    "Codice NUTS1 2010;Codice NUTS2 2010 (3) ;Codice NUTS3 2010;Codice NUTS1 2021;Codice NUTS2 2021 (3) ;"
    "Codice NUTS3 2021");

// The map is ordered, so regioni.csv lists regions sorted by code. line() looks codes up with
// at(), which throws std::out_of_range for any other region code.
const std::map<QString, QString> kRegions = {{QStringLiteral("03"), QStringLiteral("Lombardia")},
                                             {QStringLiteral("05"), QStringLiteral("Veneto")},
                                             {QStringLiteral("06"), QStringLiteral("Friuli-Venezia Giulia")},
                                             {QStringLiteral("20"), QStringLiteral("Sardegna")}};

// Splits the six-character code, e.g. "024086": province "024", progressive "086" (written as "
// 086 "), and number "24086", because toInt drops leading zeros. Fields are joined without
// quoting, and the ripartizione and NUTS columns are fixed whatever the region.
QString line(const IstatRow& r)
{
    const QString province = r.istat.left(3);
    const QString progressive = r.istat.mid(3);
    const QString number = QString::number(r.istat.toInt());
    return QStringList{r.codiceRegione,
                       province,
                       province,
                       QStringLiteral(" %1 ").arg(progressive),
                       r.istat,
                       r.nome,
                       r.nome,
                       QString(),
                       QStringLiteral("2"),
                       QStringLiteral("Nord-est"),
                       kRegions.at(r.codiceRegione),
                       r.provincia,
                       QStringLiteral("1"),
                       r.capoluogo,
                       r.sigla,
                       number,
                       number,
                       number,
                       number,
                       r.codiceCatastale,
                       QStringLiteral("ITH"),
                       QStringLiteral("ITH3"),
                       QStringLiteral("ITH32"),
                       QStringLiteral("ITH"),
                       QStringLiteral("ITH3"),
                       QStringLiteral("ITH32")}
        .join(QLatin1Char(';'));
}

} // namespace

QByteArray istatFile(const std::vector<IstatRow>& rows, IstatEncoding encoding)
{
    // Every line ends in CRLF, the last row included, as ISTAT's file does.
    QString text = kHeader + QStringLiteral("\r\n");
    for (const IstatRow& row : rows)
        text += line(row) + QStringLiteral("\r\n");
    switch (encoding) {
    case IstatEncoding::Windows1252: {
        // Every test name is Latin-1 but for the letters ISTAT writes as '?'.
        QByteArray bytes;
        // Each UTF-16 unit below 0x100 becomes one byte of the same value, and anything above
        // becomes '?'. A character outside the BMP therefore yields two '?' bytes.
        for (const QChar c : text)
            bytes.append(c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?');
        return bytes;
    }
    case IstatEncoding::Utf8:
        return text.toUtf8();
    case IstatEncoding::Utf8WithBom:
        // The three bytes are the UTF-8 byte order mark.
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    // Reached only for a value outside the three enumerators, and it gives an empty array.
    return {};
}

bool writeGazetteer(const QString& directory, const QStringList& comuniLines, int firstStateId)
{
    const QDir dir(directory);
    // Lines are appended as given, UTF-8 with LF endings, and are not checked against
    // kComuniHeader's twelve columns.
    QByteArray comuni = kComuniHeader;
    for (const QString& line : comuniLines)
        comuni += line.toUtf8() + '\n';
    QByteArray regioni = "codice_regione,nome\n";
    for (const auto& [code, name] : kRegions)
        regioni += (code + QLatin1Char(',') + name).toUtf8() + '\n';
    // With the default firstStateId of 9001, Albania gets 9001 and Andorra 9002.
    const QByteArray stati = "id,nome,area,iso2,iso3,codice_catastale,istat,prefisso\n"
                             + QByteArray::number(firstStateId) + ",Albania,Europa,AL,ALB,Z100,201,00355\n"
                             + QByteArray::number(firstStateId + 1) + ",Andorra,Europa,AD,AND,Z101,202,00376\n";
    // Each codice_asl is codice_regione_minsalute followed by codice_azienda, e.g. "030" + "328" =
    // "030328".
    const QByteArray asl = "codice_asl,codice_regione_minsalute,codice_azienda,denominazione,n_comuni\n"
                           "030328,030,328,PAVIA,1\n050508,050,508,BERICA,2\n060207,060,207,ISONTINA,1\n"
                           "200108,200,108,GALLURA,1\n";
    // The && chain stops at the first failed write, leaving later files unwritten and earlier ones
    // in place.
    return writeBytes(dir.filePath(QStringLiteral("comuni.csv")), comuni)
           && writeBytes(dir.filePath(QStringLiteral("aziende_sanitarie.csv")), asl)
           && writeBytes(dir.filePath(QStringLiteral("regioni.csv")), regioni)
           && writeBytes(dir.filePath(QStringLiteral("stati.csv")), stati);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unopenable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly truncates an existing file. The result is true only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace gazetteertest
