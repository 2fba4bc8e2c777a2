#include "tests/support/FileState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace testsupport {

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString journalBeside(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (QFile::exists(path + QLatin1String(suffix)))
            return QLatin1String(suffix);
    }
    return {};
}

QStringList directoryListing(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace testsupport
