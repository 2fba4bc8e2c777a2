// What the comune search tells when today's names find nothing but the text
// is a code or a former name: whose code it is or was, and what became of a
// former comune. The texts are Italian, with dates written as people write
// them ("1° gennaio 2019"); a fact the gazetteer does not know is left out.
#pragma once

#include "data/Recordset.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace lookup {

// The two codes an office writes for a place: the cadastral code of the
// codice fiscale (one letter and three digits: H501, Z110) and the ISTAT code
// (six digits for a comune, three for a foreign state).
enum class CodeKind { cadastral, istat };

// What the text is by its shape alone, in either letter case; none for any
// other text.
std::optional<CodeKind> codeKind(QStringView text);

// One row of what the gazetteer knows: a former comune with the comune of
// today that took it over, or a place that holds a code today (only
// `successor` then).
struct FormerRow {
    QString name;
    QString province; // plate code
    QString istat;
    QString cadastral;
    QString since; // ISO date from which the name or code no longer holds
    bool renamed = false;
    // The name of the comune of today; none when the gazetteer does not know it.
    std::optional<QString> successor;

    // The row of the recordset, read by the names the fallback queries give
    // their columns.
    static FormerRow fromRecordset(const dao::Recordset& recordset);
};

// A former comune with every comune of today that took it over.
struct FormerPlace {
    QString name;
    QString province;
    QString istat;
    QString cadastral;
    QString since;
    bool renamed = false;
    QStringList successors; // distinct, in the order of the rows; empty when unknown
};

// The rows grouped by former comune, in the order in which each first comes.
std::vector<FormerPlace> formerPlaces(const std::vector<FormerRow>& rows);

// Whether any of them has a comune of today.
bool anySuccessor(const std::vector<FormerPlace>& places);

// "2019-01-01" as "1° gennaio 2019"; empty for anything that is not a date.
QString italianDate(QStringView isoDate);

// "A", "A e B", "A, B e C".
QString italianList(const QStringList& items);

// The most former comuni a note names one by one; the others are counted.
inline constexpr std::size_t kNotePlaces = 3;

// A former name found: "Trivero (BI) dal 1° gennaio 2019 fa parte di Valdilana".
// Here and in formerCodeNote, of the places of one name that went to the
// same comuni only the latest is told: what became of it in the end.
QString formerNameNote(const std::vector<FormerPlace>& places);

// A code that a former comune had: "L436 era il codice catastale di Trivero
// (BI), che dal 1° gennaio 2019 fa parte di Valdilana".
QString formerCodeNote(QStringView code, CodeKind kind, const std::vector<FormerPlace>& places);

// A code held today: "H501 è il codice catastale di Roma".
QString currentCodeNote(QStringView code, CodeKind kind, const QStringList& holders);

// Former comuni with no comune of today: every fact known of them, which the
// window shows in place of the not-found message.
QString unknownSuccessorMessage(const std::vector<FormerPlace>& places);

// The note on a line of its own above a summary or a detail line.
QString withNote(const QString& note, const QString& text);

} // namespace lookup
