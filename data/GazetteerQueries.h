// The five queries of the gazetteer. Each reads one table with one condition
// and binds its value as a parameter.
#pragma once

#include "Query.h"

#include <QString>

#include <cstdint>

namespace dao {

class Database;

// How a search compares: `norm` for equality, `meta` for a pattern.
enum class SearchMode { norm, meta };

namespace queries {

Query comuneSearch(SearchMode mode, const QString& searchText);
// With the CAP table, a comune matches also by any one of its CAPs.
Query capSearch(SearchMode mode, const QString& cap, bool withCapTable);
// The CAP search on `gazetteer`, with its CAP table where it has one.
Query capSearch(Database& gazetteer, SearchMode mode, const QString& cap);
Query prefissoSearch(SearchMode mode, const QString& prefisso);
Query dettaglio(std::int64_t idComuni);
Query regione(const FieldValue& codiceregione);

inline constexpr const char* kCapTable = "tab_cap";

} // namespace queries
} // namespace dao
