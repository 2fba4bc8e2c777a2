// A CSV file as RFC 4180 writes it: comma-separated, fields optionally in
// double quotes (a quote inside doubled, commas and line breaks allowed
// inside), records ended by CRLF or LF, UTF-8, a header row naming the columns.
// Anything else is refused with its line, never guessed at.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace mkgazetteer {

struct CsvRecord {
    int line = 0; // where the record starts; a quoted line break makes it span more
    QStringList fields;
};

class CsvTable {
public:
    // Every record has as many fields as the header. Throws GeneratorError.
    // ISTAT's own lists separate fields with ';' where RFC 4180 uses ','.
    static CsvTable parse(QByteArrayView bytes, const QString& fileName, char delimiter = ',');
    static CsvTable read(const QString& path);

    // The whole file at `path`; a file that cannot be read stops the run with its reason.
    static QByteArray readFile(const QString& path);

    const QString& fileName() const noexcept { return m_fileName; }
    const QStringList& header() const noexcept { return m_header; }
    // The records after the header.
    const std::vector<CsvRecord>& records() const noexcept { return m_records; }

    // Appends one record as the gazetteer's CSVs are kept: comma-separated,
    // LF line end, quotes only where a value needs them.
    static void appendRecord(QByteArray& out, const QStringList& fields);

    // Position of the named column; a missing column is an error at the header's line.
    qsizetype column(const QString& name) const;

private:
    QString m_fileName;
    QStringList m_header;
    std::vector<CsvRecord> m_records;
};

} // namespace mkgazetteer
