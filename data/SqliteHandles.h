// RAII handles for SQLite's connection and statements. The deleters live in
// SqliteHandles.cpp, so that this header does not bring SQLite's own header
// to whoever includes it.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct ConnectionCloser {
    // Every statement must be finalized before its connection closes, and each
    // recordset holds the connection it came from, so closing never fails.
    // Should it fail all the same, the connection stays open and is counted.
    void operator()(sqlite3* connection) const noexcept;
};

// How many connections the closer could not close, since the program started.
int connectionsLeftOpen() noexcept;

} // namespace dao
