// The one-sentence summary of a result set of several rows: how many comuni
// and how many foreign states, then the invitation to pick one.
#pragma once

#include <QString>

#include <cstdint>

namespace lookup {

inline constexpr QLatin1StringView kSelectionSentence{
    "  ...Seleziona qui sopra quello che vuoi visualizzare e premi il pulsante 'DETTAGLI'. "};

// The count sentence for `results` rows, `comuni` of them comuni and `stati`
// foreign states.
QString countSentence(std::int32_t results, std::int32_t comuni, std::int32_t stati);

// The count sentence followed by the selection sentence.
QString summaryText(std::int32_t results, std::int32_t comuni, std::int32_t stati);

} // namespace lookup
