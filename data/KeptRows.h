// The rows a recordset has walked, copied out of its statement, so that it can
// go back to the first row without running the query again. The values lie in
// one array of cells and one buffer of text bytes, both growing by doubling:
// keeping a row allocates nothing of its own.
#pragma once

#include "FieldValue.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dao {

class KeptRows final {
public:
    std::size_t size() const noexcept { return m_rows; }
    std::size_t textBytes() const noexcept { return m_text.size(); }

    // Copies the statement's current row, read as Recordset::Fields reads it.
    void append(sqlite3_stmt* statement);

    FieldValue value(std::size_t row, int column) const;

    // Forgets every row and gives back the memory.
    void clear() noexcept;

private:
    struct Cell {
        std::int64_t bits = 0; // the integer, the real's bits, or the text's offset
        std::size_t size = 0; // the text's length in bytes
        int type = SQLITE_NULL;
        bool nullText = false; // the engine gave no text pointer at all
    };

    std::size_t m_rows = 0;
    std::size_t m_columns = 0;
    std::vector<Cell> m_cells;
    std::string m_text;
};

} // namespace dao
