// mkgazetteer <directory of the CSVs> <output file>
// Builds the gazetteer from comuni.csv, regioni.csv, stati.csv and
// aziende_sanitarie.csv. Source data that break what the program relies on stop
// the build with the file, line and problem.
//
// mkgazetteer import-istat [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR
// Refreshes the CSVs from ISTAT's list of comuni (see IstatImport.h).
#include "tools/mkgazetteer/GazetteerWriter.h"
#include "tools/mkgazetteer/GeneratorError.h"
#include "tools/mkgazetteer/IstatImport.h"
#include "tools/mkgazetteer/SourceData.h"

#include <QFile>

#include <cstdio>
#include <exception>
#include <numeric>

namespace {

void report(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "mkgazetteer: %s\n", text.toLocal8Bit().constData());
}

int importIstat(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    try {
        const mkgazetteer::IstatImportOptions options = mkgazetteer::parseImportArguments(arguments);
        const QByteArray text = mkgazetteer::runIstatImport(options).toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return 0;
    } catch (const mkgazetteer::GeneratorError& error) {
        report(stderr, error.message());
    } catch (const std::exception& error) {
        report(stderr, QString::fromLocal8Bit(error.what()));
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 2 && QString::fromLocal8Bit(argv[1]) == mkgazetteer::kImportCommand)
        return importIstat(argc, argv);
    if (argc != 3) {
        report(stderr, QStringLiteral("usage: mkgazetteer <directory of the CSVs> <output file>"));
        report(stderr, mkgazetteer::importUsage());
        return 2;
    }
    const QString directory = QFile::decodeName(argv[1]);
    const QString output = QFile::decodeName(argv[2]);
    try {
        const mkgazetteer::SourceData data = mkgazetteer::readSourceData(directory);
        mkgazetteer::writeGazetteerFile(data, output);
        const auto caps
            = std::accumulate(data.comuni.begin(), data.comuni.end(), qsizetype{0},
                              [](qsizetype sum, const mkgazetteer::Comune& c) { return sum + c.capTutti.size(); });
        report(stdout, QStringLiteral("%1: %2 comuni, %3 states, %4 regions, %5 CAPs")
                           .arg(output)
                           .arg(data.comuni.size())
                           .arg(data.stati.size())
                           .arg(data.regioni.size())
                           .arg(caps));
        return 0;
    } catch (const mkgazetteer::GeneratorError& error) {
        report(stderr, error.message());
    } catch (const std::exception& error) {
        report(stderr, QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
