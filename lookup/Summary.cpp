#include "lookup/Summary.h"

namespace lookup {

QString countSentence(std::int32_t results, std::int32_t comuni, std::int32_t stati)
{
    const QString n = QString::number(results);
    const QString c = QString::number(comuni);
    const QString s = QString::number(stati);
    if (results == comuni)
        return n + QStringLiteral(" COMUNI TROVATI con i parametri inseriti.");
    if (comuni > 0 && stati > 0) {
        const QString comuniWord = comuni == 1 ? QStringLiteral(" COMUNE e ") : QStringLiteral(" COMUNI e ");
        const QString statiWords = stati == 1 ? QStringLiteral(" STATO trovati con i parametri inseriti.")
                                              : QStringLiteral(" STATI trovati con i parametri inseriti.");
        return c + comuniWord + s + statiWords;
    }
    if (comuni == 0)
        return s + QStringLiteral(" STATI trovati con i parametri inseriti.");
    // Counts that do not add up name no sentence; a fill of the list never gives them.
    return {};
}

QString summaryText(std::int32_t results, std::int32_t comuni, std::int32_t stati)
{
    return countSentence(results, comuni, stati) + kSelectionSentence;
}

} // namespace lookup
