// A new comune (a merger, a split) has a name and codes from ISTAT but no CAP,
// prefix or ASL code: ISTAT holds none. They are proposed from the comuni it
// replaces, which the maintainer names (`--replaces NEW=OLD,OLD`) or which the
// data show: a comune of the same region that disappears or changes name in
// the same list and shares a word of the new name ("Castegnero Nanto" gives
// way to "Castegnero" and "Nanto"). Every proposal is for review.
#pragma once

#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/IstatList.h"
#include "gazetteer/mkgazetteer/IstatMatching.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <vector>

namespace mkgazetteer {

// As given on the command line: each comune by cadastral code, ISTAT code or name.
struct NamedReplacement {
    QString added;
    QStringList replaced;
};

// "NEW=OLD,OLD"; throws GeneratorError on a malformed text.
NamedReplacement parseNamedReplacement(const QString& text);

struct ReplacedComuni {
    std::vector<std::size_t> ours; // indexes of the gazetteer's comuni, most likely source first
    bool namedByMaintainer = false;
};

// For each new comune (index in ISTAT's list) that replaces some. A named
// comune that is not found, is ambiguous, or names a comune that is not new
// throws GeneratorError.
std::map<std::size_t, ReplacedComuni> findReplacedComuni(const std::vector<ComuneRow>& ours,
                                                         const std::vector<IstatComune>& theirs,
                                                         const ComuniMatching& matching,
                                                         const std::vector<NamedReplacement>& named);

struct ProposedValues {
    QString cap;
    QString capTutti;
    QString prefisso;
    QString codiceAsl;
    QStringList doubts; // where the replaced comuni disagree
};

// The first comune's CAP, prefix and ASL code, and every CAP of them all.
ProposedValues proposeValues(const std::vector<const ComuneRow*>& sources);

} // namespace mkgazetteer
