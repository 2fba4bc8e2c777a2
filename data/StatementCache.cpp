#include "data/StatementCache.h"

#include <string_view>

namespace dao {

StatementHandle StatementCache::take(const char* sql, int* rc)
{
    *rc = SQLITE_OK;
    if (const auto kept = m_idle.find(std::string_view(sql)); kept != m_idle.end()) {
        StatementHandle statement = std::move(kept->second);
        m_idle.erase(kept);
        return statement;
    }
    sqlite3_stmt* raw = nullptr;
    *rc = sqlite3_prepare_v3(m_connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    StatementHandle statement(raw);
    if (*rc != SQLITE_OK)
        statement.reset();
    return statement;
}

void StatementCache::giveBack(StatementHandle statement) noexcept
{
    if (!statement)
        return;
    // Reset ends the statement's read of the file; the values bound go too.
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    try {
        const char* sql = sqlite3_sql(statement.get());
        if (sql && !m_idle.contains(std::string_view(sql)))
            m_idle.emplace(sql, std::move(statement));
    } catch (...) {
        // Not kept: the handle finalizes it.
    }
}

} // namespace dao
