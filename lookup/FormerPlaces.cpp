#include "lookup/FormerPlaces.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace lookup {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The name with its province: "Trivero (BI)".
QString subject(const FormerPlace& place)
{
    const QString name = place.name.isEmpty() ? QStringLiteral("un comune") : place.name;
    return place.province.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, place.province);
}

QString sincePrefix(const FormerPlace& place)
{
    const QString date = italianDate(place.since);
    return date.isEmpty() ? QString() : QStringLiteral("dal %1 ").arg(date);
}

QString unknownSuccessor(const FormerPlace& place)
{
    const QString date = italianDate(place.since);
    return (date.isEmpty() ? QStringLiteral("è cessato") : QStringLiteral("è cessato dal %1").arg(date))
           + QStringLiteral(", e non si sa quale comune di oggi ne abbia preso il posto");
}

// What became of the place. `newCode` ends a rename that kept the name, which
// only a code can tell apart from the comune of today.
QString fate(const FormerPlace& place, const QString& newCode)
{
    if (place.successors.isEmpty())
        return unknownSuccessor(place);
    const QString since = sincePrefix(place);
    if (place.renamed && place.successors.size() == 1) {
        const QString& now = place.successors.front();
        return now == place.name ? since + newCode : since + QStringLiteral("si chiama ") + now;
    }
    if (place.successors.size() == 1)
        return since + QStringLiteral("fa parte di ") + place.successors.front();
    return since + QStringLiteral("è diviso tra ") + italianList(place.successors);
}

// One sentence per place, the first kNotePlaces of them, then a count of the others.
template <typename Sentence> QString joinPlaces(const std::vector<FormerPlace>& places, Sentence sentence)
{
    QStringList sentences;
    for (std::size_t i = 0; i < places.size() && i < kNotePlaces; ++i)
        sentences.append(sentence(places[i]));
    if (places.size() > kNotePlaces)
        sentences.append(QStringLiteral("e altri %1 comuni cessati").arg(places.size() - kNotePlaces));
    return sentences.join(QStringLiteral("; "));
}

// A comune that changed its code (a new province) and later merged has a row
// for each; what became of it in the end is what counts: of the places of
// one name that went to the same comuni, the latest, where the first was.
std::vector<FormerPlace> latestOfEachName(const std::vector<FormerPlace>& places)
{
    std::vector<FormerPlace> latest;
    for (const FormerPlace& place : places) {
        const auto same = std::find_if(latest.begin(), latest.end(), [&](const FormerPlace& kept) {
            return !place.successors.isEmpty() && kept.name == place.name && kept.successors == place.successors;
        });
        if (same == latest.end())
            latest.push_back(place);
        else if (place.since > same->since)
            *same = place;
    }
    return latest;
}

QString codeName(CodeKind kind)
{
    return kind == CodeKind::cadastral ? QStringLiteral("codice catastale") : QStringLiteral("codice ISTAT");
}

// Cadastral codes are written in capitals, whatever was typed.
QString shownCode(QStringView code, CodeKind kind)
{
    return kind == CodeKind::cadastral ? code.toString().toUpper() : code.toString();
}

} // namespace

std::optional<CodeKind> codeKind(QStringView text)
{
    if (text.size() == 4 && isAsciiLetter(text.front()) && allDigits(text.mid(1)))
        return CodeKind::cadastral;
    if ((text.size() == 6 || text.size() == 3) && allDigits(text))
        return CodeKind::istat;
    return std::nullopt;
}

FormerRow FormerRow::fromRecordset(const dao::Recordset& recordset)
{
    auto text = [&](QStringView name) { return recordset.Fields(name).Value.concatText(); };
    FormerRow row;
    row.name = text(u"nome");
    row.province = text(u"sigla");
    row.istat = text(u"codiceistat");
    row.cadastral = text(u"codicecatastale");
    row.since = text(u"dal");
    row.renamed = recordset.Fields(u"rinominato").Value.equals(1);
    // The identifier of the joined row of today, not its name, which may be Null.
    if (!recordset.Fields(u"successore_id").Value.isNull())
        row.successor = text(u"successore");
    return row;
}

std::vector<FormerPlace> formerPlaces(const std::vector<FormerRow>& rows)
{
    std::vector<FormerPlace> places;
    for (const FormerRow& row : rows) {
        auto same = [&](const FormerPlace& place) {
            return place.name == row.name && place.province == row.province && place.istat == row.istat
                   && place.cadastral == row.cadastral && place.since == row.since && place.renamed == row.renamed;
        };
        auto place = std::find_if(places.begin(), places.end(), same);
        if (place == places.end())
            place = places.insert(places.end(),
                                  {row.name, row.province, row.istat, row.cadastral, row.since, row.renamed, {}});
        if (row.successor && !place->successors.contains(*row.successor))
            place->successors.append(*row.successor);
    }
    return places;
}

bool anySuccessor(const std::vector<FormerPlace>& places)
{
    return std::any_of(places.begin(), places.end(), [](const FormerPlace& p) { return !p.successors.isEmpty(); });
}

QString italianDate(QStringView isoDate)
{
    static const std::array<const char*, 12> months{"gennaio",   "febbraio", "marzo",    "aprile",
                                                    "maggio",    "giugno",   "luglio",   "agosto",
                                                    "settembre", "ottobre",  "novembre", "dicembre"};
    // Exactly yyyy-mm-dd: Qt's ISO parsing would also take a time after it.
    if (isoDate.size() != 10 || isoDate[4] != u'-' || isoDate[7] != u'-')
        return {};
    const QDate date = QDate::fromString(isoDate.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    const QString day = date.day() == 1 ? QStringLiteral("1°") : QString::number(date.day());
    return QStringLiteral("%1 %2 %3")
        .arg(day, QLatin1String(months[static_cast<std::size_t>(date.month() - 1)]), QString::number(date.year()));
}

QString italianList(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + items.back();
}

QString formerNameNote(const std::vector<FormerPlace>& places)
{
    return joinPlaces(latestOfEachName(places), [](const FormerPlace& place) {
        return subject(place) + QLatin1Char(' ') + fate(place, QStringLiteral("ha un altro codice"));
    });
}

QString formerCodeNote(QStringView code, CodeKind kind, const std::vector<FormerPlace>& places)
{
    const QString opening = QStringLiteral("%1 era il %2 di ").arg(shownCode(code, kind), codeName(kind));
    return joinPlaces(latestOfEachName(places), [&](const FormerPlace& place) {
        return opening + subject(place) + QStringLiteral(", che ") + fate(place, QStringLiteral("ne ha un altro"));
    });
}

QString currentCodeNote(QStringView code, CodeKind kind, const QStringList& holders)
{
    QStringList names;
    for (const QString& holder : holders) {
        if (!holder.isEmpty() && !names.contains(holder))
            names.append(holder);
    }
    const QString opening = shownCode(code, kind) + QStringLiteral(" è il ") + codeName(kind);
    return names.isEmpty() ? opening + QStringLiteral(" di un luogo di oggi")
                           : opening + QStringLiteral(" di ") + italianList(names);
}

QString unknownSuccessorMessage(const std::vector<FormerPlace>& places)
{
    return joinPlaces(places, [](const FormerPlace& place) {
        QString facts = subject(place);
        if (!place.istat.isEmpty())
            facts += QStringLiteral(", codice ISTAT ") + place.istat;
        if (!place.cadastral.isEmpty())
            facts += QStringLiteral(", codice catastale ") + place.cadastral;
        const QString date = italianDate(place.since);
        facts += date.isEmpty() ? QStringLiteral(": comune cessato") : QStringLiteral(": comune cessato dal ") + date;
        return facts + QStringLiteral(", e non si sa quale comune di oggi ne abbia preso il posto");
    });
}

QString withNote(const QString& note, const QString& text)
{
    // The stop ends the note as a sentence: a screen reader reads the line
    // break as a blank and would run the note into the details.
    return note.isEmpty() ? text : note + QStringLiteral(".\n") + text;
}

} // namespace lookup
