// How a recordset walks its statement: the three sources of its current row
// (see Recordset.h). Inside the data layer only: it is where SQLite shows.
#pragma once

#include "FieldValue.h"
#include "KeptRows.h"
#include "Recordset.h"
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

// Counts the rows of the recordset's query, the same value bound; no answer
// when it cannot.
using RowCounter = std::function<std::optional<std::int64_t>()>;

// When a walk with a budget asks its counter: once it has walked past the
// budget, or before its first row, where the count reads an index range and
// costs less than the rows it may spare walking and keeping.
enum class CountWhen { PastBudget, First };

class Recordset::Walk final {
public:
    // The statement goes back to `statements`, if it still exists, when the
    // walk is closed or released.
    Walk(std::shared_ptr<sqlite3> connection, StatementHandle statement, RowBudget budget = {}, RowCounter counter = {},
         CountWhen countWhen = CountWhen::PastBudget, std::weak_ptr<StatementCache> statements = {});
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    bool onRow() const;
    bool empty() const;
    void moveNext();
    void moveFirst();
    void close();
    FieldValue value(QStringView name);

private:
    enum class Source {
        Statement, // the statement stands on the current row
        Kept, // a kept row, after MoveFirst
        Count, // only the position is known, from the count
    };

    void requireOpen() const;
    int columnOf(QStringView name);
    void advance();
    bool stepStatement();
    void countTheRest();
    bool countedBeyondBudget();
    void bringStatementToCurrentRow();
    [[noreturn]] void raiseEngineError() const;

    std::shared_ptr<sqlite3> m_connection; // declared first: outlives the statement
    StatementHandle m_statement;
    RowBudget m_budget;
    RowCounter m_countRows;
    std::weak_ptr<StatementCache> m_statements;
    std::vector<QString> m_columnNames;
    // Names already looked up, as written by the caller: a list reads the same
    // fields of every row, and comparing without letter case is slow.
    std::vector<std::pair<QString, int>> m_columnsByName;
    bool m_onRow = false;
    bool m_empty = true;

    Source m_source = Source::Statement;
    std::int64_t m_row = -1; // the current row's place in the walk, from 0
    std::int64_t m_statementRow = -1; // the row the statement stands on
    std::int64_t m_rowCount = 0; // Source::Count: the rows in all

    // The rows walked so far, while within the budget. Once the statement has
    // reached its end with every row kept, MoveFirst walks the kept rows.
    KeptRows m_kept;
    bool m_keeping = false;
    bool m_walkedAll = false;
};

} // namespace dao
