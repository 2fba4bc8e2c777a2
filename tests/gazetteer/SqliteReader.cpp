#include "tests/gazetteer/SqliteReader.h"

#include "data/DaoError.h"
#include "data/SqlFunctions.h"
#include "data/UntrustedFile.h"

#include <sqlite3.h>

namespace gazetteertest {

namespace {

QString valueText(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QLatin1Char('\'')
               + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                   sqlite3_column_bytes(statement, column))
               + QLatin1Char('\'');
    default:
        return QStringLiteral("<blob>");
    }
}

int bind(sqlite3_stmt* statement, const dao::FieldValue& value)
{
    if (sqlite3_bind_parameter_count(statement) == 0)
        return SQLITE_OK;
    const auto& v = value.variant();
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return sqlite3_bind_int64(statement, 1, *n);
    if (const auto* d = std::get_if<double>(&v))
        return sqlite3_bind_double(statement, 1, *d);
    if (const auto* s = std::get_if<QString>(&v)) {
        const QByteArray utf8 = s->toUtf8();
        return sqlite3_bind_text(statement, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(statement, 1);
}

} // namespace

SqliteReader::SqliteReader(const QString& path)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    m_connection.reset(raw, dao::ConnectionCloser{});
    if (rc != SQLITE_OK) {
        m_error = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        return;
    }
    // With the program's defences, so that its indexes on fold_case are seen
    // to serve the searches with the schema untrusted.
    try {
        m_connection = dao::guardAsUntrusted(std::move(m_connection), path);
    } catch (const dao::Error& error) {
        m_error = error.description();
        return;
    }
    if (dao::registerComparisonFunctions(raw) != SQLITE_OK)
        m_error = QString::fromUtf8(sqlite3_errmsg(raw));
}

QList<QStringList> SqliteReader::rows(const char* sql, const dao::FieldValue& value)
{
    QList<QStringList> result;
    if (!m_error.isEmpty())
        return result;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(m_connection.get(), sql, -1, &raw, nullptr);
    const dao::StatementHandle statement(raw);
    if (rc == SQLITE_OK)
        rc = bind(raw, value);
    while (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(raw); ++column)
            row.append(valueText(raw, column));
        result.append(row);
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE)
        m_error = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(m_connection.get())),
                                                QString::fromUtf8(sql));
    return result;
}

QStringList SqliteReader::plan(const dao::Query& query)
{
    const QByteArray sql = QByteArray("EXPLAIN QUERY PLAN ") + query.sql;
    QStringList details;
    // The columns are id, parent, notused and detail.
    for (const QStringList& row : rows(sql.constData(), query.value))
        details.append(row.value(3).mid(1, row.value(3).size() - 2));
    return details;
}

} // namespace gazetteertest
