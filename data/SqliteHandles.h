// RAII handles for SQLite's connection and statements.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace dao {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct ConnectionCloser {
    // Every statement is finalized before its connection closes, since each
    // recordset holds the connection it came from.
    void operator()(sqlite3* connection) const noexcept { sqlite3_close(connection); }
};

} // namespace dao
