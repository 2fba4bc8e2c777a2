// One query of the gazetteer: its SQL text and the one value bound to it.
// Input never becomes part of the SQL text.
#pragma once

#include "FieldValue.h"

namespace dao {

struct Query {
    const char* sql; // a constant of the program, with the parameter ?1
    FieldValue value; // bound to ?1
};

} // namespace dao
