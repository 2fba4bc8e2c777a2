#include "gazetteer/mkgazetteer/SoppressiList.h"

#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/IstatEncoding.h"

#include <QRegularExpression>

namespace mkgazetteer {

namespace {

// Header names as ISTAT writes them, compared with blanks reduced to one space.
const QString kIstatCode = QStringLiteral("Codice Comune");
const QString kName = QStringLiteral("Denominazione Comune");
const QString kPlate = QStringLiteral("Sigla Automobilistica");
const QString kDate = QStringLiteral("Data evento");
const QString kSuccessorCode = QStringLiteral("Codice del Comune associato alla variazione");
const QString kSuccessorName = QStringLiteral("Denominazione Comune associato alla variazione");

class Reader {
public:
    explicit Reader(const CsvTable& table)
        : m_table(table)
        , m_istat(istatColumn(table, kIstatCode))
        , m_name(istatColumn(table, kName))
        , m_plate(istatColumn(table, kPlate))
        , m_date(istatColumn(table, kDate))
        , m_successorCode(istatColumn(table, kSuccessorCode))
        , m_successorName(istatColumn(table, kSuccessorName))
    {
    }

    Soppressione row(const CsvRecord& record) const
    {
        Soppressione s;
        s.line = record.line;
        s.istat = required(record, m_istat);
        check(record, m_istat, s.istat);
        s.nome = required(record, m_name);
        s.sigla = record.fields[m_plate].trimmed();
        const QString date = required(record, m_date);
        s.data = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
        if (!s.data.isValid())
            fail(record, QStringLiteral("%1 \"%2\" is not a date dd/mm/yyyy").arg(kDate, date));
        s.successoreIstat = record.fields[m_successorCode].trimmed();
        if (!s.successoreIstat.isEmpty())
            check(record, m_successorCode, s.successoreIstat);
        s.successoreNome = record.fields[m_successorName].trimmed();
        return s;
    }

    [[noreturn]] void fail(const CsvRecord& record, const QString& problem) const
    {
        throw GeneratorError(m_table.fileName(), record.line, problem);
    }

private:
    QString required(const CsvRecord& record, qsizetype column) const
    {
        const QString text = record.fields[column].trimmed();
        if (text.isEmpty())
            fail(record, QStringLiteral("missing value in column \"%1\"").arg(m_table.header()[column].simplified()));
        return text;
    }

    void check(const CsvRecord& record, qsizetype column, const QString& code) const
    {
        static const QRegularExpression kSixDigits(QStringLiteral("^[0-9]{6}$"));
        if (!kSixDigits.match(code).hasMatch())
            fail(record, QStringLiteral("%1 \"%2\" is not 6 digits").arg(m_table.header()[column].simplified(), code));
    }

    const CsvTable& m_table;
    qsizetype m_istat;
    qsizetype m_name;
    qsizetype m_plate;
    qsizetype m_date;
    qsizetype m_successorCode;
    qsizetype m_successorName;
};

} // namespace

SoppressiList parseSoppressiList(QByteArrayView bytes, const QString& fileName)
{
    const DecodedText text = decodeIstatText(bytes, fileName);
    const CsvTable table = CsvTable::parse(text.utf8, fileName, ';');
    const Reader reader(table);
    SoppressiList list;
    list.fileName = fileName;
    list.rows.reserve(table.records().size());
    for (const CsvRecord& record : table.records())
        list.rows.push_back(reader.row(record));
    return list;
}

SoppressiList readSoppressiList(const QString& path)
{
    return parseSoppressiList(CsvTable::readFile(path), path);
}

} // namespace mkgazetteer
