// Start-up, measured from outside: the launcher takes the time just before it
// spawns a probe, the probe reports the moment its first paint ended, on the
// same monotonic clock. The program's probe and two bare windows, one with
// the program's 30 controls and one without any, run in turn, many times, so
// that all three see the same machine load; the report gives the medians, the
// spread and the ratios as a Markdown section.
#include "bench/FirstPaint.h"
#include "bench/Statistics.h"
#include "tests/support/CommandLine.h"

#include <QCoreApplication>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The launcher's own environment, which childEnvironment copies into every child's.
extern char** environ;

namespace {

// A default-constructed Options also supplies every command-line default in parse, so these
// initialisers are the only place the defaults are set.
struct Options {
    int runs = 60;
    // Warm-up rounds launch all three probes like measured rounds, but their results are dropped.
    int warmup = 3;
    std::string platform; // empty: the children inherit QT_QPA_PLATFORM
    std::string title = "Start-up";
    std::string tag = "startup"; // names the figures for bench/run.sh
    double target = 1.05; // the most the program may take, as a ratio to the bare window's
};

// One launch's figures. loading + qt + building + painting adds up to startup, since each is the
// gap between consecutive readings from spawn to the end of the paint.
struct Run {
    double startup = 0; // spawn to the end of the first paint, ms
    double loading = 0; // spawn to main(): exec and the dynamic loader
    double qt = 0; // main() to the application object ready
    double building = 0; // to the window shown (Module1::Main returned)
    double painting = 0; // to the end of the first paint
    double rss = 0; // MB at the first paint
    // Like rss, these are the probe's figures divided by 1024.
    double hwm = 0;
    double anon = 0;
    double file = 0;
};

struct Series {
    std::vector<Run> runs;
    // Pulls one field out of each run, in launch order, so index i of two series belongs to the
    // same round.
    std::vector<double> of(double Run::*field) const
    {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(run.*field);
        return values;
    }
    // A series with no runs yields the all-zero Summary.
    bench::Summary summary(double Run::*field) const { return bench::summarise(of(field)); }
};

// Finds the probes beside the launcher rather than on PATH, using Linux's /proc/self/exe. If the
// link can't be read, it falls back to the current directory.
std::string directoryOfThisProgram()
{
    char buffer[4096];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return ".";
    std::string path(buffer, static_cast<std::size_t>(length));
    // The link holds an absolute path, so rfind finds a slash and the result is the directory
    // without its trailing slash.
    return path.substr(0, path.rfind('/'));
}

// Built once in main and shared by every launch. With --platform set, any inherited
// QT_QPA_PLATFORM is dropped and the given one appended, so the child sees exactly one. Without
// it, the environment passes through unchanged.
std::vector<std::string> childEnvironment(const Options& options)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        // 16 is the length of "QT_QPA_PLATFORM=", so only that exact variable matches, not one
        // whose name merely begins with it.
        if (!options.platform.empty() && std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) == 0)
            continue;
        environment.emplace_back(*entry);
    }
    if (!options.platform.empty())
        environment.push_back("QT_QPA_PLATFORM=" + options.platform);
    return environment;
}

// Launches one probe, collects its stdout and turns the report into a Run. It returns nullopt when
// the pipe or the spawn fails or the report is missing or malformed, and main then stops the
// benchmark.
std::optional<Run> runOnce(const std::string& executable, const std::vector<std::string>& environment)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and the child closes its inherited copy of
    // the read end.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    // argv and envp point into strings owned by the caller, which live until posix_spawn has
    // returned.
    std::vector<char*> argv{const_cast<char*>(executable.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t child = 0;
    // The clock is read just before the spawn, so startup includes exec and loading. The probe's
    // timestamps are subtracted from this one, so they must come from the same monotonic clock.
    const std::int64_t spawned = bench::monotonicNs();
    const int rc = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end at once; while it stays open, read would never see
    // end-of-file after the child exits.
    close(pipeEnds[1]);
    if (rc != 0) {
        close(pipeEnds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", executable.c_str(), std::strerror(rc));
        return std::nullopt;
    }

    std::string output;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char buffer[512];
    // Stops on end-of-file, a read error, a poll error, or 30 seconds without output.
    while (poll(&readable, 1, 30'000) > 0) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    kill(child, SIGTERM); // only takes effect when the probe hangs
    int status = 0;
    // Reaps the child so that no zombie is left behind between launches.
    waitpid(child, &status, 0);

    long long mainAt = 0, applicationAt = 0, shownAt = 0, paintedAt = 0;
    long rss = 0, hwm = 0, anon = 0, file = 0;
    // Output before the report is skipped. Only the first "first-paint " is parsed, and all eight
    // fields must convert.
    const std::size_t line = output.find("first-paint ");
    if (line == std::string::npos
        || std::sscanf(output.c_str() + line,
                       "first-paint main=%lld application=%lld shown=%lld painted=%lld rss=%ld hwm=%ld anon=%ld "
                       "file=%ld",
                       &mainAt, &applicationAt, &shownAt, &paintedAt, &rss, &hwm, &anon, &file)
               != 8) {
        std::fprintf(stderr, "%s reported no first paint\n", executable.c_str());
        return std::nullopt;
    }
    // Nanoseconds to milliseconds: from 1,000,000,000 to 1,045,300,000 gives 45.3.
    auto ms = [](long long from, long long to) { return static_cast<double>(to - from) / 1e6; };
    Run run;
    run.startup = ms(spawned, paintedAt);
    run.loading = ms(spawned, mainAt);
    run.qt = ms(mainAt, applicationAt);
    run.building = ms(applicationAt, shownAt);
    run.painting = ms(shownAt, paintedAt);
    // Dividing by 1024 gives MB; for example, 51200 becomes 50.0.
    run.rss = static_cast<double>(rss) / 1024.0;
    run.hwm = static_cast<double>(hwm) / 1024.0;
    run.anon = static_cast<double>(anon) / 1024.0;
    run.file = static_cast<double>(file) / 1024.0;
    return run;
}

Options parse(const QStringList& arguments)
{
    const Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Starts the program and two bare windows in turn and compares their start-up."));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Rounds measured."), QStringLiteral("N"),
                                  QString::number(defaults.runs));
    const QCommandLineOption warmup(QStringLiteral("warmup"), QStringLiteral("Rounds before the measured ones."),
                                    QStringLiteral("N"), QString::number(defaults.warmup));
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("QT_QPA_PLATFORM of the children (default: inherited)."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Heading of the report."),
                                   QStringLiteral("TEXT"), QString::fromStdString(defaults.title));
    const QCommandLineOption tag(QStringLiteral("tag"), QStringLiteral("Names the figures for bench/run.sh."),
                                 QStringLiteral("TAG"), QString::fromStdString(defaults.tag));
    const QCommandLineOption target(QStringLiteral("target"),
                                    QStringLiteral("Most the program may take, as a ratio to the bare window's."),
                                    QStringLiteral("RATIO"), QString::number(defaults.target));
    parser.addOptions({runs, warmup, platform, title, tag, target});
    testsupport::parseCommandLine(parser, arguments);

    Options options;
    options.runs = testsupport::intValue(parser, runs);
    options.warmup = testsupport::intValue(parser, warmup);
    // --platform has no default, so when absent it yields an empty string, which childEnvironment
    // treats as "inherit".
    options.platform = parser.value(platform).toStdString();
    options.title = parser.value(title).toStdString();
    options.tag = parser.value(tag).toStdString();
    options.target = testsupport::doubleValue(parser, target);
    return options;
}

// The median of the ratios of launches of one round: they saw the same load.
double pairedRatio(const Series& program, const Series& bare)
{
    std::vector<double> ratios;
    // Only indices present in both series are paired; main pushes one run into each series per
    // measured round, so the lengths match. For example, rounds of 52/50 and 60/55 give ratios
    // 1.04 and about 1.091.
    for (std::size_t i = 0; i < program.runs.size() && i < bare.runs.size(); ++i)
        ratios.push_back(program.runs[i].startup / bare.runs[i].startup);
    return bench::summarise(ratios).median;
}

// Prints one Markdown row: the three medians of a field, then the program's signed difference over
// each bare window. For example, medians 12.0, 10.5 and 9.0 print +1.5 and +3.0.
void printRow(const char* name, const Series& program, const Series& bare, const Series& empty, double Run::*field)
{
    const double a = program.summary(field).median;
    const double b = bare.summary(field).median;
    const double e = empty.summary(field).median;
    std::printf("| %s | %.1f | %.1f | %.1f | %+.1f | %+.1f |\n", name, a, b, e, a - b, a - e);
}

} // namespace

int main(int argc, char** argv)
{
    // For the options alone; the probes run the application objects measured.
    const QCoreApplication application(argc, argv);
    const Options options = parse(QCoreApplication::arguments());
    const std::string directory = directoryOfThisProgram();
    const std::string programProbe = directory + "/bench_startup_program";
    const std::string bareProbe = directory + "/bench_startup_bare";
    const std::string emptyProbe = directory + "/bench_startup_empty";
    const std::vector<std::string> environment = childEnvironment(options);

    Series program;
    Series bare;
    Series empty;
    // probes and series share indices: 0 is the program, 1 the bare window with controls, 2 the
    // empty one.
    const std::string* probes[] = {&programProbe, &bareProbe, &emptyProbe};
    Series* series[] = {&program, &bare, &empty};
    for (int i = 0; i < options.warmup + options.runs; ++i) {
        // Each of the six orders in turn, so that none always follows another.
        int order[] = {0, 1, 2};
        // Rotating by i % 3, and swapping the last two in every other block of three rounds,
        // cycles through all six orders every six rounds. i = 0..2 give 012, 120, 201, and i =
        // 3..5 give 021, 102, 210. Warm-up rounds count towards i.
        std::rotate(order, order + i % 3, order + 3);
        if ((i / 3) % 2 == 1)
            std::swap(order[1], order[2]);
        // Results are stored by probe index, not by launch position, so the three series stay
        // aligned whatever the order.
        std::optional<Run> runs[3];
        for (const int k : order) {
            runs[k] = runOnce(*probes[k], environment);
            // One failed launch ends the benchmark with exit status 1, before any report is
            // printed.
            if (!runs[k])
                return 1;
        }
        if (i < options.warmup)
            continue;
        for (int k = 0; k < 3; ++k)
            series[k]->runs.push_back(*runs[k]);
    }

    // Each series is summarised on its own, sorted apart from the others, for the median, minimum
    // and spread rows.
    const bench::Summary p = program.summary(&Run::startup);
    const bench::Summary b = bare.summary(&Run::startup);
    const bench::Summary e = empty.summary(&Run::startup);
    // The headline: launches taken back to back see the same load, so their
    // ratio is the figure least disturbed when the load changes during a run.
    const double ratio = pairedRatio(program, bare);
    const double ratioEmpty = pairedRatio(program, empty);
    // Bare over empty shows what the 30 controls cost without the program.
    const double controls = pairedRatio(bare, empty);
    // A difference of two medians taken separately, not a paired figure.
    const double extraMemory = program.summary(&Run::rss).median - bare.summary(&Run::rss).median;
    const double extraMemoryEmpty = program.summary(&Run::rss).median - empty.summary(&Run::rss).median;

    std::printf("### %s\n\n", options.title.c_str());
    std::printf("%d rounds of one launch of each, after %d warm-up rounds.\n\n", options.runs, options.warmup);
    std::printf("| spawn to end of first paint (ms) | tarvosil 2 | bare window, 30 controls | bare window, no controls "
                "| tarvosil 2 / bare | tarvosil 2 / no controls | bare / no controls |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    std::printf("| median of the ratios within a round | | | | **%.3f** | **%.3f** | %.3f |\n", ratio, ratioEmpty,
                controls);
    // These divide medians taken separately, so they can differ from the paired ratios in the row
    // above.
    std::printf("| median | %.1f | %.1f | %.1f | %.3f | %.3f | %.3f |\n", p.median, b.median, e.median,
                p.median / b.median, p.median / e.median, b.median / e.median);
    std::printf("| minimum | %.1f | %.1f | %.1f | %.3f | %.3f | %.3f |\n", p.min, b.min, e.min, p.min / b.min,
                p.min / e.min, b.min / e.min);
    std::printf("| 10th - 90th percentile | %.1f - %.1f | %.1f - %.1f | %.1f - %.1f | | | |\n", p.p10, p.p90, b.p10,
                b.p90, e.p10, e.p90);
    std::printf("| maximum | %.1f | %.1f | %.1f | | | |\n\n", p.max, b.max, e.max);

    std::printf("| where the time goes (median ms) | tarvosil 2 | bare, 30 controls | bare, no controls "
                "| over bare | over no controls |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    printRow("spawn to main(): exec, dynamic loading", program, bare, empty, &Run::loading);
    printRow("main() to QApplication constructed", program, bare, empty, &Run::qt);
    printRow("to the window shown (gazetteer opened, controls built)", program, bare, empty, &Run::building);
    printRow("to the end of the first paint", program, bare, empty, &Run::painting);
    std::printf("\n");

    std::printf("| memory at the first paint (median MB) | tarvosil 2 | bare, 30 controls | bare, no controls "
                "| over bare | over no controls |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    printRow("VmRSS (resident)", program, bare, empty, &Run::rss);
    printRow("VmHWM (peak resident)", program, bare, empty, &Run::hwm);
    printRow("RssAnon (heap, stacks)", program, bare, empty, &Run::anon);
    printRow("RssFile (mapped files, libraries)", program, bare, empty, &Run::file);
    std::printf("\n");

    // Only the paired ratio to the bare window with controls is judged against --target. The 8 MB
    // limit on extraMemory is fixed here rather than taken from an option.
    std::printf("- start-up ratio to the bare window with the same controls %.3f, target at most %.2f: **%s**\n", ratio,
                options.target, ratio <= options.target ? "met" : "not met");
    std::printf("- start-up ratio to the bare window without controls %.3f (for information)\n", ratioEmpty);
    std::printf("- resident memory %+.1f MB over the bare window, target at most +8 MB: **%s**\n\n", extraMemory,
                extraMemory <= 8.0 ? "met" : "not met");
    // For bench/run.sh, which gathers the key figures into one table.
    std::printf("<!-- figure %s-startup-ratio %.3f -->\n", options.tag.c_str(), ratio);
    // Each figure is an HTML comment, hidden when the Markdown is rendered; the tag prefix tells
    // the figures of differently tagged runs apart.
    std::printf("<!-- figure %s-startup-ratio-empty %.3f -->\n", options.tag.c_str(), ratioEmpty);
    std::printf("<!-- figure %s-startup-ms %.1f -->\n", options.tag.c_str(), p.median);
    std::printf("<!-- figure %s-bare-ms %.1f -->\n", options.tag.c_str(), b.median);
    std::printf("<!-- figure %s-empty-ms %.1f -->\n", options.tag.c_str(), e.median);
    std::printf("<!-- figure %s-memory-extra-mb %.1f -->\n", options.tag.c_str(), extraMemory);
    std::printf("<!-- figure %s-memory-extra-empty-mb %.1f -->\n", options.tag.c_str(), extraMemoryEmpty);
    std::printf("<!-- figure %s-memory-mb %.1f -->\n\n", options.tag.c_str(), program.summary(&Run::rss).median);
    return 0;
}
