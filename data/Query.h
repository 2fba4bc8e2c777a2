// One query of the gazetteer: its SQL text and the one value bound to it.
// Input never becomes part of the SQL text.
#pragma once

#include "FieldValue.h"

namespace dao {

struct Query {
    const char* sql; // a constant of the program, with the parameter ?1
    FieldValue value; // bound to ?1
    // Where there is one: a query that counts the same rows through an index
    // range, without reading them, with the same ?1. Exact only in a file
    // whose text is UTF-8, where the range orders as the comparison does.
    const char* rangeCount = nullptr;
};

} // namespace dao
