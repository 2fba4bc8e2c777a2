// action_driver [--seed N] [--actions N] [--seconds N] [--replay]
//               (30 seconds by default; with --actions, until they are done)
//               [--latency-ms N] [--hash-every N] [--progress N]
// Drives the real program, started as its main() starts it, on the gazetteer
// beside this executable. Exit status 0 when no fault was found; at the first
// fault it prints what failed, the window, the actions that led there and the
// command that replays them, and exits with status 1.
#include "tests/driver/ActionDriver.h"
#include "tests/driver/EventTiming.h"
#include "tests/support/CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <limits>

namespace {

driver::Options parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Drives the program through random actions and checks the "
                                                    "window after each; 30 seconds by default, with --actions "
                                                    "until they are done."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the actions (1)."),
                                  QStringLiteral("N"));
    const QCommandLineOption actions(QStringLiteral("actions"), QStringLiteral("Stop after N actions."),
                                     QStringLiteral("N"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Stop after N seconds."),
                                     QStringLiteral("N"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Print every action as it is done and the window after it."));
    const QCommandLineOption latency(QStringLiteral("latency-ms"),
                                     QStringLiteral("Longest wait for a posted event (100)."), QStringLiteral("N"));
    const QCommandLineOption hashEvery(QStringLiteral("hash-every"),
                                       QStringLiteral("Compare the gazetteer's bytes every N actions (1000)."),
                                       QStringLiteral("N"));
    const QCommandLineOption progress(QStringLiteral("progress"),
                                      QStringLiteral("Report progress every N actions (never)."), QStringLiteral("N"));
    parser.addOptions({seed, actions, seconds, replay, latency, hashEvery, progress});
    testsupport::parseCommandLine(parser, arguments);

    driver::Options options;
    options.replay = parser.isSet(replay);
    if (parser.isSet(seed))
        options.seed = testsupport::unsignedValue(parser, seed);
    if (parser.isSet(actions))
        options.actions = static_cast<std::int64_t>(testsupport::unsignedValue(parser, actions));
    if (parser.isSet(seconds))
        options.seconds = testsupport::intValue(parser, seconds);
    else if (options.actions >= 0) // a replay of so many actions runs to its end, however long it takes
        options.seconds = std::numeric_limits<int>::max() / 1000;
    if (parser.isSet(latency))
        options.latencyMs = testsupport::intValue(parser, latency);
    if (parser.isSet(hashEvery))
        options.hashEvery = testsupport::intValue(parser, hashEvery);
    if (parser.isSet(progress))
        options.progressEvery = testsupport::intValue(parser, progress);
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The toolkit gets the program's name alone, as the program gives it.
    char* toolkitArguments[] = {argv[0], nullptr};
    int toolkitArgumentCount = 1;
    driver::TimedApplication application(toolkitArgumentCount, toolkitArguments);
    const driver::Options options = parse(arguments);

    QString error;
    const QString gazetteer = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("comuni1.MDB"));
    driver::Vocabulary vocabulary = driver::readVocabulary(gazetteer, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "action_driver: %s\n", qPrintable(error));
        return 2;
    }
    driver::ActionDriver actionDriver(options, std::move(vocabulary));
    return actionDriver.run();
}
