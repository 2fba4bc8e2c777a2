#include "data/SqliteHandles.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <atomic>

namespace dao {

namespace {

std::atomic<int> leftOpen{0};

} // namespace

void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}

void ConnectionCloser::operator()(sqlite3* connection) const noexcept
{
    // sqlite3_close refuses while a statement of the connection is alive.
    if (sqlite3_close(connection) != SQLITE_OK) {
        ++leftOpen;
        qWarning("tarvosil2: a connection to the gazetteer could not be closed: a statement outlived it");
    }
}

int connectionsLeftOpen() noexcept
{
    return leftOpen;
}

} // namespace dao
