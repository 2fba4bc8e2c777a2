#include "gazetteer/mkgazetteer/CommandLine.h"

#include <QCommandLineParser>

namespace mkgazetteer {

namespace {

[[noreturn]] void refuse(const QString& problem)
{
    throw UsageError(problem.toStdString());
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds the gazetteer file from comuni.csv, regioni.csv, stati.csv and aziende_sanitarie.csv;\n"
                       "with %1, brings those CSVs up to date with ISTAT's list of comuni.\n\n%2")
            .arg(kImportCommand, usage()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("%1: report the changes, write nothing.").arg(kImportCommand));
    const QCommandLineOption replaces(
        QStringLiteral("replaces"),
        QStringLiteral("%1: the new comune NEW takes the place of the comuni OLD (names or codes); may be repeated.")
            .arg(kImportCommand),
        QStringLiteral("NEW=OLD,OLD"));
    parser.addOption(dryRun);
    parser.addOption(replaces);
    parser.addPositionalArgument(
        QStringLiteral("arguments"),
        QStringLiteral("The CSVs' directory and the output file, or %1 and its files.").arg(kImportCommand),
        QStringLiteral("[%1] <file or directory> <file or directory>").arg(kImportCommand));

    if (!parser.parse(arguments))
        refuse(parser.errorText());
    CommandLine line;
    if (parser.isSet(help)) {
        line.helpText = parser.helpText();
        return line;
    }

    QStringList positional = parser.positionalArguments();
    const bool import = !positional.isEmpty() && positional.front() == kImportCommand;
    if (import)
        positional.removeFirst();
    else if (parser.isSet(dryRun) || parser.isSet(replaces))
        refuse(QStringLiteral("--dry-run and --replaces go with %1").arg(kImportCommand));
    if (positional.size() != 2)
        refuse(QStringLiteral("two arguments needed, %1 given").arg(positional.size()));

    if (!import) {
        line.command = CommandLine::Command::Generate;
        line.sourceDirectory = positional[0];
        line.outputFile = positional[1];
        return line;
    }
    line.command = CommandLine::Command::ImportIstat;
    line.import.istatFile = positional[0];
    line.import.gazetteerDirectory = positional[1];
    line.import.dryRun = parser.isSet(dryRun);
    for (const QString& value : parser.values(replaces))
        line.import.replacements.push_back(parseNamedReplacement(value));
    return line;
}

QString usage()
{
    return QStringLiteral("usage: mkgazetteer <directory of the CSVs> <output file>\n"
                          "usage: mkgazetteer %1 [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR")
        .arg(kImportCommand);
}

} // namespace mkgazetteer
