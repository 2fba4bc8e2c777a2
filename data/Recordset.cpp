#include "data/Recordset.h"

#include "data/DaoError.h"

namespace dao {

Recordset::Recordset(std::shared_ptr<sqlite3> connection, StatementHandle statement)
    : m_connection(std::move(connection))
    , m_statement(std::move(statement))
{
    const int columns = sqlite3_column_count(m_statement.get());
    m_columnNames.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        m_columnNames.push_back(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)));
    step();
    m_empty = !m_onRow;
}

Recordset::~Recordset() = default;

void Recordset::requireOpen() const
{
    if (!m_statement)
        raise(errors::ObjectClosed, QStringLiteral("Oggetto non valido o non più impostato."));
}

void Recordset::raiseEngineError() const
{
    raise(sqlite3_extended_errcode(m_connection.get()), QString::fromUtf8(sqlite3_errmsg(m_connection.get())));
}

void Recordset::step()
{
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        m_onRow = true;
    else if (rc == SQLITE_DONE)
        m_onRow = false;
    else
        raiseEngineError();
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
        raise(errors::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
    step();
}

void Recordset::MoveFirst()
{
    requireOpen();
    if (m_empty)
        raise(errors::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
    // The file does not change while it is read, so running the query again
    // gives the same rows in the same order.
    sqlite3_reset(m_statement.get());
    step();
}

void Recordset::Close()
{
    requireOpen();
    m_statement.reset();
    m_onRow = false;
}

Field Recordset::Fields(QStringView name) const
{
    requireOpen();
    int column = -1;
    for (std::size_t i = 0; i < m_columnNames.size(); ++i) {
        if (QStringView(m_columnNames[i]).compare(name, Qt::CaseInsensitive) == 0) {
            column = static_cast<int>(i);
            break;
        }
    }
    if (column < 0)
        raise(errors::ItemNotFound, QStringLiteral("Elemento non trovato nell'insieme: %1").arg(name));
    if (!m_onRow)
        raise(errors::NoCurrentRecord, QStringLiteral("Nessun record corrente."));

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
