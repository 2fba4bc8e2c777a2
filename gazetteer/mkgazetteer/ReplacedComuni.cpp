#include "gazetteer/mkgazetteer/ReplacedComuni.h"

#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/PlaceNames.h"

#include <algorithm>
#include <set>

namespace mkgazetteer {

namespace {

const QString kOption = QStringLiteral("--replaces");

// A comune named by its cadastral code, its ISTAT code or its name.
template <typename Row, typename Codes>
std::vector<std::size_t> lookUp(const std::vector<Row>& rows, const QString& key, Codes codesOf)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto [cadastral, istat, name] = codesOf(rows[i]);
        if (key == cadastral || key == istat || key.compare(name, Qt::CaseInsensitive) == 0)
            found.push_back(i);
    }
    return found;
}

[[noreturn]] void failOption(const QString& problem)
{
    throw GeneratorError(kOption, 0, problem);
}

std::size_t onlyOne(const std::vector<std::size_t>& found, const QString& key, const char* where)
{
    if (found.empty())
        failOption(QStringLiteral("\"%1\" is no comune of %2").arg(key, QString::fromLatin1(where)));
    if (found.size() > 1)
        failOption(QStringLiteral("\"%1\" names %2 comuni of %3: give its cadastral or ISTAT code")
                       .arg(key)
                       .arg(found.size())
                       .arg(QString::fromLatin1(where)));
    return found.front();
}

} // namespace

NamedReplacement parseNamedReplacement(const QString& text)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        failOption(QStringLiteral("\"%1\" is not NEW=OLD,OLD").arg(text));
    NamedReplacement replacement;
    replacement.added = text.left(equals).trimmed();
    for (const QString& old : text.mid(equals + 1).split(QLatin1Char(','))) {
        if (!old.trimmed().isEmpty())
            replacement.replaced.append(old.trimmed());
    }
    if (replacement.added.isEmpty() || replacement.replaced.isEmpty())
        failOption(QStringLiteral("\"%1\" is not NEW=OLD,OLD").arg(text));
    return replacement;
}

std::map<std::size_t, ReplacedComuni> findReplacedComuni(const std::vector<ComuneRow>& ours,
                                                         const std::vector<IstatComune>& theirs,
                                                         const ComuniMatching& matching,
                                                         const std::vector<NamedReplacement>& named)
{
    std::map<std::size_t, ReplacedComuni> result;

    const auto theirCodes = [](const IstatComune& c) { return std::tuple(c.codiceCatastale, c.istat, c.nome); };
    const auto ourCodes = [](const ComuneRow& c) { return std::tuple(c.codiceCatastale, c.istat, c.nome); };
    for (const NamedReplacement& replacement : named) {
        const std::size_t added
            = onlyOne(lookUp(theirs, replacement.added, theirCodes), replacement.added, "the ISTAT file");
        if (matching.ours[added])
            failOption(
                QStringLiteral("\"%1\" is no new comune: it is in the gazetteer already").arg(replacement.added));
        ReplacedComuni& sources = result[added];
        sources.namedByMaintainer = true;
        for (const QString& old : replacement.replaced) {
            const std::size_t source = onlyOne(lookUp(ours, old, ourCodes), old, "the gazetteer");
            if (std::find(sources.ours.begin(), sources.ours.end(), source) == sources.ours.end())
                sources.ours.push_back(source);
        }
    }

    // The comuni that may have given way: those that disappear, and those
    // that change name (one absorbs another and takes a joint name, or gives
    // part of it back).
    std::vector<std::size_t> candidates = matching.removed;
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        if (matching.ours[t] && ours[*matching.ours[t]].nome != theirs[t].nome
            && !hasUnencodableLetters(theirs[t].nome))
            candidates.push_back(*matching.ours[t]);
    }
    std::sort(candidates.begin(), candidates.end());

    for (std::size_t t = 0; t < theirs.size(); ++t) {
        if (matching.ours[t] || result.contains(t))
            continue;
        ReplacedComuni sources;
        for (const std::size_t candidate : candidates) {
            if (ours[candidate].codiceRegione == theirs[t].codiceRegione
                && shareAWord(ours[candidate].nome, theirs[t].nome))
                sources.ours.push_back(candidate);
        }
        if (!sources.ours.empty())
            result.emplace(t, std::move(sources));
    }
    return result;
}

ProposedValues proposeValues(const std::vector<const ComuneRow*>& sources)
{
    ProposedValues values;
    if (sources.empty())
        return values;
    const ComuneRow& first = *sources.front();
    values.cap = first.cap;
    values.prefisso = first.prefisso;
    values.codiceAsl = first.codiceAsl;
    QStringList caps;
    std::set<QString> prefixes;
    std::set<QString> aslCodes;
    for (const ComuneRow* source : sources) {
        for (const QString& cap : source->capTutti.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!caps.contains(cap))
                caps.append(cap);
        }
        prefixes.insert(source->prefisso);
        aslCodes.insert(source->codiceAsl);
    }
    values.capTutti = caps.join(QLatin1Char(' '));
    if (prefixes.size() > 1)
        values.doubts.append(QStringLiteral("the replaced comuni have different prefixes"));
    if (aslCodes.size() > 1)
        values.doubts.append(QStringLiteral("the replaced comuni have different ASL codes"));
    if (sources.size() > 1)
        values.doubts.append(QStringLiteral("CAP, prefix and ASL code taken from %1").arg(first.nome));
    return values;
}

} // namespace mkgazetteer
