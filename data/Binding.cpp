#include "data/Binding.h"

#include <sqlite3.h>

namespace dao {

int bindValue(sqlite3_stmt* statement, int index, const FieldValue& value)
{
    struct Visitor {
        sqlite3_stmt* statement;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
        int operator()(std::int64_t n) const { return sqlite3_bind_int64(statement, index, n); }
        int operator()(double d) const { return sqlite3_bind_double(statement, index, d); }
        int operator()(const QString& s) const
        {
            const QByteArray utf8 = s.toUtf8();
            return sqlite3_bind_text64(statement, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    };
    return std::visit(Visitor{statement, index}, value.variant());
}

} // namespace dao
