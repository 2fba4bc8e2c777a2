#include "data/Database.h"

#include "data/Binding.h"
#include "data/DaoError.h"
#include "data/GazetteerUri.h"
#include "data/RecordsetWalk.h"
#include "data/SqlFunctions.h"
#include "data/SqliteHandles.h"
#include "data/StatementCache.h"
#include "data/UntrustedFile.h"

#include <sqlite3.h>

#include <string_view>

namespace dao {

namespace {

[[noreturn]] void raiseConnectionError(sqlite3* connection, int rc, const QString& context = {})
{
    raiseIfBoundCrossed(connection, rc);
    const QString message
        = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(rc));
    raiseEngineError(rc, context.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, context));
}

void bind(sqlite3_stmt* statement, int index, const FieldValue& value)
{
    if (const int rc = bindValue(statement, index, value); rc != SQLITE_OK)
        raiseConnectionError(sqlite3_db_handle(statement), rc);
}

StatementHandle prepare(sqlite3* connection, const char* sql, const QString& context = {})
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(connection, sql, -1, 0, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK)
        raiseConnectionError(connection, rc, context);
    return statement;
}

// SQLite opens files lazily; reading the schema and the page count proves at
// once that the file is a readable, non-empty database.
void requireDatabaseFile(sqlite3* connection, const QString& name)
{
    StatementHandle statement = prepare(connection, "PRAGMA page_count", name);
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW)
        raiseConnectionError(connection, sqlite3_extended_errcode(connection), name);
    if (sqlite3_column_int64(statement.get(), 0) == 0)
        raiseEngineError(SQLITE_NOTADB, QStringLiteral("file is empty, not a database (%1)").arg(name));
}

// The number of rows of `source`, counted by the engine without handing over
// their columns, through its index range when `byRange`; none when the query
// does not take the wrapping.
std::optional<std::int64_t> countRows(StatementCache& statements, const Query& source, bool byRange)
{
    const std::string sql
        = byRange ? std::string(source.rangeCount) : std::string("SELECT count(*) FROM (") + source.sql + ")";
    int rc = SQLITE_OK;
    StatementHandle count = statements.take(sql.c_str(), &rc);
    if (!count)
        return std::nullopt;
    if (sqlite3_bind_parameter_count(count.get()) >= 1)
        bind(count.get(), 1, source.value);
    if (sqlite3_step(count.get()) != SQLITE_ROW) {
        sqlite3* connection = sqlite3_db_handle(count.get());
        raiseConnectionError(connection, sqlite3_extended_errcode(connection));
    }
    const std::int64_t rows = sqlite3_column_int64(count.get(), 0);
    statements.giveBack(std::move(count));
    return rows;
}

std::string asciiLower(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace

Database::Database(std::shared_ptr<sqlite3> connection)
    : m_connection(std::move(connection))
    , m_statements(std::make_shared<StatementCache>(m_connection.get()))
{
    readTableNames();
}

RecordsetRef Database::OpenRecordset(const Query& source, RowBudget budget)
{
    int rc = SQLITE_OK;
    StatementHandle statement = m_statements->take(source.sql, &rc);
    if (!statement)
        raiseConnectionError(m_connection.get(), rc);
    if (sqlite3_bind_parameter_count(statement.get()) >= 1)
        bind(statement.get(), 1, source.value);
    const std::weak_ptr<StatementCache> statements = m_statements;
    const bool byRange = source.rangeCount && TextIsUtf8();
    RowCounter counter = [statements, source, byRange]() -> std::optional<std::int64_t> {
        const std::shared_ptr<StatementCache> kept = statements.lock();
        return kept ? countRows(*kept, source, byRange) : std::nullopt;
    };
    const CountWhen countWhen = byRange ? CountWhen::First : CountWhen::PastBudget;
    return std::make_shared<Recordset>(std::make_unique<Recordset::Walk>(m_connection, std::move(statement), budget,
                                                                         std::move(counter), countWhen, m_statements));
}

bool Database::HasTable(const char* table) const
{
    return m_tables.count(asciiLower(table)) > 0;
}

void Database::readTableNames()
{
    StatementHandle statement
        = prepare(m_connection.get(), "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view')");
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)))
            m_tables.insert(asciiLower(name));
    }
    if (rc != SQLITE_DONE)
        raiseConnectionError(m_connection.get(), sqlite3_extended_errcode(m_connection.get()));
}

bool Database::TextIsUtf8()
{
    if (!m_textIsUtf8) {
        StatementHandle statement = prepare(m_connection.get(), "PRAGMA encoding");
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            raiseConnectionError(m_connection.get(), sqlite3_extended_errcode(m_connection.get()));
        const auto* encoding = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        m_textIsUtf8 = encoding && std::string_view(encoding) == "UTF-8";
    }
    return *m_textIsUtf8;
}

DatabaseRef Engine::OpenDatabase(const QString& name)
{
    sqlite3* raw = nullptr;
    // Read-only: the file's bytes never change and no journal appears beside it.
    const int rc = sqlite3_open_v2(gazetteerUri(name).constData(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::shared_ptr<sqlite3> connection(raw, ConnectionCloser{});
    if (rc != SQLITE_OK)
        raiseConnectionError(raw, rc, name);

    sqlite3_extended_result_codes(raw, 1);
    connection = guardAsUntrusted(std::move(connection), name);
    if (const int registered = registerComparisonFunctions(raw); registered != SQLITE_OK)
        raiseConnectionError(raw, registered);
    requireDatabaseFile(raw, name);
    return std::make_shared<Database>(std::move(connection));
}

Engine& DBEngine()
{
    static Engine engine;
    return engine;
}

} // namespace dao
