// mkgazetteer's command line, in its three forms:
//   mkgazetteer <directory of the CSVs> <output file>
//   mkgazetteer import-istat [--dry-run] [--replaces NEW=OLD,OLD]... ISTAT_FILE GAZETTEER_DIR
//   mkgazetteer former-comuni [--dry-run] GAZETTEER_DIR
#pragma once

#include "gazetteer/mkgazetteer/FormerComuniUpdate.h"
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
    enum class Command { Generate, ImportIstat, FormerComuni, Help };
    Command command = Command::Help;
    QString helpText; // Help
    QString sourceDirectory; // Generate
    QString outputFile; // Generate
    IstatImportOptions import; // ImportIstat; its directory and dry run serve FormerComuni too
};

// `arguments` start with the program's name. Throws UsageError, or
// GeneratorError for a --replaces value that is not NEW=OLD,OLD.
CommandLine parseCommandLine(const QStringList& arguments);

// The usage of every form, one a line.
QString usage();

} // namespace mkgazetteer
