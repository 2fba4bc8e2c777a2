#include "data/Recordset.h"

#include "data/DaoError.h"

namespace dao {

namespace {

// A result list takes at most 300 rows and refuses a longer result set
// without reading it again, so more are never worth keeping.
constexpr std::size_t kKeptRows = 300;

[[noreturn]] void raiseNoCurrentRecord()
{
    raise(errors::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
}

} // namespace

Recordset::Recordset(std::shared_ptr<sqlite3> connection, StatementHandle statement, RowCounter counter,
                     std::weak_ptr<StatementCache> statements)
    : m_connection(std::move(connection))
    , m_statement(std::move(statement))
    , m_countRows(std::move(counter))
    , m_statements(std::move(statements))
{
    const int columns = sqlite3_column_count(m_statement.get());
    m_columnNames.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        m_columnNames.push_back(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)));
    advance();
    m_empty = !m_onRow;
}

Recordset::~Recordset()
{
    if (const std::shared_ptr<StatementCache> statements = m_statements.lock())
        statements->giveBack(std::move(m_statement));
}

void Recordset::requireOpen() const
{
    if (!m_statement)
        raise(errors::ObjectClosed, QStringLiteral("Oggetto non valido o non più impostato."));
}

void Recordset::raiseEngineError() const
{
    raise(sqlite3_extended_errcode(m_connection.get()), QString::fromUtf8(sqlite3_errmsg(m_connection.get())));
}

bool Recordset::stepStatement() const
{
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW) {
        ++m_statementRow;
        return true;
    }
    if (rc != SQLITE_DONE)
        raiseEngineError();
    return false;
}

void Recordset::advance()
{
    m_onRow = stepStatement();
    if (!m_onRow) {
        m_walkedAll = true;
        return;
    }
    m_row = m_statementRow;
    if (!m_keeping)
        return;
    if (m_kept.size() < kKeptRows) {
        m_kept.append(m_statement.get());
        return;
    }
    m_keeping = false;
    m_kept.clear();
    if (!m_fieldRead)
        countTheRest();
}

void Recordset::countTheRest()
{
    // A long result set walked without reading a field is being counted: the
    // engine counts its rows much faster than it hands them over one by one.
    // Reading a field later brings the statement back to the current row.
    const std::optional<std::int64_t> rows = m_countRows ? m_countRows() : std::nullopt;
    if (!rows)
        return;
    m_rowCount = *rows;
    m_source = Source::Count;
    m_onRow = m_row < m_rowCount;
}

void Recordset::bringStatementToCurrentRow() const
{
    if (m_statementRow > m_row) {
        sqlite3_reset(m_statement.get());
        m_statementRow = -1;
    }
    // The file does not change while it is read, so the row is there.
    while (m_statementRow < m_row) {
        if (!stepStatement())
            raiseNoCurrentRecord();
    }
    m_source = Source::Statement;
}

bool Recordset::Eof() const
{
    requireOpen();
    return !m_onRow;
}

bool Recordset::Bof() const
{
    // Rows are only walked forward, so the position is before the first row
    // only when there is no row at all.
    requireOpen();
    return m_empty;
}

void Recordset::MoveNext()
{
    requireOpen();
    if (!m_onRow)
        raiseNoCurrentRecord();
    switch (m_source) {
    case Source::Kept:
        m_onRow = static_cast<std::size_t>(++m_row) < m_kept.size();
        break;
    case Source::Count:
        m_onRow = ++m_row < m_rowCount;
        break;
    case Source::Statement:
        advance();
        break;
    }
}

void Recordset::MoveFirst()
{
    requireOpen();
    if (m_empty)
        raiseNoCurrentRecord();
    m_fieldRead = false;
    if (m_source == Source::Kept || (m_source == Source::Statement && m_walkedAll && m_keeping)) {
        m_source = Source::Kept;
        m_row = 0;
        m_onRow = true;
        return;
    }
    // The file does not change while it is read, so running the query again
    // gives the same rows in the same order.
    sqlite3_reset(m_statement.get());
    m_statementRow = -1;
    m_source = Source::Statement;
    m_kept.clear();
    m_keeping = true;
    m_walkedAll = false;
    advance();
}

void Recordset::Close()
{
    requireOpen();
    if (const std::shared_ptr<StatementCache> statements = m_statements.lock())
        statements->giveBack(std::move(m_statement));
    m_statement.reset();
    m_onRow = false;
    m_kept.clear();
    m_source = Source::Statement;
}

int Recordset::columnOf(QStringView name) const
{
    for (const auto& [known, column] : m_columnsByName) {
        if (QStringView(known) == name)
            return column;
    }
    for (std::size_t i = 0; i < m_columnNames.size(); ++i) {
        if (QStringView(m_columnNames[i]).compare(name, Qt::CaseInsensitive) == 0) {
            const int column = static_cast<int>(i);
            if (m_columnsByName.size() < m_columnNames.size())
                m_columnsByName.emplace_back(name.toString(), column);
            return column;
        }
    }
    return -1;
}

Field Recordset::Fields(QStringView name) const
{
    requireOpen();
    const int column = columnOf(name);
    if (column < 0)
        raise(errors::ItemNotFound, QStringLiteral("Elemento non trovato nell'insieme: %1").arg(name));
    if (!m_onRow)
        raiseNoCurrentRecord();

    m_fieldRead = true;
    if (m_source == Source::Kept)
        return {m_kept.value(static_cast<std::size_t>(m_row), column)};
    if (m_source == Source::Count)
        bringStatementToCurrentRow();
    sqlite3_stmt* s = m_statement.get();
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return {FieldValue(static_cast<std::int64_t>(sqlite3_column_int64(s, column)))};
    case SQLITE_FLOAT:
        return {FieldValue(sqlite3_column_double(s, column))};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return {FieldValue(QString::fromUtf8(text, sqlite3_column_bytes(s, column)))};
    }
    }
}

} // namespace dao
