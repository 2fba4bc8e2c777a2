#include "gazetteer/mkgazetteer/PlaceNames.h"

#include "gazetteer/mkgazetteer/IstatList.h"

#include <QRegularExpression>
#include <QSet>

#include <QStringList>
#include <set>

namespace mkgazetteer {

namespace {

// Italian articles, prepositions and conjunctions, and the few German and
// Slovene ones of second-language names ("St. Ulrich in Gröden", "Sovodnje ob Soči").
const QSet<QString> kSmallWords
    = {QStringLiteral("a"),     QStringLiteral("ai"),    QStringLiteral("al"),    QStringLiteral("alla"),
       QStringLiteral("alle"),  QStringLiteral("allo"),  QStringLiteral("agli"),  QStringLiteral("con"),
       QStringLiteral("col"),   QStringLiteral("da"),    QStringLiteral("dai"),   QStringLiteral("dal"),
       QStringLiteral("dalla"), QStringLiteral("dalle"), QStringLiteral("dallo"), QStringLiteral("dagli"),
       QStringLiteral("de"),    QStringLiteral("dei"),   QStringLiteral("del"),   QStringLiteral("della"),
       QStringLiteral("delle"), QStringLiteral("dello"), QStringLiteral("degli"), QStringLiteral("di"),
       QStringLiteral("e"),     QStringLiteral("ed"),    QStringLiteral("fra"),   QStringLiteral("in"),
       QStringLiteral("nel"),   QStringLiteral("nella"), QStringLiteral("nelle"), QStringLiteral("nello"),
       QStringLiteral("nei"),   QStringLiteral("negli"), QStringLiteral("per"),   QStringLiteral("su"),
       QStringLiteral("sul"),   QStringLiteral("sulla"), QStringLiteral("sulle"), QStringLiteral("sullo"),
       QStringLiteral("sui"),   QStringLiteral("sugli"), QStringLiteral("tra"),   QStringLiteral("am"),
       QStringLiteral("an"),    QStringLiteral("bei"),   QStringLiteral("der"),   QStringLiteral("im"),
       QStringLiteral("ob"),    QStringLiteral("pri"),   QStringLiteral("il"),    QStringLiteral("la"),
       QStringLiteral("le"),    QStringLiteral("li"),    QStringLiteral("lo"),    QStringLiteral("presso"),
       QStringLiteral("auf"),   QStringLiteral("en"),    QStringLiteral("et")};

// Elided before an apostrophe: "d'Adda", "dell'Emilia", "sull'Oglio", "de' Picenardi", "ne' Monti".
const QSet<QString> kSmallElided
    = {QStringLiteral("d"),    QStringLiteral("l"),    QStringLiteral("de"),   QStringLiteral("ne"),
       QStringLiteral("all"),  QStringLiteral("dall"), QStringLiteral("dell"), QStringLiteral("nell"),
       QStringLiteral("sull"), QStringLiteral("coll"), QStringLiteral("degl"), QStringLiteral("dagl"),
       QStringLiteral("negl"), QStringLiteral("sugl")};

// "Sotto il Monte Giovanni XXIII".
bool isRomanNumeral(const QString& word)
{
    static const QRegularExpression kRoman(QStringLiteral("^x{0,3}(ix|iv|v?i{0,3})$"));
    return word.size() >= 2 && kRoman.match(word).hasMatch();
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('`');
}

bool isWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

// Words that many names share and so say nothing about descent.
const std::set<QString> kCommonWords
    = {QStringLiteral("alta"),  QStringLiteral("alto"),      QStringLiteral("bassa"),    QStringLiteral("basso"),
       QStringLiteral("borgo"), QStringLiteral("castel"),    QStringLiteral("castello"), QStringLiteral("della"),
       QStringLiteral("delle"), QStringLiteral("dello"),     QStringLiteral("degli"),    QStringLiteral("inferiore"),
       QStringLiteral("lago"),  QStringLiteral("mare"),      QStringLiteral("marina"),   QStringLiteral("monte"),
       QStringLiteral("nuova"), QStringLiteral("nuovo"),     QStringLiteral("piano"),    QStringLiteral("ponte"),
       QStringLiteral("porto"), QStringLiteral("santa"),     QStringLiteral("santo"),    QStringLiteral("sopra"),
       QStringLiteral("sotto"), QStringLiteral("superiore"), QStringLiteral("terme"),    QStringLiteral("torre"),
       QStringLiteral("valle"), QStringLiteral("villa")};

std::set<QString> significantWords(const QString& name)
{
    std::set<QString> words;
    QString word;
    const auto flush = [&] {
        if (word.size() >= 4 && !kCommonWords.contains(word))
            words.insert(word);
        word.clear();
    };
    for (const QChar c : name.toCaseFolded()) {
        if (c.isLetter())
            word.append(c);
        else
            flush();
    }
    flush();
    return words;
}

} // namespace

bool shareAWord(const QString& a, const QString& b)
{
    const std::set<QString> wordsA = significantWords(a);
    for (const QString& word : significantWords(b)) {
        if (wordsA.contains(word))
            return true;
    }
    return false;
}

namespace {

} // namespace

QString nameKey(const QString& name)
{
    QString key = name.toLower();
    for (QChar& c : key) {
        if (isApostrophe(c))
            c = QLatin1Char('\'');
    }
    return key;
}

QString titleCase(const QString& name)
{
    const QString lower = name.toLower();
    QString result;
    result.reserve(lower.size());
    bool first = true;
    for (qsizetype i = 0; i < lower.size();) {
        if (!isWordLetter(lower[i])) {
            result.append(lower[i++]);
            continue;
        }
        const qsizetype start = i;
        while (i < lower.size() && isWordLetter(lower[i]))
            ++i;
        const QString word = lower.sliced(start, i - start);
        const QChar before = start > 0 ? lower[start - 1] : QChar();
        const bool elided = i < lower.size() && isApostrophe(lower[i]);
        // Only after a blank: "Gressoney-La-Trinité", "Sant'Angelo".
        const bool small = !first && before == QLatin1Char(' ')
                           && (elided ? kSmallElided.contains(word) : kSmallWords.contains(word));
        if (small)
            result.append(word);
        else if (isRomanNumeral(word))
            result.append(word.toUpper());
        else
            result.append(word.front().toTitleCase() + word.sliced(1));
        first = false;
    }
    return result;
}

void NameSpeller::learn(const QString& istatName)
{
    const QString name = istatName.trimmed();
    if (name.isEmpty() || hasUnencodableLetters(name))
        return;
    m_spellings.try_emplace(nameKey(name), name);
    if (name.contains(QLatin1Char('/'))) {
        for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            m_spellings.try_emplace(nameKey(part.trimmed()), part.trimmed());
    }
}

QString NameSpeller::spell(const QString& anprName) const
{
    const auto it = m_spellings.find(nameKey(anprName));
    return it != m_spellings.end() ? it->second : titleCase(anprName);
}

} // namespace mkgazetteer
