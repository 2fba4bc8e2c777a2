#include "gazetteer/mkgazetteer/FormerComuni.h"

#include "gazetteer/mkgazetteer/PlaceNames.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <tuple>

namespace mkgazetteer {

namespace {

// ISTAT's dates and the archive's disagree by a day, now and then by months
// (a decree against its taking effect); further apart, only the name tells
// that a code is the same comune's and not another's that had it.
constexpr qint64 kDaysApart = 400;

using Ids = std::set<std::int64_t>;

struct Place {
    std::vector<const AnprRecord*> records; // oldest first
    const ComuneRow* today = nullptr; // the comune of today with this cadastral code
};

struct Outcome {
    Settlement settlement = Settlement::NotFound;
    Ids successori;
    QDate dal;
    // The day its land became part of today's comuni, after any later
    // abolition on the way (Mosso Santa Maria: Mosso in 1999, Valdilana in
    // 2019); invalid where a step's day is unknown.
    QDate joined;
    bool today = false; // the place is a comune of today
};

Outcome settledAs(Settlement settlement)
{
    Outcome outcome;
    outcome.settlement = settlement;
    return outcome;
}

Outcome todaysComune(const ComuneRow& comune)
{
    Outcome outcome = settledAs(Settlement::IstatList);
    outcome.successori = {comune.id};
    outcome.today = true;
    return outcome;
}

qint64 daysBetween(const AnprRecord& record, const QDate& day)
{
    if (day < record.from)
        return day.daysTo(record.from);
    if (record.holds() || day <= record.to)
        return 0;
    return record.to.daysTo(day);
}

// ISTAT writes "Mareta/Mareit" where the archive has MARETA and MAREIT.
bool sameName(const QString& istatName, const AnprRecord& record)
{
    const QString anpr = nameKey(record.nome);
    const QString anprOther = nameKey(record.altraDenominazione);
    for (const QString& part : nameKey(istatName).split(QLatin1Char('/'))) {
        const QString name = part.trimmed();
        if (name == anpr || (!anprOther.isEmpty() && name == anprOther))
            return true;
    }
    return false;
}

// A date that stands for "later than any": an unknown end after the archive's.
bool isLater(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return b.isValid();
    return b.isValid() && a > b;
}

class Derivation {
public:
    Derivation(const AnprArchive& archive, const SoppressiList& soppressi, const std::vector<ComuneRow>& comuni,
               const std::vector<ComuneRow>& abolished)
    {
        for (const ComuneRow& comune : comuni) {
            m_spelling.learn(comune.nome);
            m_today.emplace(comune.codiceCatastale, &comune);
        }
        for (const ComuneRow& comune : abolished)
            m_spelling.learn(comune.nome);
        for (const Soppressione& row : soppressi.rows) {
            m_spelling.learn(row.nome);
            m_spelling.learn(row.successoreNome);
            m_events[row.istat].push_back(&row);
        }

        for (const AnprRecord& record : archive.records)
            addRecord(&record);
        // Comuni the archive does not know began after its end.
        const QDate afterArchive = archive.lastDate.addDays(1);
        for (const auto* list : {&comuni, &abolished}) {
            for (const ComuneRow& comune : *list) {
                if (m_places.contains(comune.codiceCatastale))
                    continue;
                AnprRecord& record = m_unarchived.emplace_back();
                record.from = afterArchive;
                record.istat = comune.istat;
                record.codiceCatastale = comune.codiceCatastale;
                record.nome = comune.nome;
                record.sigla = comune.sigla;
                addRecord(&record);
                m_newSinceArchive.insert(comune.codiceCatastale);
            }
        }

        for (auto& [key, place] : m_places) {
            std::stable_sort(place.records.begin(), place.records.end(),
                             [](const AnprRecord* a, const AnprRecord* b) { return a->from < b->from; });
            if (const auto it = m_today.find(key); it != m_today.end())
                place.today = it->second;
            for (std::size_t i = 0; i < place.records.size(); ++i) {
                const AnprRecord* record = place.records[i];
                m_placeOf.emplace(record, &place);
                const bool continues
                    = i > 0 && !place.records[i - 1]->holds() && place.records[i - 1]->to.addDays(1) == record->from;
                if (!continues)
                    m_formed[record->from].push_back(&place);
            }
            if (place.today && place.records.back()->holds() && !isTodaysName(place, place.records.back()->nome))
                m_renamedSinceArchive.insert(key);
        }
    }

    FormerComuni run()
    {
        FormerComuni result;
        std::map<std::tuple<QString, QString, QString, QString, std::vector<std::int64_t>, bool>, QDate> rows;
        const auto add = [&rows](const QString& nome, const AnprRecord& record, const QDate& dal, const Ids& ids,
                                 bool rinominato) {
            const auto key = std::make_tuple(nome, record.sigla, record.istat, record.codiceCatastale,
                                             std::vector<std::int64_t>(ids.begin(), ids.end()), rinominato);
            const auto [it, inserted] = rows.try_emplace(key, dal);
            if (!inserted && isLater(dal, it->second))
                it->second = dal;
        };

        for (auto& [key, place] : m_places) {
            if (place.today) {
                const Ids ids{place.today->id};
                for (const AnprRecord* record : place.records) {
                    for (const QString& name : namesOf(*record)) {
                        if (isTodaysName(place, name) && record->istat == place.today->istat)
                            continue;
                        add(m_spelling.spell(name), *record, record->holds() ? QDate() : record->to.addDays(1), ids,
                            true);
                    }
                }
                continue;
            }
            const Outcome outcome = resolve(place);
            const AnprRecord& last = *place.records.back();
            result.gone.push_back({m_spelling.spell(last.nome), last.sigla, last.istat, last.codiceCatastale,
                                   outcome.dal, outcome.settlement,
                                   std::vector<std::int64_t>(outcome.successori.begin(), outcome.successori.end())});
            // Each name and code of a place that went into today's comuni says
            // since when it is part of them; of a place that went nowhere
            // known, when that name or code ended.
            for (const AnprRecord* record : place.records) {
                const QDate ended = record->holds() ? outcome.dal : record->to.addDays(1);
                for (const QString& name : namesOf(*record))
                    add(m_spelling.spell(name), *record, outcome.successori.empty() ? ended : outcome.joined,
                        outcome.successori, false);
            }
        }

        for (const auto& [key, dal] : rows) {
            const auto& [nome, sigla, istat, catastale, successori, rinominato] = key;
            result.rows.push_back({nome, sigla, istat, catastale, dal, successori, rinominato});
        }
        // Name order as people read it; ties keep the map's order, so the order is total.
        std::vector<std::pair<QString, std::size_t>> order;
        for (std::size_t i = 0; i < result.rows.size(); ++i)
            order.emplace_back(result.rows[i].nome.toCaseFolded(), i);
        std::sort(order.begin(), order.end());
        std::vector<CessatoRow> sorted;
        sorted.reserve(order.size());
        for (const auto& [folded, i] : order)
            sorted.push_back(std::move(result.rows[i]));
        result.rows = std::move(sorted);
        std::stable_sort(result.gone.begin(), result.gone.end(), [](const GonePlace& a, const GonePlace& b) {
            return std::tie(a.nome, a.sigla, a.istat) < std::tie(b.nome, b.sigla, b.istat);
        });
        return result;
    }

private:
    // Records without a cadastral code are told apart by name.
    inline static const QString kNoCode = QStringLiteral("-");

    void addRecord(const AnprRecord* record)
    {
        const QString key = record->codiceCatastale.isEmpty() ? kNoCode + record->nome : record->codiceCatastale;
        m_places[key].records.push_back(record);
        m_recordsByIstat[record->istat].push_back(record);
    }

    static std::vector<QString> namesOf(const AnprRecord& record)
    {
        std::vector<QString> names{record.nome};
        if (!record.altraDenominazione.isEmpty())
            names.push_back(record.altraDenominazione);
        return names;
    }

    // Today's name, either side of "Bolzano/Bozen"; and the second-language
    // name the archive gives with today's Italian one ("Canazei", "Cianacei").
    bool isTodaysName(const Place& place, const QString& name) const
    {
        const QString key = nameKey(name);
        const QString today = nameKey(place.today->nome);
        if (key == today || today.split(QLatin1Char('/')).contains(key))
            return true;
        const AnprRecord& last = *place.records.back();
        if (!last.holds() || last.altraDenominazione.isEmpty() || key != nameKey(last.altraDenominazione))
            return false;
        const QString italian = nameKey(last.nome);
        return italian == today || today.split(QLatin1Char('/')).contains(italian);
    }

    Outcome resolve(Place& place)
    {
        if (place.today)
            return todaysComune(*place.today);
        if (const auto it = m_outcomes.find(&place); it != m_outcomes.end())
            return it->second;
        // A chain that comes back to a place being settled settles nothing.
        if (!m_settling.insert(&place).second)
            return {};
        const AnprRecord& last = *place.records.back();
        Outcome outcome;
        if (last.holds()) {
            const std::vector<const Soppressione*> event = eventAfter(last);
            outcome = event.empty() ? fromTodaysList(last) : fromEvent(event);
        } else {
            const QDate end = last.to.addDays(1);
            const std::vector<const Soppressione*> event = eventNear(last, end);
            outcome = event.empty() ? fromNextDay(place, end) : fromEvent(event, end);
            outcome.dal = end;
        }
        m_settling.erase(&place);
        m_outcomes.emplace(&place, outcome);
        return outcome;
    }

    // ISTAT's rows of one event: those for the record's code on the day
    // nearest `day`, or on the nearest day ISTAT names it so if none is near.
    std::vector<const Soppressione*> eventNear(const AnprRecord& record, const QDate& day) const
    {
        const auto it = m_events.find(record.istat);
        if (it == m_events.end())
            return {};
        const auto nearest = [&](bool byName) {
            const Soppressione* found = nullptr;
            for (const Soppressione* row : it->second) {
                if (byName && !sameName(row->nome, record))
                    continue;
                if (!found || std::abs(row->data.daysTo(day)) < std::abs(found->data.daysTo(day)))
                    found = row;
            }
            return found;
        };
        const Soppressione* found = nearest(false);
        if (std::abs(found->data.daysTo(day)) > kDaysApart)
            found = nearest(true);
        return found ? rowsOfDay(it->second, found->data) : std::vector<const Soppressione*>{};
    }

    // The newest event for a place the archive leaves holding.
    std::vector<const Soppressione*> eventAfter(const AnprRecord& record) const
    {
        const auto it = m_events.find(record.istat);
        if (it == m_events.end())
            return {};
        QDate newest;
        for (const Soppressione* row : it->second) {
            if (row->data > record.from && row->data > newest)
                newest = row->data;
        }
        return newest.isValid() ? rowsOfDay(it->second, newest) : std::vector<const Soppressione*>{};
    }

    static std::vector<const Soppressione*> rowsOfDay(const std::vector<const Soppressione*>& rows, const QDate& day)
    {
        std::vector<const Soppressione*> event;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(event),
                     [&](const Soppressione* row) { return row->data == day; });
        return event;
    }

    // The day a place whose successors are `next`, on `day`, joined today's
    // comuni: the latest step on the way, unknown where one is.
    static void joinThrough(Outcome& outcome, const Outcome& next, const QDate& day)
    {
        if (next.successori.empty())
            return;
        if (!outcome.joined.isValid() && outcome.successori.empty())
            outcome.joined = day;
        const QDate step = next.today ? day : next.joined;
        if (!step.isValid() || !outcome.joined.isValid())
            outcome.joined = QDate();
        else
            outcome.joined = std::max(outcome.joined, step);
    }

    // `end`: the place's first day gone, where the archive knows it; ISTAT's
    // day of the event where not.
    Outcome fromEvent(const std::vector<const Soppressione*>& event, const QDate& end = {})
    {
        Outcome outcome;
        outcome.dal = event.front()->data;
        const QDate day = end.isValid() ? end : outcome.dal;
        outcome.settlement = Settlement::CededAbroad;
        bool failed = false;
        for (const Soppressione* row : event) {
            if (row->successoreIstat.isEmpty())
                continue;
            const Outcome successor = resolveCode(*row);
            joinThrough(outcome, successor, day);
            outcome.successori.insert(successor.successori.begin(), successor.successori.end());
            if (successor.successori.empty() && !failed) {
                outcome.settlement = successor.settlement;
                failed = true;
            }
        }
        if (!outcome.successori.empty())
            outcome.settlement = Settlement::IstatList;
        else if (!failed)
            outcome.settlement = Settlement::CededAbroad;
        return outcome;
    }

    // The place that held the successor's code on the day of the event, and
    // what became of it. The archive begins some places years late: then the
    // name must agree.
    Outcome resolveCode(const Soppressione& event)
    {
        const auto it = m_recordsByIstat.find(event.successoreIstat);
        if (it == m_recordsByIstat.end())
            return settledAs(Settlement::SuccessorUnknown);
        const auto nearest = [&](bool byName) {
            const AnprRecord* found = nullptr;
            for (const AnprRecord* record : it->second) {
                if (byName && !sameName(event.successoreNome, *record))
                    continue;
                if (!found || daysBetween(*record, event.data) < daysBetween(*found, event.data))
                    found = record;
            }
            return found;
        };
        const AnprRecord* found = nearest(false);
        if (daysBetween(*found, event.data) > kDaysApart)
            found = nearest(true);
        if (!found)
            return settledAs(Settlement::SuccessorUnknown);
        return resolve(*m_placeOf.at(found));
    }

    // The comuni formed in the province on the day the place ended: those
    // sharing a word of its name, or the only one.
    Outcome fromNextDay(const Place& place, const QDate& day)
    {
        const AnprRecord& last = *place.records.back();
        std::vector<Place*> formed;
        if (const auto it = m_formed.find(day); it != m_formed.end()) {
            for (Place* candidate : it->second) {
                const AnprRecord& first = *firstRecordFrom(*candidate, day);
                if (candidate != &place && first.sigla == last.sigla)
                    formed.push_back(candidate);
            }
        }
        std::vector<Place*> kin;
        for (Place* candidate : formed) {
            if (shareAWord(firstRecordFrom(*candidate, day)->nome, last.nome))
                kin.push_back(candidate);
        }
        if (kin.empty() && formed.size() == 1)
            kin = formed;
        Outcome outcome;
        for (Place* successor : kin) {
            const Outcome next = resolve(*successor);
            joinThrough(outcome, next, day);
            outcome.successori.insert(next.successori.begin(), next.successori.end());
            // What became of a successor that is gone itself, ceded abroad say.
            if (outcome.settlement == Settlement::NotFound)
                outcome.settlement = next.settlement;
        }
        if (!outcome.successori.empty())
            outcome.settlement = Settlement::NextDay;
        return outcome;
    }

    static const AnprRecord* firstRecordFrom(const Place& place, const QDate& day)
    {
        for (const AnprRecord* record : place.records) {
            if (record->from == day)
                return record;
        }
        return place.records.front();
    }

    // Gone after the archive's end and in no event we have: a comune new to
    // today's list, or renamed since the archive, in the same province and
    // sharing a word of the name. A day we do not know.
    Outcome fromTodaysList(const AnprRecord& last) const
    {
        Outcome outcome;
        for (const auto& [code, comune] : m_today) {
            const bool changed = m_newSinceArchive.contains(code) || m_renamedSinceArchive.contains(code);
            if (changed && comune->sigla == last.sigla && shareAWord(comune->nome, last.nome))
                outcome.successori.insert(comune->id);
        }
        outcome.settlement = outcome.successori.empty() ? Settlement::AfterArchive : Settlement::CurrentList;
        return outcome;
    }

    NameSpeller m_spelling;
    std::map<QString, const ComuneRow*> m_today; // by cadastral code
    std::map<QString, std::vector<const Soppressione*>> m_events; // by the abolished comune's code
    std::deque<AnprRecord> m_unarchived; // today's or abolished comuni the archive lacks
    std::map<QString, Place> m_places; // by cadastral code
    std::map<QString, std::vector<const AnprRecord*>> m_recordsByIstat;
    std::map<const AnprRecord*, Place*> m_placeOf;
    std::map<QDate, std::vector<Place*>> m_formed; // places formed or formed again on a day
    std::set<QString> m_newSinceArchive; // cadastral codes
    std::set<QString> m_renamedSinceArchive;
    std::map<const Place*, Outcome> m_outcomes;
    std::set<const Place*> m_settling;
};

} // namespace

bool isResolved(Settlement settlement)
{
    switch (settlement) {
    case Settlement::IstatList:
    case Settlement::NextDay:
    case Settlement::CurrentList:
        return true;
    case Settlement::CededAbroad:
    case Settlement::NotFound:
    case Settlement::SuccessorUnknown:
    case Settlement::AfterArchive:
        return false;
    }
    return false;
}

FormerComuni deriveFormerComuni(const AnprArchive& archive, const SoppressiList& soppressi,
                                const std::vector<ComuneRow>& comuni, const std::vector<ComuneRow>& abolished)
{
    return Derivation(archive, soppressi, comuni, abolished).run();
}

} // namespace mkgazetteer
