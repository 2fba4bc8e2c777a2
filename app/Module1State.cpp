#include "app/Module1.h"

#include "data/DaoError.h"

#include <QDir>

#include <limits>

namespace Module1 {

QString databasePathFor(const QString& executableDir)
{
    // QDir joins without doubling the separator when the directory is the root.
    return QDir::toNativeSeparators(QDir(executableDir).filePath(QLatin1StringView(kDatabaseFileName)));
}

void increment(std::int32_t& counter)
{
    if (counter == std::numeric_limits<std::int32_t>::max())
        dao::raise(dao::errors::Overflow, QStringLiteral("Overflow"));
    ++counter;
}

} // namespace Module1
