// The rows of one query, walked forward with a current row, as the lookups use
// them. A recordset keeps the connection alive, so the order in which the
// program releases its references never matters.
//
// The current row comes from one of three sources, and the recordset moves
// between them without its caller seeing any difference in rows or values:
// - the statement, stepped one row at a time by MoveNext: the plain walk;
// - kept rows: a recordset opened with a row budget copies every row it walks,
//   while there are no more than the budget, so that MoveFirst after a walk to
//   the end serves the same rows again from the copies instead of running the
//   query again (the result list counts its rows, then reads them);
// - a count: once a walk with a budget goes past it, the caller has said that
//   such a result is only counted (the result list refuses it), so the engine
//   counts the remaining rows at once, and MoveNext and MoveFirst only move
//   a position. Where the engine counts through an index range alone, it
//   counts before the first row, and a result past the budget is never
//   walked at all. A field read all the same steps the statement to that
//   position.
// Without a budget the statement is the only source, and MoveFirst runs the
// query again.
#pragma once

#include "FieldValue.h"

#include <QStringView>

#include <cstddef>
#include <memory>

namespace dao {

struct Field {
    FieldValue Value;
};

// What the caller of OpenRecordset will do with the rows: count them to the
// end, then go back to the first and read them again only when there are at
// most `rows` of them. Zero: no such promise.
struct RowBudget {
    std::size_t rows = 0;
};

class Recordset final {
public:
    // The walk over one statement, made by Database::OpenRecordset.
    class Walk;
    explicit Recordset(std::unique_ptr<Walk> walk);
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
    std::unique_ptr<Walk> m_walk;
};

using RecordsetRef = std::shared_ptr<Recordset>;

} // namespace dao
