// The change report a maintainer reviews before an import's changes go in:
// a summary, then each kind of change with the comuni it touches. Lines start
// with the comune's identifier, so a report can be searched by it.
#pragma once

#include "gazetteer/mkgazetteer/ImportPlan.h"

#include <QString>

namespace mkgazetteer {

struct ChangeCounts {
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t renamed = 0;
    std::size_t renumbered = 0;
    std::size_t moved = 0; // to another province or region
    std::size_t capitalFlag = 0;
    std::size_t cadastralCode = 0;
    std::size_t namesKept = 0;
    std::size_t regions = 0;
    std::size_t toReview = 0; // new comuni whose CAP, prefix or ASL needs a look
};

ChangeCounts countChanges(const ImportPlan& plan);

QString changeReport(const ImportPlan& plan);

} // namespace mkgazetteer
