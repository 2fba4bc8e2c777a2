// A read-only connection to a gazetteer file with the program's SQL functions,
// for tests that look into the file itself: its rows and the planner's choices.
#pragma once

#include "data/Query.h"
#include "data/SqliteHandles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace gazetteertest {

class SqliteReader {
public:
    explicit SqliteReader(const QString& path);

    // Empty while every call has succeeded.
    const QString& error() const noexcept { return m_error; }

    // Each value written out with its type showing: 12, 'Roma', NULL.
    QList<QStringList> rows(const char* sql, const dao::FieldValue& value = {});
    QList<QStringList> rows(const dao::Query& query) { return rows(query.sql, query.value); }
    // The detail lines of EXPLAIN QUERY PLAN, e.g. "SEARCH tab_comuni USING INDEX ...".
    QStringList plan(const dao::Query& query);

private:
    QString m_error;
    std::shared_ptr<sqlite3> m_connection;
};

} // namespace gazetteertest
