// The rows of one query, walked forward with a current row, as the lookups use
// them. A recordset keeps the connection alive, so the order in which the
// program releases its references never matters.
#pragma once

#include "FieldValue.h"
#include "KeptRows.h"
#include "SqliteHandles.h"
#include "StatementCache.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dao {

struct Field {
    FieldValue Value;
};

// Counts the rows of the recordset's query, the same value bound; no answer
// when it cannot.
using RowCounter = std::function<std::optional<std::int64_t>()>;

class Recordset final {
public:
    // The statement goes back to `statements`, if it still exists, when the
    // recordset is closed or released.
    Recordset(std::shared_ptr<sqlite3> connection, StatementHandle statement, RowCounter counter = {},
              std::weak_ptr<StatementCache> statements = {});
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Spelled Eof/Bof because EOF is a macro of <cstdio>.
    bool Eof() const;
    bool Bof() const;
    void MoveNext();
    void MoveFirst();
    void Close();

    // The named field of the current row; names compare without letter case.
    Field Fields(QStringView name) const;

private:
    // Where the current row comes from.
    enum class Source {
        Statement, // the statement stands on it
        Kept,      // a kept row, after MoveFirst
        Count,     // only its position is known, from the count
    };

    void requireOpen() const;
    int columnOf(QStringView name) const;
    void advance();
    bool stepStatement() const;
    void countTheRest();
    void bringStatementToCurrentRow() const;
    [[noreturn]] void raiseEngineError() const;

    std::shared_ptr<sqlite3> m_connection; // declared first: outlives the statement
    StatementHandle m_statement;
    RowCounter m_countRows;
    std::weak_ptr<StatementCache> m_statements;
    std::vector<QString> m_columnNames;
    // Names already looked up, as written by the caller: a list reads the same
    // fields of every row, and comparing without letter case is slow.
    mutable std::vector<std::pair<QString, int>> m_columnsByName;
    bool m_onRow = false;
    bool m_empty = true;

    mutable Source m_source = Source::Statement;
    std::int64_t m_row = -1;                   // the current row's place in the walk, from 0
    mutable std::int64_t m_statementRow = -1;  // the row the statement stands on
    std::int64_t m_rowCount = 0;               // Source::Count: the rows in all

    // The rows walked so far, while there are few enough to keep. Once the
    // statement has reached its end with every row kept, MoveFirst walks the
    // kept rows instead of running the query again.
    KeptRows m_kept;
    bool m_keeping = true;
    bool m_walkedAll = false;
    mutable bool m_fieldRead = false;
};

using RecordsetRef = std::shared_ptr<Recordset>;

} // namespace dao
