#include "gazetteer/mkgazetteer/IstatMatching.h"

#include <map>

namespace mkgazetteer {

ComuniMatching matchComuni(const std::vector<ComuneRow>& ours, const std::vector<IstatComune>& theirs)
{
    std::map<QString, std::size_t> byCadastral;
    std::map<QString, std::size_t> byIstat;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        byCadastral.emplace(ours[i].codiceCatastale, i);
        byIstat.emplace(ours[i].istat, i);
    }

    ComuniMatching matching;
    matching.ours.resize(theirs.size());
    matching.byIstatCode.resize(theirs.size(), false);
    std::vector<bool> taken(ours.size(), false);
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        const auto it = byCadastral.find(theirs[t].codiceCatastale);
        if (it != byCadastral.end() && !taken[it->second]) {
            matching.ours[t] = it->second;
            taken[it->second] = true;
        }
    }
    // Only a comune whose own cadastral code found no partner: an ISTAT code
    // reused for another place must not steal a comune matched above.
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        if (matching.ours[t])
            continue;
        const auto it = byIstat.find(theirs[t].istat);
        if (it != byIstat.end() && !taken[it->second]) {
            matching.ours[t] = it->second;
            matching.byIstatCode[t] = true;
            taken[it->second] = true;
        }
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (!taken[i])
            matching.removed.push_back(i);
    }
    return matching;
}

} // namespace mkgazetteer
