// The comune search's further steps. People copy places from their papers: a
// birthplace that has since merged into another comune, a cadastral code from
// a codice fiscale, an ISTAT code from a form. When today's comuni and states
// do not hold the text, the search tries, in this order, a code that a place
// holds today, a code that a former comune had, and a former name. What it
// finds is listed like any result, with a note that says what happened; a
// former comune whose successor the gazetteer does not know gets its facts
// instead of the not-found message. Each step needs its optional table and is
// skipped in a gazetteer without it.
#include "ui/frmCAP_PREF.h"

#include "data/GazetteerQueries.h"
#include "lookup/FormerPlaces.h"
#include "lookup/ListEntry.h"
#include "lookup/SearchText.h"
#include "state/Module1.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Far more rows than any text finds in the real table of former comuni; a
// file with more stops being read there, and its note counts what was read.
constexpr std::size_t kFactsRead = 10'000;

std::vector<lookup::FormerRow> readFacts(const dao::Query& facts)
{
    const dao::RecordsetRef rows = Module1::db_comuni->OpenRecordset(facts);
    std::vector<lookup::FormerRow> read;
    while (!rows->Eof() && read.size() < kFactsRead) {
        read.push_back(lookup::FormerRow::fromRecordset(*rows));
        rows->MoveNext();
    }
    return read;
}

} // namespace

bool frmCAP_PREF::searchFurther(const lookup::ComuneSearchText& scan)
{
    namespace queries = dao::queries;
    dao::Database& gazetteer = *Module1::db_comuni;
    const bool codes = gazetteer.HasTable(queries::kCodesTable);
    const bool former = gazetteer.HasTable(queries::kFormerTable);

    // A code is typed whole, never as a pattern.
    if (const auto kind = lookup::codeKind(scan.searchText); kind && scan.mode == dao::SearchMode::norm) {
        const QString& code = scan.searchText;
        const auto holdersNote = [&](const std::vector<lookup::FormerPlace>& holders) {
            return lookup::currentCodeNote(code, *kind, holders.front().successors);
        };
        if (codes && showFurther(queries::codeHolders(code), holdersNote, false))
            return true;
        const queries::FurtherStep byCode = *kind == lookup::CodeKind::cadastral ? queries::formerByCadastralCode(code)
                                                                                 : queries::formerByIstatCode(code);
        const auto formerNote = [&](const std::vector<lookup::FormerPlace>& places) {
            return lookup::formerCodeNote(code, *kind, places);
        };
        if (former && showFurther(byCode, formerNote, true))
            return true;
    }
    return former && showFurther(queries::formerByName(scan.mode, scan.searchText), lookup::formerNameNote, true);
}

bool frmCAP_PREF::showFurther(const dao::queries::FurtherStep& step,
                              const std::function<QString(const std::vector<lookup::FormerPlace>&)>& noteOf,
                              bool former)
{
    const std::vector<lookup::FormerPlace> places = lookup::formerPlaces(readFacts(step.facts));
    if (places.empty())
        return false;
    if (lookup::anySuccessor(places)) {
        Module1::rs_ricerca = Module1::db_comuni->OpenRecordset(step.rows, dao::RowBudget{lookup::kResultLimit});
        const bool atEnd = Module1::rs_ricerca->Eof();
        const bool atStart = Module1::rs_ricerca->Bof();
        if (!atEnd && !atStart) {
            m_note = noteOf(places);
            popola_combo();
            return true;
        }
    }
    // The holders of a code that lists no row: the next step may know it.
    if (!former)
        return false;
    // Known, but not where it went: its facts, shown and cleared as a not-found message is.
    Text1->setPlainText(lookup::unknownSuccessorMessage(places));
    non_trovato();
    return true;
}
