// mkgazetteer's command line, in its two forms:
//   mkgazetteer <directory of the CSVs> <output file>
//   mkgazetteer import-istat [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR
#pragma once

#include "gazetteer/mkgazetteer/IstatImport.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace mkgazetteer {

// Words the tool does not take: an unknown option, a missing argument.
class UsageError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    enum class Command { Generate, ImportIstat, Help };
    Command command = Command::Help;
    QString helpText; // Help
    QString sourceDirectory; // Generate
    QString outputFile; // Generate
    IstatImportOptions import; // ImportIstat
};

// `arguments` start with the program's name. Throws UsageError, or
// GeneratorError for a --replaces value that is not NEW=OLD,OLD.
CommandLine parseCommandLine(const QStringList& arguments);

// The usage of both forms, one a line.
QString usage();

} // namespace mkgazetteer
