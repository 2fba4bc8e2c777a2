#include "data/KeptRows.h"

#include <bit>

namespace dao {

void KeptRows::append(sqlite3_stmt* statement)
{
    const int columns = sqlite3_column_count(statement);
    m_columns = static_cast<std::size_t>(columns);
    for (int column = 0; column < columns; ++column) {
        // The value as it stands in the row, read without the connection's
        // mutex; the connection has none (it is opened without), so this is
        // what the sqlite3_column_* calls would read, at half the cost.
        sqlite3_value* value = sqlite3_column_value(statement, column);
        Cell cell;
        cell.type = sqlite3_value_type(value);
        switch (cell.type) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            cell.bits = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            cell.bits = std::bit_cast<std::int64_t>(sqlite3_value_double(value));
            break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            cell.size = static_cast<std::size_t>(sqlite3_value_bytes(value));
            cell.nullText = text == nullptr;
            cell.bits = static_cast<std::int64_t>(m_text.size());
            if (text)
                m_text.append(text, cell.size);
            break;
        }
        }
        m_cells.push_back(cell);
    }
    ++m_rows;
}

FieldValue KeptRows::value(std::size_t row, int column) const
{
    const Cell& cell = m_cells[row * m_columns + static_cast<std::size_t>(column)];
    switch (cell.type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return FieldValue(cell.bits);
    case SQLITE_FLOAT:
        return FieldValue(std::bit_cast<double>(cell.bits));
    default:
        return FieldValue(
            QString::fromUtf8(cell.nullText ? nullptr : m_text.data() + cell.bits, static_cast<qsizetype>(cell.size)));
    }
}

void KeptRows::clear() noexcept
{
    m_rows = 0;
    std::vector<Cell>().swap(m_cells);
    std::string().swap(m_text);
}

} // namespace dao
