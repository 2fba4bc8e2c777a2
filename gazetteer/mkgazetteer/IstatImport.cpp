#include "gazetteer/mkgazetteer/IstatImport.h"

#include "gazetteer/mkgazetteer/AtomicFiles.h"
#include "gazetteer/mkgazetteer/ChangeReport.h"
#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/FormerComuniReport.h"
#include "gazetteer/mkgazetteer/FormerComuniUpdate.h"
#include "gazetteer/mkgazetteer/GazetteerFiles.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/ImportPlan.h"
#include "gazetteer/mkgazetteer/IstatList.h"

#include <QDir>
#include <QFile>

namespace mkgazetteer {

namespace {

QByteArray currentBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only what changes is rewritten, so the build regenerates only when needed.
void addIfChanged(std::vector<FileContent>& files, const QString& path, QByteArray bytes)
{
    if (currentBytes(path) != bytes)
        files.push_back({path, std::move(bytes)});
}

} // namespace

QString runIstatImport(const IstatImportOptions& options)
{
    const IstatList list = readIstatList(options.istatFile);
    const EditableGazetteer gazetteer = readEditableGazetteer(options.gazetteerDirectory);
    const ImportPlan plan = planImport(list, gazetteer, options.replacements);
    QString report = changeReport(plan);

    const QDir dir(options.gazetteerDirectory);
    std::vector<FileContent> files;
    addIfChanged(files, dir.filePath(kComuniFileName), formatComuni(plan.comuni));
    addIfChanged(files, dir.filePath(kRegioniFileName), formatRegioni(plan.regioni));
    const QString soppressiPath = dir.filePath(kSoppressiFileName);
    if (!plan.soppressi.empty() || QFile::exists(soppressiPath))
        addIfChanged(files, soppressiPath, formatComuni(plan.soppressi));
    // The former comuni follow the comuni about to be written, so that no
    // successor names a comune that is gone and each one gone is a former one.
    if (keepsFormerComuni(options.gazetteerDirectory)) {
        const FormerComuniUpdate former = planFormerComuni(options.gazetteerDirectory, plan.comuni, plan.soppressi);
        report += formerComuniReport(former, plan.comuni);
        if (former.changed)
            files.push_back({former.path, former.bytes});
    }

    if (options.dryRun) {
        report += QStringLiteral("\nDry run: nothing written (%1 files would change).\n").arg(files.size());
        return report;
    }
    writeFilesAtomically(files);
    QStringList names;
    for (const FileContent& file : files)
        names.append(QFileInfo(file.path).fileName());
    report += files.empty() ? QStringLiteral("\nNothing to write: the gazetteer is up to date.\n")
                            : QStringLiteral("\nWritten: %1.\n").arg(names.join(QStringLiteral(", ")));
    return report;
}

} // namespace mkgazetteer
