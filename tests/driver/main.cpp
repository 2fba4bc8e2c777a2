// action_driver [--seed N] [--actions N] [--seconds N] [--replay]
//               (30 seconds by default; with --actions, until they are done)
//               [--latency-ms N] [--hash-every N] [--progress N]
// Drives the real program, started as its main() starts it, on the gazetteer
// beside this executable. Exit status 0 when no fault was found; at the first
// fault it prints what failed, the window, the actions that led there and the
// command that replays them, and exits with status 1.
#include "tests/driver/ActionDriver.h"
#include "tests/driver/EventTiming.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

[[noreturn]] void usage(const char* problem)
{
    std::fprintf(stderr,
                 "action_driver: %s\n"
                 "usage: action_driver [--seed N] [--actions N] [--seconds N] [--replay] [--latency-ms N] "
                 "[--hash-every N] [--progress N]\n",
                 problem);
    std::exit(2);
}

std::optional<driver::Options> parse(int argc, char* argv[])
{
    driver::Options options;
    bool secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--replay") {
            options.replay = true;
            continue;
        }
        if (i + 1 >= argc)
            usage("an option without its value");
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[++i], &end, 10);
        if (!end || *end != '\0')
            usage("a value that is not a whole number");
        if (option == "--seed")
            options.seed = value;
        else if (option == "--actions")
            options.actions = static_cast<std::int64_t>(value);
        else if (option == "--seconds") {
            options.seconds = static_cast<int>(value);
            secondsGiven = true;
        } else if (option == "--latency-ms")
            options.latencyMs = static_cast<int>(value);
        else if (option == "--hash-every")
            options.hashEvery = static_cast<int>(value);
        else if (option == "--progress")
            options.progressEvery = static_cast<int>(value);
        else
            usage("an unknown option");
    }
    // A replay of so many actions runs to its end, however long it takes.
    if (options.actions >= 0 && !secondsGiven)
        options.seconds = std::numeric_limits<int>::max() / 1000;
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::optional<driver::Options> options = parse(argc, argv);
    // The toolkit gets the program's name alone, as the program gives it.
    char* toolkitArguments[] = {argv[0], nullptr};
    int toolkitArgumentCount = 1;
    driver::TimedApplication application(toolkitArgumentCount, toolkitArguments);

    QString error;
    const QString gazetteer = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("comuni1.MDB"));
    driver::Vocabulary vocabulary = driver::readVocabulary(gazetteer, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "action_driver: %s\n", qPrintable(error));
        return 2;
    }
    driver::ActionDriver actionDriver(*options, std::move(vocabulary));
    return actionDriver.run();
}
