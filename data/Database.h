// The open gazetteer and the engine that opens it. The file is opened read-only
// and checked to be a database at once, so a bad file fails here and not at
// the first search.
#pragma once

#include "Query.h"
#include "Recordset.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace dao {

class StatementCache;

class Database final {
public:
    explicit Database(std::shared_ptr<sqlite3> connection);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The rows of `source`; `budget` says what the caller will do with them
    // (see Recordset.h).
    RecordsetRef OpenRecordset(const Query& source, RowBudget budget = {});

    // Whether the file holds a table of that name; the answer is kept, since
    // the file does not change while the program reads it.
    bool HasTable(const char* table);

    // Whether the file keeps its text as UTF-8; kept like HasTable.
    bool TextIsUtf8();

private:
    std::shared_ptr<sqlite3> m_connection;
    // Declared after the connection, so its statements are finalized first.
    std::shared_ptr<StatementCache> m_statements;
    std::map<std::string, bool> m_tables;
    std::optional<bool> m_textIsUtf8;
};

using DatabaseRef = std::shared_ptr<Database>;

class Engine final {
public:
    // Opens the named file shared and read-only; raises the engine's error when
    // the file is missing, unreadable, locked or not a database.
    DatabaseRef OpenDatabase(const QString& name);
};

// The engine object, which comes into being at its first use.
Engine& DBEngine();

} // namespace dao
