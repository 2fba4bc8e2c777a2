// What an import of ISTAT's list does to the gazetteer, worked out in full
// before anything is written: the change report reads it, and the files are
// written from it or not at all.
#pragma once

#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/IstatList.h"
#include "gazetteer/mkgazetteer/ReplacedComuni.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <vector>

namespace mkgazetteer {

// A comune in both: ISTAT's values over ours, ours kept where ISTAT holds none.
struct ChangedComune {
    ComuneRow before;
    ComuneRow after;
    bool matchedByIstatCode = false;
};

struct NewComune {
    ComuneRow row;
    std::vector<ComuneRow> replaced;
    bool namedByMaintainer = false;
    bool restored = false; // an abolished comune come back, under its old number
    QStringList review; // what the maintainer must check or supply
};

// ISTAT's name had letters its file's encoding could not hold.
struct KeptName {
    ComuneRow ours;
    QString theirs;
    bool onlyLettersLost = false; // the names agree wherever ISTAT's has no "?"
};

struct RegionChange {
    QString code;
    QString before; // empty: a region new to the gazetteer
    QString after;
};

// Mergers and splits as the report shows them: these comuni in place of those.
struct Replacement {
    QStringList added;
    QStringList removed;
};

struct ImportPlan {
    QString istatFile;
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t rowsRead = 0;
    std::size_t comuniBefore = 0;

    std::vector<NewComune> added;
    std::vector<ComuneRow> removed;
    std::vector<ChangedComune> changed; // only those with a difference
    std::vector<KeptName> keptNames;
    std::vector<RegionChange> regions;
    std::vector<Replacement> replacements;

    // The files as they are to be written.
    std::vector<ComuneRow> comuni; // in ISTAT-code order
    std::vector<ComuneRow> soppressi;
    std::map<QString, QString> regioni;
};

// Throws GeneratorError: a named replacement that names no new comune, or no
// number left for a new comune below the states' numbers.
ImportPlan planImport(const IstatList& list, const EditableGazetteer& gazetteer,
                      const std::vector<NamedReplacement>& named);

} // namespace mkgazetteer
