// The queries of the gazetteer. Each binds its one value as a parameter.
// The five of the searches and the details each read one table with one
// condition; the comune search's further steps, for a text that names
// nothing today, read the optional tables of codes and former comuni.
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

// The optional tables of the comune search's further steps: the codes of
// today's places, and the former names and codes with the comuni of today
// that took them over.
inline constexpr const char* kCodesTable = "tab_codici";
inline constexpr const char* kFormerTable = "tab_cessati";

// One further step of the comune search: the facts that its note tells and
// the rows of tab_comuni that it lists. The facts are one row per former
// comune and successor (or per holder of a code), in the order of their
// table, with the columns nome, sigla, codiceistat, codicecatastale, dal,
// rinominato, successore_id (Null when no row of today matches) and
// successore (that row's name); for a code held today only the last two
// hold values. The rows are distinct, in the table's order.
struct FurtherStep {
    Query facts;
    Query rows;
};

// The places that hold `code` today, by tab_codici.
FurtherStep codeHolders(const QString& code);
// Former comuni by a cadastral or an ISTAT code that they had.
FurtherStep formerByCadastralCode(const QString& code);
FurtherStep formerByIstatCode(const QString& code);
// Former comuni by name, compared as the comune search compares.
FurtherStep formerByName(SearchMode mode, const QString& searchText);

} // namespace queries
} // namespace dao
