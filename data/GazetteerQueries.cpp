#include "data/GazetteerQueries.h"

#include "data/Database.h"
#include "data/TextComparison.h"

namespace dao::queries {

namespace {

// The bytes of a head that narrows a range enough to pay: one character
// ("0*", "p*") spans a tenth of a gazetteer's rows or all of them (every
// prefix begins with 0), which a scan reads faster than the index range and
// the sort into the table's order.
constexpr std::size_t kNarrowHead = 2;

// The SQL of one search, by the kind of value it compares with.
struct SearchSql {
    // Binds the folded value, so that an index on fold_case(column) serves it.
    const char* equality;
    // A pattern that every text matches ("*") only asks for a value, so that
    // the engine need not call the comparison on every row.
    const char* anyValue;
    // The same rows counted in the index on fold_case(column): fold_case
    // gives Null for Null and a text, at least '', for any other value.
    const char* anyValueCount;
    // A pattern that begins with literal characters ("pom*") also bounds
    // fold_case(column) by pattern_low and pattern_high, a range that holds
    // every match: an index on fold_case(column) then reads that range alone,
    // and without the index the bounds cost only the rows that match, as
    // they follow the comparison. ORDER BY rowid keeps the table's order,
    // which a scan gives by itself, at the cost of sorting the rows found.
    const char* rangedPattern;
    // Any other pattern is compared with every row, in the table's order.
    const char* pattern;
    // Counts the rows whose fold_case(column) lies between pattern_low and
    // pattern_high. For a pattern of ASCII literals and one final "*" that is
    // exactly the rows it matches, and an index on fold_case(column) counts
    // them without reading the table: a result too long for the list is
    // counted at the cost of its range, not of a scan.
    const char* rangeCount = nullptr;
};

Query byColumn(SearchMode mode, const QString& value, const SearchSql& sql)
{
    if (mode == SearchMode::norm)
        return {sql.equality, FieldValue(foldCase(value))};
    // Decided on the UTF-8 that the query binds and the SQL functions read.
    const Pattern pattern = Pattern::fromUtf8(value.toStdString());
    if (pattern.matchesEverything())
        return {sql.anyValue, FieldValue(value), sql.anyValueCount};
    const char* rangeCount = pattern.matchesExactlyItsRange() ? sql.rangeCount : nullptr;
    if (const auto range = pattern.foldedRange(); range && range->high.size() >= kNarrowHead)
        return {sql.rangedPattern, FieldValue(value), rangeCount};
    return {sql.pattern, FieldValue(value), rangeCount};
}

#define TARVOSIL_RANGE(column) "fold_case(" column ") >= pattern_low(?1) AND fold_case(" column ") < pattern_high(?1)"
#define TARVOSIL_IN_RANGE(column) " AND " TARVOSIL_RANGE(column)
#define TARVOSIL_ANY_VALUE_COUNT(column) "SELECT count(*) FROM tab_comuni WHERE fold_case(" column ") >= ''"

} // namespace

Query comuneSearch(SearchMode mode, const QString& searchText)
{
    return byColumn(mode, searchText,
                    {"SELECT * FROM tab_comuni WHERE fold_case(ComuneoStato) = ?1",
                     "SELECT * FROM tab_comuni WHERE ComuneoStato IS NOT NULL",
                     TARVOSIL_ANY_VALUE_COUNT("ComuneoStato"),
                     "SELECT * FROM tab_comuni WHERE matches_pattern(?1, ComuneoStato)" TARVOSIL_IN_RANGE(
                         "ComuneoStato") " ORDER BY rowid",
                     "SELECT * FROM tab_comuni WHERE matches_pattern(?1, ComuneoStato)",
                     "SELECT count(*) FROM tab_comuni WHERE " TARVOSIL_RANGE("ComuneoStato")});
}

Query capSearch(SearchMode mode, const QString& cap, bool withCapTable)
{
    if (!withCapTable) {
        return byColumn(mode, cap,
                        {"SELECT * FROM tab_comuni WHERE fold_case(codicecap) = ?1",
                         "SELECT * FROM tab_comuni WHERE codicecap IS NOT NULL", TARVOSIL_ANY_VALUE_COUNT("codicecap"),
                         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)" TARVOSIL_IN_RANGE(
                             "codicecap") " ORDER BY rowid",
                         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)",
                         "SELECT count(*) FROM tab_comuni WHERE " TARVOSIL_RANGE("codicecap")});
    }
    return byColumn(mode, cap,
                    {"SELECT * FROM tab_comuni WHERE fold_case(codicecap) = ?1"
                     " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE fold_case(codicecap) = ?1)",
                     "SELECT * FROM tab_comuni WHERE codicecap IS NOT NULL"
                     " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE codicecap IS NOT NULL)",
                     nullptr,
                     "SELECT * FROM tab_comuni WHERE (matches_pattern(?1, codicecap)" TARVOSIL_IN_RANGE(
                         "codicecap") ") OR idComuni IN (SELECT idComuni FROM tab_cap WHERE matches_pattern(?1, "
                                      "codicecap)" TARVOSIL_IN_RANGE("codicecap") ") ORDER BY rowid",
                     "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)"
                     " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE matches_pattern(?1, codicecap))"});
}

Query capSearch(Database& gazetteer, SearchMode mode, const QString& cap)
{
    // A city with several CAPs keeps one in codicecap and all of them in the
    // CAP table, so a CAP written on a letter finds its city too.
    return capSearch(mode, cap, gazetteer.HasTable(kCapTable));
}

Query prefissoSearch(SearchMode mode, const QString& prefisso)
{
    return byColumn(
        mode, prefisso,
        {"SELECT * FROM tab_comuni WHERE fold_case(prefisso) = ?1",
         "SELECT * FROM tab_comuni WHERE prefisso IS NOT NULL", TARVOSIL_ANY_VALUE_COUNT("prefisso"),
         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, prefisso)" TARVOSIL_IN_RANGE("prefisso") " ORDER BY rowid",
         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, prefisso)",
         "SELECT count(*) FROM tab_comuni WHERE " TARVOSIL_RANGE("prefisso")});
}

// The facts of the former comuni that `condition` (on tab_cessati AS f)
// picks, each with the row of today that took it over: a left join, so that a
// former comune whose successor is unknown, or names no row, still comes.
#define TARVOSIL_FORMER_FACTS(condition)                                                                               \
    "SELECT f.nome AS nome, f.sigla AS sigla, f.codiceistat AS codiceistat, f.codicecatastale AS codicecatastale,"     \
    " f.dal AS dal, f.rinominato AS rinominato, t.idComuni AS successore_id, t.ComuneoStato AS successore"             \
    " FROM tab_cessati AS f LEFT JOIN tab_comuni AS t ON t.idComuni = f.idComuni WHERE " condition " ORDER BY f.rowid"
// The rows of today that took over the former comuni that `condition` picks;
// IN lists each once.
#define TARVOSIL_FORMER_ROWS(condition)                                                                                \
    "SELECT * FROM tab_comuni WHERE idComuni IN (SELECT idComuni FROM tab_cessati WHERE " condition ") ORDER BY rowid"

namespace {

// The equality of `column` with a folded code, which the index on
// fold_case(column) serves.
FurtherStep formerByCode(const char* facts, const char* rows, const QString& code)
{
    const FieldValue folded(foldCase(code));
    return {{facts, folded}, {rows, folded}};
}

} // namespace

FurtherStep codeHolders(const QString& code)
{
    return formerByCode(
        "SELECT NULL AS nome, NULL AS sigla, NULL AS codiceistat, NULL AS codicecatastale, NULL AS dal,"
        " 0 AS rinominato, t.idComuni AS successore_id, t.ComuneoStato AS successore"
        " FROM tab_codici AS c JOIN tab_comuni AS t ON t.idComuni = c.idComuni WHERE fold_case(c.codice) = ?1"
        " ORDER BY t.rowid",
        "SELECT * FROM tab_comuni WHERE idComuni IN (SELECT idComuni FROM tab_codici WHERE fold_case(codice) = ?1)"
        " ORDER BY rowid",
        code);
}

FurtherStep formerByCadastralCode(const QString& code)
{
    return formerByCode(TARVOSIL_FORMER_FACTS("fold_case(f.codicecatastale) = ?1"),
                        TARVOSIL_FORMER_ROWS("fold_case(codicecatastale) = ?1"), code);
}

FurtherStep formerByIstatCode(const QString& code)
{
    return formerByCode(TARVOSIL_FORMER_FACTS("fold_case(f.codiceistat) = ?1"),
                        TARVOSIL_FORMER_ROWS("fold_case(codiceistat) = ?1"), code);
}

FurtherStep formerByName(SearchMode mode, const QString& searchText)
{
    // The comune search's own comparisons, on the former names.
    return {byColumn(mode, searchText,
                     {TARVOSIL_FORMER_FACTS("fold_case(f.nome) = ?1"), TARVOSIL_FORMER_FACTS("f.nome IS NOT NULL"),
                      nullptr, TARVOSIL_FORMER_FACTS("matches_pattern(?1, f.nome)" TARVOSIL_IN_RANGE("f.nome")),
                      TARVOSIL_FORMER_FACTS("matches_pattern(?1, f.nome)")}),
            byColumn(mode, searchText,
                     {TARVOSIL_FORMER_ROWS("fold_case(nome) = ?1"), TARVOSIL_FORMER_ROWS("nome IS NOT NULL"), nullptr,
                      TARVOSIL_FORMER_ROWS("matches_pattern(?1, nome)" TARVOSIL_IN_RANGE("nome")),
                      TARVOSIL_FORMER_ROWS("matches_pattern(?1, nome)")})};
}

#undef TARVOSIL_FORMER_ROWS
#undef TARVOSIL_FORMER_FACTS
#undef TARVOSIL_IN_RANGE
#undef TARVOSIL_RANGE
#undef TARVOSIL_ANY_VALUE_COUNT

Query dettaglio(std::int64_t idComuni)
{
    return {"SELECT * FROM tab_comuni WHERE idComuni = ?1", FieldValue(idComuni)};
}

Query regione(const FieldValue& codiceregione)
{
    return {"SELECT * FROM tab_regioni WHERE CodiceRegione = ?1", codiceregione};
}

} // namespace dao::queries
