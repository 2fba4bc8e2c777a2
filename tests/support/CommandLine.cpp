#include "tests/support/CommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

template <typename Number, typename Convert>
Number valueOf(const QCommandLineParser& parser, const QCommandLineOption& option, Convert convert)
{
    bool ok = false;
    const Number value = convert(parser.value(option), &ok);
    if (!ok)
        refuse(parser, QStringLiteral("--%1: \"%2\" is not a number of the kind it takes")
                           .arg(option.names().front(), parser.value(option)));
    return value;
}

} // namespace

void parseCommandLine(QCommandLineParser& parser, const QStringList& arguments)
{
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments))
        refuse(parser, parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::exit(0);
    }
    if (!parser.positionalArguments().isEmpty())
        refuse(parser, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front()));
}

void refuse(const QCommandLineParser& parser, const QString& problem)
{
    std::fprintf(stderr, "%s: %s\n%s", qPrintable(QCoreApplication::applicationName()), qPrintable(problem),
                 qPrintable(parser.helpText()));
    std::exit(2);
}

int intValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return valueOf<int>(parser, option, [](const QString& text, bool* ok) { return text.toInt(ok); });
}

quint64 unsignedValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return valueOf<quint64>(parser, option, [](const QString& text, bool* ok) { return text.toULongLong(ok); });
}

double doubleValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return valueOf<double>(parser, option, [](const QString& text, bool* ok) { return text.toDouble(ok); });
}

} // namespace testsupport
