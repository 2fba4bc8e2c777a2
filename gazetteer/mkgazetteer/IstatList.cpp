#include "gazetteer/mkgazetteer/IstatList.h"

#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"

#include <QFile>
#include <QRegularExpression>

namespace mkgazetteer {

namespace {

// Header names as ISTAT writes them, blanks and line breaks reduced to one space.
const QString kIstatCode = QStringLiteral("Codice Comune formato alfanumerico");
const QString kName = QStringLiteral("Denominazione (Italiana e straniera)");
const QString kProvince
    = QStringLiteral("Denominazione dell'Unità territoriale sovracomunale (valida a fini statistici)");
const QString kPlate = QStringLiteral("Sigla automobilistica");
const QString kRegionCode = QStringLiteral("Codice Regione");
const QString kRegionName = QStringLiteral("Denominazione Regione");
const QString kCapital = QStringLiteral("Flag Comune capoluogo di provincia/città metropolitana/libero consorzio");
const QString kCadastralCode = QStringLiteral("Codice Catastale del comune");

struct Column {
    const QString& name;
    QRegularExpression format; // empty: any text that is not blank
    const char* description;
};

QRegularExpression anchored(const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
}

class Reader {
public:
    explicit Reader(const CsvTable& table)
        : m_table(table)
    {
        m_istat = istatColumn(table, kIstatCode);
        m_name = istatColumn(table, kName);
        m_province = istatColumn(table, kProvince);
        m_plate = istatColumn(table, kPlate);
        m_regionCode = istatColumn(table, kRegionCode);
        m_regionName = istatColumn(table, kRegionName);
        m_capital = istatColumn(table, kCapital);
        m_cadastral = istatColumn(table, kCadastralCode);
    }

    IstatComune comune(const CsvRecord& record) const
    {
        IstatComune c;
        c.line = record.line;
        c.istat = value(record, m_istat, kIstatCode, m_sixDigits, "6 digits");
        c.nome = value(record, m_name, kName);
        c.provincia = value(record, m_province, kProvince);
        c.sigla = value(record, m_plate, kPlate, m_twoLetters, "two capital letters");
        c.codiceRegione = value(record, m_regionCode, kRegionCode, m_twoDigits, "2 digits");
        c.capoluogo = value(record, m_capital, kCapital, m_flag, "0 or 1");
        c.codiceCatastale
            = value(record, m_cadastral, kCadastralCode, m_cadastralFormat, "a capital letter and 3 digits");
        return c;
    }

    QString regionName(const CsvRecord& record) const { return value(record, m_regionName, kRegionName); }

    [[noreturn]] void fail(int line, const QString& problem) const
    {
        throw GeneratorError(m_table.fileName(), line, problem);
    }

private:
    // ISTAT pads some values with blanks (" 001 "); they carry no meaning.
    QString value(const CsvRecord& record, qsizetype column, const QString& name, const QRegularExpression& format = {},
                  const char* description = nullptr) const
    {
        const QString text = record.fields[column].trimmed();
        if (text.isEmpty())
            fail(record.line, QStringLiteral("missing value in column \"%1\"").arg(name));
        for (const QChar c : text) {
            if (c.category() == QChar::Other_Control)
                fail(record.line, QStringLiteral("column \"%1\" holds a control character").arg(name));
        }
        if (description && !format.match(text).hasMatch())
            fail(record.line, QStringLiteral("%1 \"%2\" is not %3").arg(name, text, QString::fromLatin1(description)));
        return text;
    }

    const CsvTable& m_table;
    qsizetype m_istat = 0;
    qsizetype m_name = 0;
    qsizetype m_province = 0;
    qsizetype m_plate = 0;
    qsizetype m_regionCode = 0;
    qsizetype m_regionName = 0;
    qsizetype m_capital = 0;
    qsizetype m_cadastral = 0;
    QRegularExpression m_sixDigits = anchored("[0-9]{6}");
    QRegularExpression m_twoDigits = anchored("[0-9]{2}");
    QRegularExpression m_twoLetters = anchored("[A-Z]{2}");
    QRegularExpression m_flag = anchored("[01]");
    QRegularExpression m_cadastralFormat = anchored("[A-Z][0-9]{3}");
};

// A code names one comune: a second use is a damaged file, not a choice to make.
class UniqueCodes {
public:
    UniqueCodes(const Reader& reader, const char* what)
        : m_reader(reader)
        , m_what(what)
    {
    }

    void take(const QString& code, int line)
    {
        const auto [it, inserted] = m_lines.try_emplace(code, line);
        if (!inserted)
            m_reader.fail(line, QStringLiteral("duplicate %1 %2 (already at line %3)")
                                    .arg(QString::fromLatin1(m_what), code)
                                    .arg(it->second));
    }

private:
    const Reader& m_reader;
    const char* m_what;
    std::map<QString, int> m_lines;
};

} // namespace

IstatList parseIstatList(QByteArrayView bytes, const QString& fileName)
{
    DecodedText text = decodeIstatText(bytes, fileName);
    const CsvTable table = CsvTable::parse(text.utf8, fileName, ';');
    const Reader reader(table);

    IstatList list;
    list.fileName = fileName;
    list.encoding = text.encoding;
    list.comuni.reserve(table.records().size());
    UniqueCodes istatCodes(reader, "ISTAT code");
    UniqueCodes cadastralCodes(reader, "cadastral code");
    for (const CsvRecord& record : table.records()) {
        IstatComune comune = reader.comune(record);
        istatCodes.take(comune.istat, comune.line);
        cadastralCodes.take(comune.codiceCatastale, comune.line);
        const QString regionName = reader.regionName(record);
        const auto [it, inserted] = list.regioni.try_emplace(comune.codiceRegione, regionName);
        if (!inserted && it->second != regionName)
            reader.fail(comune.line, QStringLiteral("region %1 is named \"%2\" here and \"%3\" above")
                                         .arg(comune.codiceRegione, regionName, it->second));
        list.comuni.push_back(std::move(comune));
    }
    if (list.comuni.empty())
        reader.fail(1, QStringLiteral("no comuni after the header"));
    return list;
}

IstatList readIstatList(const QString& path)
{
    return parseIstatList(CsvTable::readFile(path), path);
}

bool hasUnencodableLetters(const QString& name)
{
    return name.contains(QLatin1Char('?'));
}

} // namespace mkgazetteer
