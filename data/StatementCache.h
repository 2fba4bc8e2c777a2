// Statements kept for the next query with the same SQL text: preparing one
// costs about as much as running one of the gazetteer's exact queries. Only
// statements that no recordset uses are kept, reset and with nothing bound,
// one per SQL text.
#pragma once

#include "SqliteHandles.h"

#include <sqlite3.h>

#include <map>
#include <string>

namespace dao {

class StatementCache final {
public:
    explicit StatementCache(sqlite3* connection)
        : m_connection(connection)
    {
    }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A kept statement for `sql`, or a new one; on failure none, and
    // `*rc` holds the engine's result code.
    StatementHandle take(const char* sql, int* rc);

    // Takes back a statement that nothing uses any more.
    void giveBack(StatementHandle statement) noexcept;

private:
    sqlite3* m_connection;
    std::map<std::string, StatementHandle, std::less<>> m_idle;
};

} // namespace dao
