// The rows of one query, walked forward with a current row, as the lookups use
// them. A recordset keeps the connection alive, so the order in which the
// program releases its references never matters.
#pragma once

#include "FieldValue.h"
#include "SqliteHandles.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace dao {

struct Field {
    FieldValue Value;
};

class Recordset final {
public:
    Recordset(std::shared_ptr<sqlite3> connection, StatementHandle statement);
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
    void requireOpen() const;
    void step();
    void raiseEngineError() const;

    std::shared_ptr<sqlite3> m_connection; // declared first: outlives the statement
    StatementHandle m_statement;
    std::vector<QString> m_columnNames;
    bool m_onRow = false;
    bool m_empty = true;
};

using RecordsetRef = std::shared_ptr<Recordset>;

} // namespace dao
