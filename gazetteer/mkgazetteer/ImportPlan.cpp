#include "gazetteer/mkgazetteer/ImportPlan.h"

#include "gazetteer/mkgazetteer/GazetteerFiles.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/IstatMatching.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace mkgazetteer {

namespace {

bool sameExceptLostLetters(const QString& ours, const QString& theirs)
{
    if (ours.size() != theirs.size())
        return false;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        if (theirs[i] != ours[i] && theirs[i] != QLatin1Char('?'))
            return false;
    }
    return true;
}

bool differs(const ComuneRow& a, const ComuneRow& b)
{
    return a.istat != b.istat || a.nome != b.nome || a.provincia != b.provincia || a.sigla != b.sigla
           || a.codiceRegione != b.codiceRegione || a.capoluogo != b.capoluogo
           || a.codiceCatastale != b.codiceCatastale;
}

void takeIstatValues(ComuneRow& row, const IstatComune& comune)
{
    row.istat = comune.istat;
    row.nome = comune.nome;
    row.provincia = comune.provincia;
    row.sigla = comune.sigla;
    row.codiceRegione = comune.codiceRegione;
    row.capoluogo = comune.capoluogo;
    row.codiceCatastale = comune.codiceCatastale;
}

// A number once given stays with its comune, even after ISTAT abolishes it:
// a saved identifier must never come to mean another place.
class NumberSource {
public:
    explicit NumberSource(const EditableGazetteer& gazetteer)
        : m_ceiling(gazetteer.firstStateId - 1)
    {
        for (const ComuneRow& row : gazetteer.comuni)
            m_highest = std::max(m_highest, row.id);
        for (const ComuneRow& row : gazetteer.soppressi)
            m_highest = std::max(m_highest, row.id);
    }

    std::int64_t next(const IstatComune& comune)
    {
        if (m_highest >= m_ceiling)
            throw GeneratorError(kComuniFileName, 0,
                                 QStringLiteral("no number left for %1: comuni are numbered up to %2, below the states")
                                     .arg(comune.nome)
                                     .arg(m_ceiling));
        return ++m_highest;
    }

private:
    std::int64_t m_ceiling;
    std::int64_t m_highest = 0;
};

class UnionFind {
public:
    explicit UnionFind(std::size_t size)
        : m_parent(size)
    {
        std::iota(m_parent.begin(), m_parent.end(), std::size_t{0});
    }

    std::size_t root(std::size_t node)
    {
        while (m_parent[node] != node)
            node = m_parent[node] = m_parent[m_parent[node]];
        return node;
    }

    void join(std::size_t a, std::size_t b) { m_parent[root(a)] = root(b); }

private:
    std::vector<std::size_t> m_parent;
};

// Each merger or split once: the new comuni and the abolished ones they share.
std::vector<Replacement> groupReplacements(const IstatList& list, const EditableGazetteer& gazetteer,
                                           const ComuniMatching& matching,
                                           const std::map<std::size_t, ReplacedComuni>& sources)
{
    const std::set<std::size_t> removed(matching.removed.begin(), matching.removed.end());
    const std::size_t offset = list.comuni.size();
    UnionFind groups(offset + gazetteer.comuni.size());
    std::set<std::size_t> members;
    for (const auto& [added, replaced] : sources) {
        for (const std::size_t source : replaced.ours) {
            if (!removed.contains(source))
                continue;
            groups.join(added, offset + source);
            members.insert(added);
            members.insert(offset + source);
        }
    }
    std::map<std::size_t, Replacement> byRoot;
    for (const std::size_t member : members) {
        Replacement& replacement = byRoot[groups.root(member)];
        if (member < offset)
            replacement.added.append(list.comuni[member].nome);
        else
            replacement.removed.append(gazetteer.comuni[member - offset].nome);
    }
    std::vector<Replacement> result;
    for (auto& [root, replacement] : byRoot)
        result.push_back(std::move(replacement));
    return result;
}

NewComune newComune(const IstatComune& comune, const EditableGazetteer& gazetteer, const ReplacedComuni* sources,
                    const std::map<std::size_t, std::size_t>& newComuniPerSource, NumberSource& numbers,
                    std::set<std::int64_t>& restoredIds)
{
    NewComune result;
    const auto soppresso
        = std::find_if(gazetteer.soppressi.begin(), gazetteer.soppressi.end(),
                       [&](const ComuneRow& row) { return row.codiceCatastale == comune.codiceCatastale; });
    if (soppresso != gazetteer.soppressi.end()) {
        // The same place by its cadastral code: it gets back its number and
        // what ISTAT does not hold.
        result.row = *soppresso;
        result.row.line = 0;
        result.restored = true;
        restoredIds.insert(soppresso->id);
        takeIstatValues(result.row, comune);
        return result;
    }

    result.row.id = numbers.next(comune);
    takeIstatValues(result.row, comune);
    if (hasUnencodableLetters(comune.nome))
        result.review.append(QStringLiteral("the file could not write every letter of its name: correct it by hand"));
    if (!sources) {
        result.review.append(QStringLiteral("no CAP, prefix or ASL code: name the comuni it replaces "
                                            "(--replaces) or fill them in; the gazetteer build refuses it until then"));
        return result;
    }
    result.namedByMaintainer = sources->namedByMaintainer;
    std::vector<const ComuneRow*> replaced;
    for (const std::size_t source : sources->ours) {
        replaced.push_back(&gazetteer.comuni[source]);
        result.replaced.push_back(gazetteer.comuni[source]);
        if (newComuniPerSource.at(source) > 1)
            result.review.append(
                QStringLiteral("%1 is split: keep only this part's CAPs").arg(gazetteer.comuni[source].nome));
    }
    const ProposedValues values = proposeValues(replaced);
    result.row.cap = values.cap;
    result.row.capTutti = values.capTutti;
    result.row.prefisso = values.prefisso;
    result.row.codiceAsl = values.codiceAsl;
    result.review.append(values.doubts);
    return result;
}

} // namespace

ImportPlan planImport(const IstatList& list, const EditableGazetteer& gazetteer,
                      const std::vector<NamedReplacement>& named)
{
    ImportPlan plan;
    plan.istatFile = list.fileName;
    plan.encoding = list.encoding;
    plan.rowsRead = list.comuni.size();
    plan.comuniBefore = gazetteer.comuni.size();

    const ComuniMatching matching = matchComuni(gazetteer.comuni, list.comuni);
    const std::map<std::size_t, ReplacedComuni> sources
        = findReplacedComuni(gazetteer.comuni, list.comuni, matching, named);
    std::map<std::size_t, std::size_t> newComuniPerSource;
    for (const auto& [added, replaced] : sources) {
        for (const std::size_t source : replaced.ours)
            ++newComuniPerSource[source];
    }

    NumberSource numbers(gazetteer);
    std::set<std::int64_t> restoredIds;
    for (std::size_t t = 0; t < list.comuni.size(); ++t) {
        const IstatComune& comune = list.comuni[t];
        if (!matching.ours[t]) {
            const auto found = sources.find(t);
            NewComune added = newComune(comune, gazetteer, found == sources.end() ? nullptr : &found->second,
                                        newComuniPerSource, numbers, restoredIds);
            plan.comuni.push_back(added.row);
            plan.added.push_back(std::move(added));
            continue;
        }
        const ComuneRow& ours = gazetteer.comuni[*matching.ours[t]];
        ComuneRow after = ours;
        after.line = 0;
        takeIstatValues(after, comune);
        if (hasUnencodableLetters(comune.nome)) {
            after.nome = ours.nome;
            if (comune.nome != ours.nome)
                plan.keptNames.push_back({ours, comune.nome, sameExceptLostLetters(ours.nome, comune.nome)});
        }
        if (differs(ours, after))
            plan.changed.push_back({ours, after, matching.byIstatCode[t]});
        plan.comuni.push_back(std::move(after));
    }
    std::sort(plan.comuni.begin(), plan.comuni.end(),
              [](const ComuneRow& a, const ComuneRow& b) { return a.istat < b.istat; });
    std::sort(plan.added.begin(), plan.added.end(),
              [](const NewComune& a, const NewComune& b) { return a.row.istat < b.row.istat; });

    for (const ComuneRow& row : gazetteer.soppressi) {
        if (!restoredIds.contains(row.id))
            plan.soppressi.push_back(row);
    }
    for (const std::size_t index : matching.removed) {
        plan.removed.push_back(gazetteer.comuni[index]);
        plan.soppressi.push_back(gazetteer.comuni[index]);
    }
    std::sort(plan.soppressi.begin(), plan.soppressi.end(),
              [](const ComuneRow& a, const ComuneRow& b) { return a.id < b.id; });

    // Regions ISTAT no longer lists keep their rows: nothing is lost.
    plan.regioni = gazetteer.regioni;
    for (const auto& [code, name] : list.regioni) {
        const auto it = gazetteer.regioni.find(code);
        const QString before = it == gazetteer.regioni.end() ? QString() : it->second;
        if (before != name) {
            plan.regions.push_back({code, before, name});
            plan.regioni[code] = name;
        }
    }
    plan.replacements = groupReplacements(list, gazetteer, matching, sources);
    return plan;
}

} // namespace mkgazetteer
