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
        QStringLiteral("Builds the gazetteer file from comuni.csv, regioni.csv, stati.csv and aziende_sanitarie.csv\n"
                       "(and comuni_cessati.csv if there); with %1, brings those CSVs up to date with\n"
                       "ISTAT's list of comuni, and the former comuni with them; with %2, derives the former\n"
                       "comuni alone.\n\n%3")
            .arg(kImportCommand, kFormerComuniCommand, usage()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("%1, %2: report the changes, write nothing.").arg(kImportCommand, kFormerComuniCommand));
    const QCommandLineOption replaces(
        QStringLiteral("replaces"),
        QStringLiteral("%1: the new comune NEW takes the place of the comuni OLD (names or codes); may be repeated.")
            .arg(kImportCommand),
        QStringLiteral("NEW=OLD,OLD"));
    parser.addOption(dryRun);
    parser.addOption(replaces);
    parser.addPositionalArgument(
        QStringLiteral("arguments"),
        QStringLiteral("The CSVs' directory and the output file, or %1 or %2 and their files.")
            .arg(kImportCommand, kFormerComuniCommand),
        QStringLiteral("[%1|%2] <file or directory> [<file or directory>]").arg(kImportCommand, kFormerComuniCommand));

    if (!parser.parse(arguments))
        refuse(parser.errorText());
    CommandLine line;
    if (parser.isSet(help)) {
        line.helpText = parser.helpText();
        return line;
    }

    QStringList positional = parser.positionalArguments();
    const bool import = !positional.isEmpty() && positional.front() == kImportCommand;
    const bool former = !positional.isEmpty() && positional.front() == kFormerComuniCommand;
    if (import || former)
        positional.removeFirst();
    if (!import && parser.isSet(replaces))
        refuse(QStringLiteral("--replaces goes with %1").arg(kImportCommand));
    if (!import && !former && parser.isSet(dryRun))
        refuse(QStringLiteral("--dry-run goes with %1 or %2").arg(kImportCommand, kFormerComuniCommand));
    if (former) {
        if (positional.size() != 1)
            refuse(QStringLiteral("one argument needed after %1, %2 given")
                       .arg(kFormerComuniCommand)
                       .arg(positional.size()));
        line.command = CommandLine::Command::FormerComuni;
        line.import.gazetteerDirectory = positional[0];
        line.import.dryRun = parser.isSet(dryRun);
        return line;
    }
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
                          "usage: mkgazetteer %1 [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR\n"
                          "usage: mkgazetteer %2 [--dry-run] GAZETTEER_DIR")
        .arg(kImportCommand, kFormerComuniCommand);
}

} // namespace mkgazetteer
