// The options of the benchmarks and the random-action driver, read with
// QCommandLineParser so that a mistyped option stops a run instead of running
// it with the defaults.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace testsupport {

// Reads `arguments` (the program's name first) into `parser`, after adding
// --help. --help prints the options and ends the process with status 0; an
// unknown option, a missing value or a stray argument ends it with status 2.
void parseCommandLine(QCommandLineParser& parser, const QStringList& arguments);

// Ends the process with status 2, after the problem and the options.
[[noreturn]] void refuse(const QCommandLineParser& parser, const QString& problem);

// The option's value (or its default) as a number; anything else ends the
// process with status 2.
int intValue(const QCommandLineParser& parser, const QCommandLineOption& option);
quint64 unsignedValue(const QCommandLineParser& parser, const QCommandLineOption& option);
double doubleValue(const QCommandLineParser& parser, const QCommandLineOption& option);

} // namespace testsupport
