#include "gazetteer/mkgazetteer/CsvTable.h"

#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/Utf8Check.h"

#include <QFile>

namespace mkgazetteer {

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

class Parser {
public:
    Parser(QByteArrayView bytes, const QString& fileName, char delimiter)
        : m_bytes(bytes)
        , m_fileName(fileName)
        , m_delimiter(delimiter)
    {
    }

    bool atEnd() const { return m_pos >= m_bytes.size(); }

    CsvRecord record()
    {
        CsvRecord result;
        result.line = m_line;
        for (;;) {
            result.fields.append(field());
            if (atEnd())
                return result;
            if (m_bytes[m_pos] == m_delimiter) {
                ++m_pos;
                continue;
            }
            endOfLine();
            return result;
        }
    }

private:
    char peek(qsizetype ahead = 0) const { return m_pos + ahead < m_bytes.size() ? m_bytes[m_pos + ahead] : '\0'; }

    [[noreturn]] void fail(int line, const char* problem) const
    {
        throw GeneratorError(m_fileName, line, QString::fromUtf8(problem));
    }

    // Consumes LF or CRLF; a CR on its own is no line end in RFC 4180.
    void endOfLine()
    {
        if (peek() == '\r' && peek(1) == '\n')
            m_pos += 2;
        else if (peek() == '\n')
            ++m_pos;
        else
            fail(m_line, "carriage return without a line feed");
        ++m_line;
    }

    QString field()
    {
        if (peek() == '"')
            return quotedField();
        const qsizetype start = m_pos;
        while (!atEnd()) {
            const char c = m_bytes[m_pos];
            if (c == m_delimiter || c == '\n' || c == '\r')
                break;
            if (c == '"')
                fail(m_line, "double quote inside a field that does not start with one");
            ++m_pos;
        }
        return QString::fromUtf8(m_bytes.sliced(start, m_pos - start));
    }

    QString quotedField()
    {
        const int openingLine = m_line;
        ++m_pos;
        QByteArray content;
        for (;;) {
            if (atEnd())
                fail(openingLine, "quoted field is not closed");
            const char c = m_bytes[m_pos++];
            if (c == '"') {
                if (peek() != '"')
                    break;
                ++m_pos;
            } else if (c == '\n') {
                ++m_line;
            }
            content.append(c);
        }
        if (!atEnd() && peek() != m_delimiter && peek() != '\n' && peek() != '\r')
            fail(m_line, "text after the closing quote of a field");
        return QString::fromUtf8(content);
    }

    QByteArrayView m_bytes;
    const QString& m_fileName;
    char m_delimiter;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

CsvTable CsvTable::parse(QByteArrayView bytes, const QString& fileName, char delimiter)
{
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    if (const int line = firstLineNotUtf8(bytes); line > 0)
        throw GeneratorError(fileName, line, QStringLiteral("text is not valid UTF-8"));

    CsvTable table;
    table.m_fileName = fileName;
    Parser parser(bytes, fileName, delimiter);
    if (parser.atEnd())
        throw GeneratorError(fileName, 1, QStringLiteral("file is empty: no header row"));

    table.m_header = parser.record().fields;
    // ISTAT's files end their header with columns that have no name: those
    // cannot be asked for, so only a name given twice is a fault.
    for (qsizetype i = 0; i < table.m_header.size(); ++i) {
        if (!table.m_header[i].isEmpty() && table.m_header.indexOf(table.m_header[i]) != i)
            throw GeneratorError(fileName, 1,
                                 QStringLiteral("column \"%1\" appears twice in the header").arg(table.m_header[i]));
    }

    while (!parser.atEnd()) {
        CsvRecord record = parser.record();
        if (record.fields.size() != table.m_header.size()) {
            throw GeneratorError(fileName, record.line,
                                 QStringLiteral("wrong column count: %1 fields where the header has %2")
                                     .arg(record.fields.size())
                                     .arg(table.m_header.size()));
        }
        table.m_records.push_back(std::move(record));
    }
    return table;
}

QByteArray CsvTable::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw GeneratorError(path, 0, QStringLiteral("cannot read: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw GeneratorError(path, 0, QStringLiteral("cannot read: %1").arg(file.errorString()));
    return bytes;
}

CsvTable CsvTable::read(const QString& path)
{
    return parse(readFile(path), path);
}

namespace {

QByteArray csvField(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

} // namespace

void CsvTable::appendRecord(QByteArray& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(csvField(fields[i]));
    }
    out.append('\n');
}

qsizetype CsvTable::column(const QString& name) const
{
    const qsizetype index = m_header.indexOf(name);
    if (index < 0)
        throw GeneratorError(m_fileName, 1, QStringLiteral("missing header column \"%1\"").arg(name));
    return index;
}

} // namespace mkgazetteer
