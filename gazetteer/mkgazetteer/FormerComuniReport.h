// The report on the former comuni a maintainer reviews: how many names and
// codes are stored and settled, how each place that is gone was settled or why
// not, and the rows that change against the previous file. Places settled
// without ISTAT's word, or not at all, after the archive's end are listed.
#pragma once

#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/FormerComuniUpdate.h"

#include <QString>

#include <vector>

namespace mkgazetteer {

QString formerComuniReport(const FormerComuniUpdate& update, const std::vector<ComuneRow>& comuni);

} // namespace mkgazetteer
