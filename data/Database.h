// The open gazetteer and the engine that opens it. The file is opened read-only
// and checked to be a database at once, so a bad file fails here and not at
// the first search.
#pragma once

#include "Query.h"
#include "Recordset.h"

#include <QString>

#include <memory>
#include <optional>
#include <set>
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

    // Whether the file holds a table (or view) of that name, in any letter
    // case. The names are read once, when the file is opened: the file does
    // not change while the program reads it, and a search then knows at once
    // which of the optional tables it can use.
    bool HasTable(const char* table) const;

    // Whether the file keeps its text as UTF-8; asked once, then kept.
    bool TextIsUtf8();

private:
    void readTableNames();

    std::shared_ptr<sqlite3> m_connection;
    // Declared after the connection, so its statements are finalized first.
    std::shared_ptr<StatementCache> m_statements;
    // In ASCII lower case, as SQLite matches table names.
    std::set<std::string> m_tables;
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
