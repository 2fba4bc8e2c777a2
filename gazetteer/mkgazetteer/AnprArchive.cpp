#include "gazetteer/mkgazetteer/AnprArchive.h"

#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"

#include <QRegularExpression>

#include <algorithm>

namespace mkgazetteer {

namespace {

// ANPR's date for "still holds".
const QString kOpenEnd = QStringLiteral("9999-12-31");
const QString kNotAvailable = QStringLiteral("ND");

class Reader {
public:
    explicit Reader(const CsvTable& table)
        : m_table(table)
        , m_from(table.column(QStringLiteral("DATAISTITUZIONE")))
        , m_to(table.column(QStringLiteral("DATACESSAZIONE")))
        , m_istat(table.column(QStringLiteral("CODISTAT")))
        , m_cadastral(table.column(QStringLiteral("CODCATASTALE")))
        , m_name(table.column(QStringLiteral("DENOMINAZIONE_IT")))
        , m_otherName(table.column(QStringLiteral("ALTRADENOMINAZIONE")))
        , m_plate(table.column(QStringLiteral("SIGLAPROVINCIA")))
        , m_state(table.column(QStringLiteral("STATO")))
    {
    }

    AnprRecord record(const CsvRecord& csv) const
    {
        AnprRecord r;
        r.line = csv.line;
        r.from = date(csv, m_from);
        const QString to = value(csv, m_to);
        if (to != kOpenEnd)
            r.to = date(csv, m_to);
        if (r.to.isValid() && r.to < r.from)
            fail(csv, QStringLiteral("DATACESSAZIONE %1 is before DATAISTITUZIONE %2")
                          .arg(r.to.toString(Qt::ISODate), r.from.toString(Qt::ISODate)));
        r.istat = formatted(csv, m_istat, m_sixDigits, "6 digits");
        const QString cadastral = value(csv, m_cadastral);
        if (cadastral != kNotAvailable)
            r.codiceCatastale = formatted(csv, m_cadastral, m_cadastralFormat, "a capital letter and 3 digits, or ND");
        r.nome = value(csv, m_name);
        r.altraDenominazione = csv.fields[m_otherName].trimmed();
        r.sigla = formatted(csv, m_plate, m_twoLetters, "two capital letters");
        const QString state = value(csv, m_state);
        if (state != (r.holds() ? QLatin1String("A") : QLatin1String("C")))
            fail(csv, QStringLiteral("STATO \"%1\" does not agree with DATACESSAZIONE %2").arg(state, to));
        return r;
    }

private:
    QString value(const CsvRecord& csv, qsizetype column) const
    {
        const QString text = csv.fields[column].trimmed();
        if (text.isEmpty())
            fail(csv, QStringLiteral("missing value in column \"%1\"").arg(m_table.header()[column]));
        return text;
    }

    QString formatted(const CsvRecord& csv, qsizetype column, const QRegularExpression& format,
                      const char* description) const
    {
        const QString text = value(csv, column);
        if (!format.match(text).hasMatch())
            fail(csv, QStringLiteral("%1 \"%2\" is not %3")
                          .arg(m_table.header()[column], text, QString::fromLatin1(description)));
        return text;
    }

    QDate date(const CsvRecord& csv, qsizetype column) const
    {
        const QString text = value(csv, column);
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid() || text.size() != 10)
            fail(csv, QStringLiteral("%1 \"%2\" is not a date yyyy-mm-dd").arg(m_table.header()[column], text));
        return date;
    }

    [[noreturn]] void fail(const CsvRecord& csv, const QString& problem) const
    {
        throw GeneratorError(m_table.fileName(), csv.line, problem);
    }

    static QRegularExpression anchored(const char* pattern)
    {
        return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    }

    const CsvTable& m_table;
    qsizetype m_from;
    qsizetype m_to;
    qsizetype m_istat;
    qsizetype m_cadastral;
    qsizetype m_name;
    qsizetype m_otherName;
    qsizetype m_plate;
    qsizetype m_state;
    QRegularExpression m_sixDigits = anchored("[0-9]{6}");
    QRegularExpression m_cadastralFormat = anchored("[A-Z][0-9]{3}");
    QRegularExpression m_twoLetters = anchored("[A-Z]{2}");
};

} // namespace

AnprArchive parseAnprArchive(QByteArrayView bytes, const QString& fileName)
{
    const CsvTable table = CsvTable::parse(bytes, fileName);
    const Reader reader(table);
    AnprArchive archive;
    archive.fileName = fileName;
    archive.records.reserve(table.records().size());
    for (const CsvRecord& csv : table.records()) {
        AnprRecord record = reader.record(csv);
        archive.lastDate = std::max({archive.lastDate, record.from, record.to});
        archive.records.push_back(std::move(record));
    }
    if (archive.records.empty())
        throw GeneratorError(fileName, 1, QStringLiteral("no comuni after the header"));
    return archive;
}

AnprArchive readAnprArchive(const QString& path)
{
    return parseAnprArchive(CsvTable::readFile(path), path);
}

} // namespace mkgazetteer
