#include "gazetteer/mkgazetteer/FormerComuniUpdate.h"

#include "gazetteer/mkgazetteer/AnprArchive.h"
#include "gazetteer/mkgazetteer/AtomicFiles.h"
#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/FormerComuniReport.h"
#include "gazetteer/mkgazetteer/GazetteerFiles.h"
#include "gazetteer/mkgazetteer/SoppressiList.h"

#include <QDir>
#include <QFile>

#include <set>

namespace mkgazetteer {

namespace {

QString successorList(const std::vector<std::int64_t>& ids)
{
    QStringList texts;
    for (const std::int64_t id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(' '));
}

// The records of a file, without its header.
std::set<QByteArray> recordLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    std::set<QByteArray> records;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            records.insert(lines[i]);
    }
    return records;
}

std::size_t countMissing(const std::set<QByteArray>& from, const std::set<QByteArray>& in)
{
    std::size_t missing = 0;
    for (const QByteArray& line : from)
        missing += !in.contains(line);
    return missing;
}

} // namespace

bool keepsFormerComuni(const QString& directory)
{
    const QDir dir(directory);
    return QFile::exists(dir.filePath(kAnprArchivePath)) || QFile::exists(dir.filePath(kCessatiFileName));
}

QByteArray formatCessati(const std::vector<CessatoRow>& rows)
{
    QByteArray out;
    CsvTable::appendRecord(out, kCessatiColumns);
    for (const CessatoRow& r : rows) {
        CsvTable::appendRecord(out,
                               {r.nome, r.sigla, r.istat, r.codiceCatastale, r.dal.toString(Qt::ISODate),
                                successorList(r.successori), r.rinominato ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return out;
}

FormerComuniUpdate planFormerComuni(const QString& directory, const std::vector<ComuneRow>& comuni,
                                    const std::vector<ComuneRow>& abolished)
{
    const QDir dir(directory);
    const AnprArchive archive = readAnprArchive(dir.filePath(kAnprArchivePath));
    const SoppressiList soppressi = readSoppressiList(dir.filePath(kSoppressiListPath));

    FormerComuniUpdate update;
    update.derived = deriveFormerComuni(archive, soppressi, comuni, abolished);
    update.bytes = formatCessati(update.derived.rows);
    update.path = dir.filePath(kCessatiFileName);
    QFile previous(update.path);
    const QByteArray before = previous.open(QIODevice::ReadOnly) ? previous.readAll() : QByteArray();
    update.changed = before != update.bytes;
    const std::set<QByteArray> oldRecords = recordLines(before);
    const std::set<QByteArray> newRecords = recordLines(update.bytes);
    update.rowsAdded = countMissing(newRecords, oldRecords);
    update.rowsRemoved = countMissing(oldRecords, newRecords);
    return update;
}

QString runFormerComuni(const QString& directory, bool dryRun)
{
    const EditableGazetteer gazetteer = readEditableGazetteer(directory);
    const FormerComuniUpdate update = planFormerComuni(directory, gazetteer.comuni, gazetteer.soppressi);
    QString report = formerComuniReport(update, gazetteer.comuni);
    if (dryRun) {
        report += QStringLiteral("\nDry run: nothing written (%1 files would change).\n").arg(update.changed ? 1 : 0);
        return report;
    }
    if (!update.changed)
        return report + QStringLiteral("\nNothing to write: %1 is up to date.\n").arg(kCessatiFileName);
    writeFilesAtomically({{update.path, update.bytes}});
    return report + QStringLiteral("\nWritten: %1.\n").arg(kCessatiFileName);
}

} // namespace mkgazetteer
