#include "gazetteer/mkgazetteer/FormerComuniReport.h"

#include "gazetteer/mkgazetteer/GazetteerFiles.h"

#include <QTextStream>

#include <map>
#include <set>

namespace mkgazetteer {

namespace {

QString codes(const GonePlace& place)
{
    return QStringLiteral("%1 (%2) [ISTAT %3, cadastral %4]")
        .arg(place.nome, place.sigla, place.istat,
             place.codiceCatastale.isEmpty() ? QStringLiteral("none") : place.codiceCatastale);
}

} // namespace

QString formerComuniReport(const FormerComuniUpdate& update, const std::vector<ComuneRow>& comuni)
{
    const FormerComuni& derived = update.derived;
    std::set<QString> names;
    std::size_t settledRows = 0;
    std::size_t renamedRows = 0;
    for (const CessatoRow& row : derived.rows) {
        names.insert(row.nome.toCaseFolded());
        settledRows += !row.successori.empty();
        renamedRows += row.rinominato;
    }
    std::map<Settlement, std::size_t> places;
    for (const GonePlace& place : derived.gone)
        ++places[place.settlement];
    std::map<std::int64_t, QString> nameOf;
    for (const ComuneRow& comune : comuni)
        nameOf.emplace(comune.id, comune.nome);

    QString text;
    QTextStream out(&text);
    out << "\nFormer comuni (" << kCessatiFileName << "): " << derived.rows.size() << " rows, " << names.size()
        << " former names; " << settledRows << " with the comune of today that took them over, "
        << derived.rows.size() - settledRows << " unresolved; " << renamedRows
        << " of them renamed or recoded (same cadastral code)\n"
        << "Places gone: " << derived.gone.size() << "; successors from ISTAT's list " << places[Settlement::IstatList]
        << ", from the archive (formed the next day in the province) " << places[Settlement::NextDay]
        << ", from today's list (after the archive) " << places[Settlement::CurrentList]
        << "; unresolved: " << places[Settlement::CededAbroad] << " ceded abroad, " << places[Settlement::NotFound]
        << " with no successor in ISTAT's list or the archive, " << places[Settlement::SuccessorUnknown]
        << " whose successor's code no place held, " << places[Settlement::AfterArchive]
        << " gone after the archive and in no list\n"
        << "Rows against the previous file: " << update.rowsAdded << " added, " << update.rowsRemoved << " removed\n";

    const auto list = [&](const QString& title, Settlement settlement) {
        bool first = true;
        for (const GonePlace& place : derived.gone) {
            if (place.settlement != settlement)
                continue;
            if (first)
                out << '\n' << title << '\n';
            first = false;
            out << "  " << codes(place);
            for (const std::int64_t id : place.successori)
                out << " -> " << id << ' ' << nameOf[id];
            out << '\n';
        }
    };
    list(QStringLiteral("Successor not in ISTAT's list, taken from the archive: formed the next day in the province:"),
         Settlement::NextDay);
    list(QStringLiteral("Gone after the archive, successor from today's list (day unknown; REVIEW):"),
         Settlement::CurrentList);
    list(QStringLiteral("Gone after the archive, successor unknown (REVIEW: no list we have says where):"),
         Settlement::AfterArchive);
    list(QStringLiteral("Gone, with no successor in ISTAT's list nor a comune formed the next day in the province:"),
         Settlement::NotFound);
    list(QStringLiteral("Gone, ISTAT's successor code held by no place on the day:"), Settlement::SuccessorUnknown);
    out.flush();
    return text;
}

} // namespace mkgazetteer
