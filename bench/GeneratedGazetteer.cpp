#include "bench/GeneratedGazetteer.h"

#include "gazetteer/mkgazetteer/GazetteerWriter.h"
#include "gazetteer/mkgazetteer/SourceData.h"

#include <QStringList>

#include <set>

namespace bench {

void writeGeneratedGazetteer(const QString& sourceDirectory, const QString& path)
{
    mkgazetteer::SourceData data = mkgazetteer::readSourceData(sourceDirectory);
    std::set<std::int64_t> taken;
    for (const auto& comune : data.comuni)
        taken.insert(comune.id);
    for (const auto& stato : data.stati)
        taken.insert(stato.id);

    const QStringList qualifiers{QStringLiteral("Scalo"),     QStringLiteral("Marina"),   QStringLiteral("Superiore"),
                                 QStringLiteral("Inferiore"), QStringLiteral("di Sopra"), QStringLiteral("di Sotto"),
                                 QStringLiteral("Terme"),     QStringLiteral("Stazione"), QStringLiteral("Vecchio"),
                                 QStringLiteral("Nuovo"),     QStringLiteral("Alto"),     QStringLiteral("Basso")};
    const std::vector<mkgazetteer::Comune> real = data.comuni;
    std::size_t made = 0;
    for (std::int64_t id = 1; id <= kLargestGazetteer; ++id) {
        if (taken.count(id))
            continue;
        // A stride prime to the count visits the real comuni in a scattered order.
        mkgazetteer::Comune comune = real[(made * 7919) % real.size()];
        comune.id = id;
        comune.nome += QLatin1Char(' ') + qualifiers[static_cast<qsizetype>(made % qualifiers.size())];
        comune.capoluogo = 0;
        comune.capTutti = QStringList{comune.cap};
        data.comuni.push_back(std::move(comune));
        ++made;
    }
    mkgazetteer::writeGazetteerFile(data, path);
}

} // namespace bench
