#include "data/GazetteerQueries.h"

#include "data/Database.h"
#include "data/TextComparison.h"

namespace dao::queries {

namespace {

// Equality binds the folded value, so that an index on fold_case(column) serves it.
// A pattern that every text matches ("*") only asks for a value, so that the
// engine need not call the comparison on every row.
Query byColumn(SearchMode mode, const QString& value, const char* equalitySql, const char* patternSql,
               const char* anyValueSql)
{
    if (mode == SearchMode::norm)
        return {equalitySql, FieldValue(foldCase(value))};
    if (Pattern(value).matchesEverything())
        return {anyValueSql, FieldValue(value)};
    return {patternSql, FieldValue(value)};
}

} // namespace

Query comuneSearch(SearchMode mode, const QString& searchText)
{
    return byColumn(mode, searchText,
                    "SELECT * FROM tab_comuni WHERE fold_case(ComuneoStato) = ?1",
                    "SELECT * FROM tab_comuni WHERE matches_pattern(?1, ComuneoStato)",
                    "SELECT * FROM tab_comuni WHERE ComuneoStato IS NOT NULL");
}

Query capSearch(SearchMode mode, const QString& cap, bool withCapTable)
{
    if (!withCapTable) {
        return byColumn(mode, cap,
                        "SELECT * FROM tab_comuni WHERE fold_case(codicecap) = ?1",
                        "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)",
                        "SELECT * FROM tab_comuni WHERE codicecap IS NOT NULL");
    }
    return byColumn(mode, cap,
                    "SELECT * FROM tab_comuni WHERE fold_case(codicecap) = ?1"
                    " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE fold_case(codicecap) = ?1)",
                    "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)"
                    " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE matches_pattern(?1, codicecap))",
                    "SELECT * FROM tab_comuni WHERE codicecap IS NOT NULL"
                    " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE codicecap IS NOT NULL)");
}

Query capSearch(Database& gazetteer, SearchMode mode, const QString& cap)
{
    // A city with several CAPs keeps one in codicecap and all of them in the
    // CAP table, so a CAP written on a letter finds its city too.
    return capSearch(mode, cap, gazetteer.HasTable(kCapTable));
}

Query prefissoSearch(SearchMode mode, const QString& prefisso)
{
    return byColumn(mode, prefisso,
                    "SELECT * FROM tab_comuni WHERE fold_case(prefisso) = ?1",
                    "SELECT * FROM tab_comuni WHERE matches_pattern(?1, prefisso)",
                    "SELECT * FROM tab_comuni WHERE prefisso IS NOT NULL");
}

Query dettaglio(std::int64_t idComuni)
{
    return {"SELECT * FROM tab_comuni WHERE idComuni = ?1", FieldValue(idComuni)};
}

Query regione(const FieldValue& codiceregione)
{
    return {"SELECT * FROM tab_regioni WHERE CodiceRegione = ?1", codiceregione};
}

} // namespace dao::queries
