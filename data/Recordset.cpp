#include "data/Recordset.h"

#include "data/DaoError.h"
#include "data/RecordsetWalk.h"
#include "data/UntrustedFile.h"

#include <sqlite3.h>

namespace dao {

namespace {

// No more text than the result list's rows hold many times over: the rows
// of a file's own view may be as wide and as long as the engine's limits let
// them, and the query can always run again instead.
constexpr std::size_t kKeptTextBytes = 4 * 1024 * 1024;

[[noreturn]] void raiseNoCurrentRecord()
{
    raise(errors::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
}

} // namespace

Recordset::Walk::Walk(std::shared_ptr<sqlite3> connection, StatementHandle statement, RowBudget budget,
                      RowCounter counter, CountWhen countWhen, std::weak_ptr<StatementCache> statements)
    : m_connection(std::move(connection))
    , m_statement(std::move(statement))
    , m_budget(budget)
    , m_countRows(std::move(counter))
    , m_statements(std::move(statements))
    , m_keeping(budget.rows > 0)
{
    const int columns = sqlite3_column_count(m_statement.get());
    m_columnNames.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        m_columnNames.push_back(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)));
    if (m_keeping && countWhen == CountWhen::First && countedBeyondBudget())
        return;
    advance();
    m_empty = !m_onRow;
}

bool Recordset::Walk::countedBeyondBudget()
{
    // Past the budget the caller only counts: no row need be walked or kept.
    // Within it the count is dropped and the rows are walked as usual.
    const std::optional<std::int64_t> rows = m_countRows ? m_countRows() : std::nullopt;
    if (!rows || *rows <= static_cast<std::int64_t>(m_budget.rows))
        return false;
    m_keeping = false;
    m_rowCount = *rows;
    m_source = Source::Count;
    m_row = 0;
    m_onRow = true;
    m_empty = false;
    return true;
}

Recordset::Walk::~Walk()
{
    if (const std::shared_ptr<StatementCache> statements = m_statements.lock())
        statements->giveBack(std::move(m_statement));
}

void Recordset::Walk::requireOpen() const
{
    if (!m_statement)
        raise(errors::ObjectClosed, QStringLiteral("Oggetto non valido o non più impostato."));
}

void Recordset::Walk::raiseEngineError() const
{
    raiseIfBoundCrossed(m_connection.get(), sqlite3_extended_errcode(m_connection.get()));
    dao::raiseEngineError(sqlite3_extended_errcode(m_connection.get()),
                          QString::fromUtf8(sqlite3_errmsg(m_connection.get())));
}

bool Recordset::Walk::stepStatement()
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

void Recordset::Walk::advance()
{
    m_onRow = stepStatement();
    if (!m_onRow) {
        m_walkedAll = true;
        return;
    }
    m_row = m_statementRow;
    if (!m_keeping)
        return;
    if (m_kept.size() < m_budget.rows && m_kept.textBytes() < kKeptTextBytes) {
        m_kept.append(m_statement.get());
        return;
    }
    // Past the budget: the caller only counts such a result.
    m_keeping = false;
    m_kept.clear();
    countTheRest();
}

void Recordset::Walk::countTheRest()
{
    // The engine counts the rows much faster than it hands them over one by
    // one. Reading a field later brings the statement to the current row.
    const std::optional<std::int64_t> rows = m_countRows ? m_countRows() : std::nullopt;
    if (!rows)
        return;
    m_rowCount = *rows;
    m_source = Source::Count;
    m_onRow = m_row < m_rowCount;
}

void Recordset::Walk::bringStatementToCurrentRow()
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

bool Recordset::Walk::onRow() const
{
    requireOpen();
    return m_onRow;
}

bool Recordset::Walk::empty() const
{
    // Rows are only walked forward, so the position is before the first row
    // only when there is no row at all.
    requireOpen();
    return m_empty;
}

void Recordset::Walk::moveNext()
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

void Recordset::Walk::moveFirst()
{
    requireOpen();
    if (m_empty)
        raiseNoCurrentRecord();
    if (m_source == Source::Kept || (m_source == Source::Statement && m_walkedAll && m_keeping)) {
        m_source = Source::Kept;
        m_row = 0;
        m_onRow = true;
        return;
    }
    if (m_source == Source::Count) {
        // The first row is a position like any other: a field read brings
        // the statement there. The result list refuses a counted result and
        // reads nothing, so running the query again now would be wasted.
        m_row = 0;
        m_onRow = m_row < m_rowCount;
        return;
    }
    // The file does not change while it is read, so running the query again
    // gives the same rows in the same order.
    sqlite3_reset(m_statement.get());
    m_statementRow = -1;
    m_source = Source::Statement;
    m_kept.clear();
    m_keeping = m_budget.rows > 0;
    m_walkedAll = false;
    advance();
}

void Recordset::Walk::close()
{
    requireOpen();
    if (const std::shared_ptr<StatementCache> statements = m_statements.lock())
        statements->giveBack(std::move(m_statement));
    m_statement.reset();
    m_onRow = false;
    m_kept.clear();
    m_source = Source::Statement;
}

int Recordset::Walk::columnOf(QStringView name)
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

FieldValue Recordset::Walk::value(QStringView name)
{
    requireOpen();
    const int column = columnOf(name);
    if (column < 0)
        raise(errors::ItemNotFound, QStringLiteral("Elemento non trovato nell'insieme: %1").arg(name));
    if (!m_onRow)
        raiseNoCurrentRecord();

    if (m_source == Source::Kept)
        return m_kept.value(static_cast<std::size_t>(m_row), column);
    if (m_source == Source::Count)
        bringStatementToCurrentRow();
    sqlite3_stmt* s = m_statement.get();
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return FieldValue(static_cast<std::int64_t>(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return FieldValue(sqlite3_column_double(s, column));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return FieldValue(QString::fromUtf8(text, sqlite3_column_bytes(s, column)));
    }
    }
}

Recordset::Recordset(std::unique_ptr<Walk> walk)
    : m_walk(std::move(walk))
{
}

Recordset::~Recordset() = default;

bool Recordset::Eof() const
{
    return !m_walk->onRow();
}

bool Recordset::Bof() const
{
    return m_walk->empty();
}

void Recordset::MoveNext()
{
    m_walk->moveNext();
}

void Recordset::MoveFirst()
{
    m_walk->moveFirst();
}

void Recordset::Close()
{
    m_walk->close();
}

Field Recordset::Fields(QStringView name) const
{
    return {m_walk->value(name)};
}

} // namespace dao
