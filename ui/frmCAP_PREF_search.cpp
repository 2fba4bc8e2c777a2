// The three searches. Each reads its field, chooses an exact or a pattern
// comparison, runs one query with the value bound, and then reports not found
// or hands the rows to the result list. The comune search looks further
// before it reports not found (frmCAP_PREF_further.cpp).
#include "ui/frmCAP_PREF.h"

#include "data/GazetteerQueries.h"
#include "lookup/ListEntry.h"
#include "lookup/SearchText.h"
#include "state/Module1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// What tells the three searches apart besides their query.
struct SearchTexts {
    const char* prompt;
    const char* notFoundPattern; // opening of the not-found text, pattern comparison
    const char* notFoundExact; // the same, exact comparison
};

constexpr SearchTexts kComune{"Inserisci il comune!", "Nessun comune trovato con comune '",
                              "Nessun comune trovato con comune = '"};
constexpr SearchTexts kCap{"Inserisci il CAP!", "Nessun comune trovato con C.A.P. '",
                           "Nessun comune trovato con C.A.P. = '"};
constexpr SearchTexts kPrefisso{"Inserisci il prefisso!", "Nessun comune trovato con prefisso '",
                                "Nessun comune trovato con prefisso = '"};

// An empty field: the prompt, cleared again after the wait. Returns whether it was empty.
bool promptIfEmpty(frmCAP_PREF& window, const QString& typed, const SearchTexts& texts)
{
    if (!typed.isEmpty())
        return false;
    window.Text1->setPlainText(QString::fromUtf8(texts.prompt));
    window.Label3->setVisible(false);
    window.Text1->setVisible(true);
    window.pic_off();
    window.tempo();
    return true;
}

// Runs the query into `rs_ricerca`; whether it found rows.
bool openSearch(const dao::Query& query)
{
    // The result list counts the rows, then reads them again only when it takes them.
    Module1::rs_ricerca = Module1::db_comuni->OpenRecordset(query, dao::RowBudget{lookup::kResultLimit});
    const bool atEnd = Module1::rs_ricerca->Eof();
    const bool atStart = Module1::rs_ricerca->Bof();
    return !atEnd && !atStart;
}

// The not-found text, with the field as typed.
void reportNotFound(frmCAP_PREF& window, dao::SearchMode mode, const QString& typed, const SearchTexts& texts)
{
    const char* opening = mode == dao::SearchMode::meta ? texts.notFoundPattern : texts.notFoundExact;
    window.Text1->setPlainText(QString::fromUtf8(opening) + typed + QStringLiteral("', riprova!"));
    window.non_trovato();
}

// The CAP and prefix searches: the rows found, or not found.
void runSearch(frmCAP_PREF& window, const dao::Query& query, dao::SearchMode mode, const QString& typed,
               const SearchTexts& texts)
{
    if (openSearch(query))
        window.popola_combo();
    else
        reportNotFound(window, mode, typed, texts);
}

} // namespace

void frmCAP_PREF::ceRca1()
{
    m_note.clear();
    const QString typed = txtfields[1]->text();
    if (promptIfEmpty(*this, typed, kComune))
        return;
    const lookup::ComuneSearchText scan = lookup::comuneSearchText(typed);
    Module1::pos_car = scan.posCar;
    // Today's names first: a further step runs only when they find nothing.
    if (openSearch(dao::queries::comuneSearch(scan.mode, scan.searchText)))
        popola_combo();
    else if (!searchFurther(scan))
        reportNotFound(*this, scan.mode, typed, kComune);
}

void frmCAP_PREF::cerCa2()
{
    m_note.clear();
    const QString typed = txtfields[2]->text();
    if (promptIfEmpty(*this, typed, kCap))
        return;
    const lookup::WildcardScan scan = lookup::wildcardScan(typed);
    Module1::pos_car = scan.posCar;
    runSearch(*this, dao::queries::capSearch(*Module1::db_comuni, scan.mode, typed), scan.mode, typed, kCap);
}

void frmCAP_PREF::cercA3()
{
    m_note.clear();
    const QString typed = txtfields[3]->text();
    if (promptIfEmpty(*this, typed, kPrefisso))
        return;
    const lookup::WildcardScan scan = lookup::wildcardScan(typed);
    Module1::pos_car = scan.posCar;
    runSearch(*this, dao::queries::prefissoSearch(scan.mode, typed), scan.mode, typed, kPrefisso);
}
