// The former comuni: every name and code a comune has had since 1861 that is
// no longer today's, with the day it stopped holding and the comune or comuni
// of today that took it over. Derived from ANPR's archive, ISTAT's list of
// abolished comuni and the gazetteer's own list of today's comuni.
//
// A place is a cadastral code: ANPR keeps one per comune for its whole life.
// - A place that is today's comune gives its former names and ISTAT codes
//   (a rename, a move to another province, Sardinia's new codes), renamed = true.
// - A place that is gone was merged into, absorbed by or split among others:
//   ISTAT's list names them by their codes on the day, which the archive turns
//   into places and, through any later abolition, into today's comuni.
// - The archive ends in 2023 and ISTAT's list in January 2024. A place the
//   archive calls active but today's list lacks has gone since: ISTAT's list
//   may say where; otherwise a comune new to today's list in the same province
//   that shares a word of its name ("Castegnero" -> "Castegnero Nanto").
// What none of these settles keeps its facts and no successor.
#pragma once

#include "gazetteer/mkgazetteer/AnprArchive.h"
#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/SoppressiList.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace mkgazetteer {

// One row of comuni_cessati.csv.
struct CessatoRow {
    QString nome;
    QString sigla;
    QString istat;
    QString codiceCatastale; // empty where the archive has none
    // With successors, the first day its land was part of them, after any
    // later abolition on the way; of a place renamed or recoded, or gone
    // nowhere known, the first day without this name or code. Invalid: unknown.
    QDate dal;
    std::vector<std::int64_t> successori; // ids of comuni.csv, ascending; empty: unknown
    bool rinominato = false; // the same place (cadastral code) under a later name or code

    friend bool operator==(const CessatoRow&, const CessatoRow&) = default;
};

// How the successors of a place that is gone were found, or why not.
enum class Settlement {
    IstatList, // ISTAT's list names them
    NextDay, // the archive: the comuni formed in its province the day after
    CurrentList, // today's list: a comune new to it in its province, sharing a word of the name
    CededAbroad, // ISTAT's list: to a foreign state
    NotFound, // neither ISTAT's list nor the archive names a successor
    SuccessorUnknown, // ISTAT names a code that no place held on the day
    AfterArchive, // gone after the archive's end, in no list we have
};

bool isResolved(Settlement settlement);

struct GonePlace {
    QString nome;
    QString sigla;
    QString istat;
    QString codiceCatastale;
    QDate dal; // invalid: after the archive, day unknown
    Settlement settlement = Settlement::NotFound;
    std::vector<std::int64_t> successori;
};

struct FormerComuni {
    std::vector<CessatoRow> rows; // in the file's order
    std::vector<GonePlace> gone; // every place that is no comune of today, in name order
};

// `comuni`: today's comuni (comuni.csv); `abolished`: those an import found
// gone (comuni_soppressi.csv), some perhaps unknown to the archive.
FormerComuni deriveFormerComuni(const AnprArchive& archive, const SoppressiList& soppressi,
                                const std::vector<ComuneRow>& comuni, const std::vector<ComuneRow>& abolished);

} // namespace mkgazetteer
