#include "tests/faults/ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace faults {

QString gazetteerAccess(const QString& gazetteer)
{
    const QString target = QFileInfo(gazetteer).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (target.isEmpty() || QFileInfo(fds.filePath(fd)).symLinkTarget() != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("flags:"))
                return (line.mid(6).trimmed().toInt(nullptr, 8) & O_ACCMODE) == O_RDONLY ? QStringLiteral("read-only")
                                                                                         : QStringLiteral("read-write");
        }
    }
    return QStringLiteral("not open");
}

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

QString userId()
{
    return QString::number(::geteuid());
}

// The super-user writes through any permission: the program runs as nobody
// instead, where setpriv is there to switch.
bool runAsUserWithoutRights(QString& program, QStringList& arguments, QString* userIdThen)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() != 0 || setpriv.isEmpty()) {
        if (::geteuid() == 0)
            qWarning("setpriv is missing: the read-only case runs as the super-user");
        return false;
    }
    arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), program}
                + arguments;
    program = setpriv;
    *userIdThen = QStringLiteral("65534");
    return true;
}

} // namespace faults
