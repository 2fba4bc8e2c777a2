#include "tools/mkgazetteer/IstatImport.h"

#include "tools/mkgazetteer/AtomicFiles.h"
#include "tools/mkgazetteer/ChangeReport.h"
#include "tools/mkgazetteer/EditableGazetteer.h"
#include "tools/mkgazetteer/GazetteerFiles.h"
#include "tools/mkgazetteer/GeneratorError.h"
#include "tools/mkgazetteer/ImportPlan.h"
#include "tools/mkgazetteer/IstatList.h"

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

QString importUsage()
{
    return QStringLiteral("usage: mkgazetteer %1 [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR")
        .arg(kImportCommand);
}

IstatImportOptions parseImportArguments(const QStringList& arguments)
{
    IstatImportOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (argument == QLatin1String("--replaces")) {
            if (++i == arguments.size())
                throw GeneratorError(argument, 0, QStringLiteral("needs NEW=OLD,OLD after it"));
            options.replacements.push_back(parseNamedReplacement(arguments[i]));
        } else if (argument.startsWith(QLatin1String("--replaces="))) {
            options.replacements.push_back(parseNamedReplacement(argument.mid(11)));
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw GeneratorError(argument, 0, QStringLiteral("unknown option; %1").arg(importUsage()));
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2)
        throw GeneratorError(kImportCommand, 0, importUsage());
    options.istatFile = positional[0];
    options.gazetteerDirectory = positional[1];
    return options;
}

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
