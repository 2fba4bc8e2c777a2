// mkgazetteer <directory of the CSVs> <output file>
// Builds the gazetteer from comuni.csv, regioni.csv, stati.csv,
// aziende_sanitarie.csv and, if there, comuni_cessati.csv. Source data that break what the program relies on stop
// the build with the file, line and problem.
//
// mkgazetteer import-istat [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR
// Refreshes the CSVs from ISTAT's list of comuni (see IstatImport.h).
//
// mkgazetteer former-comuni [--dry-run] GAZETTEER_DIR
// Derives comuni_cessati.csv from the sources kept there (see FormerComuniUpdate.h).
//
// Exit status 0 on success, 1 when the data stop it, 2 for words it does not take.
#include "gazetteer/mkgazetteer/CommandLine.h"
#include "gazetteer/mkgazetteer/FormerComuniUpdate.h"
#include "gazetteer/mkgazetteer/GazetteerWriter.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/IstatImport.h"
#include "gazetteer/mkgazetteer/SourceData.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <numeric>

namespace {

void report(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "mkgazetteer: %s\n", text.toLocal8Bit().constData());
}

void print(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void generate(const QString& directory, const QString& output)
{
    const mkgazetteer::SourceData data = mkgazetteer::readSourceData(directory);
    mkgazetteer::writeGazetteerFile(data, output);
    const auto caps
        = std::accumulate(data.comuni.begin(), data.comuni.end(), qsizetype{0},
                          [](qsizetype sum, const mkgazetteer::Comune& c) { return sum + c.capTutti.size(); });
    report(stdout, QStringLiteral("%1: %2 comuni, %3 states, %4 regions, %5 CAPs, %6")
                       .arg(output)
                       .arg(data.comuni.size())
                       .arg(data.stati.size())
                       .arg(data.regioni.size())
                       .arg(caps)
                       .arg(data.cessati ? QStringLiteral("%1 former names and codes").arg(data.cessati->size())
                                         : QStringLiteral("no former comuni")));
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    try {
        const mkgazetteer::CommandLine line = mkgazetteer::parseCommandLine(QCoreApplication::arguments());
        switch (line.command) {
        case mkgazetteer::CommandLine::Command::Help:
            print(line.helpText);
            break;
        case mkgazetteer::CommandLine::Command::Generate:
            generate(line.sourceDirectory, line.outputFile);
            break;
        case mkgazetteer::CommandLine::Command::ImportIstat:
            print(mkgazetteer::runIstatImport(line.import));
            break;
        case mkgazetteer::CommandLine::Command::FormerComuni:
            print(mkgazetteer::runFormerComuni(line.import.gazetteerDirectory, line.import.dryRun));
            break;
        }
        return 0;
    } catch (const mkgazetteer::UsageError& error) {
        report(stderr, QString::fromStdString(error.what()));
        std::fprintf(stderr, "%s\n", mkgazetteer::usage().toLocal8Bit().constData());
        return 2;
    } catch (const mkgazetteer::GeneratorError& error) {
        report(stderr, error.message());
    } catch (const std::exception& error) {
        report(stderr, QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
