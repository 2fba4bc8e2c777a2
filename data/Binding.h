// Binds a field value to a statement's parameter; returns SQLite's result code.
#pragma once

#include "FieldValue.h"

struct sqlite3_stmt;

namespace dao {

int bindValue(sqlite3_stmt* statement, int index, const FieldValue& value);

} // namespace dao
