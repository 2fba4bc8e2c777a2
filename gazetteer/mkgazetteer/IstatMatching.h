// Which comune of ISTAT's list is which comune of the gazetteer. The cadastral
// code comes first: it survives a renumbering (all of Sardinia's in 2026) and a
// move to another province. The ISTAT code comes second, for a comune whose
// cadastral code was corrected.
#pragma once

#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/IstatList.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace mkgazetteer {

struct ComuniMatching {
    // For each comune of ISTAT's list, in its order: the index of the
    // gazetteer's comune it is, if any.
    std::vector<std::optional<std::size_t>> ours;
    // Matched by ISTAT code alone, for each comune of ISTAT's list.
    std::vector<bool> byIstatCode;
    // Indexes of the gazetteer's comuni that ISTAT's list no longer holds.
    std::vector<std::size_t> removed;
};

ComuniMatching matchComuni(const std::vector<ComuneRow>& ours, const std::vector<IstatComune>& theirs);

} // namespace mkgazetteer
