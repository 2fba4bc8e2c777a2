// Every search end to end through the real window: from the Enter key to the
// result shown. "Shown" means: the key press and release have been handled
// (the search ran inside the handler) and every event the handler posted has
// been delivered, the update request included, so the changed controls have
// been painted into the backing store and flushed to the window system. Each
// timing is checked: the message area must have been painted and must show
// what the search is expected to show.
//
// The yardstick of the same run is one keystroke typed into an input field,
// which goes through the same handler and repaint but searches nothing.
//
// A search that finds nothing shows its message and then waits two seconds
// in the timed reset, with the window live. Its timing ends as the others'
// do, once the events posted before the wait have been delivered; the bench
// then hides the window, which ends the wait, and shows it again untimed.
#include "bench/GeneratedGazetteer.h"
#include "bench/Statistics.h"
#include "data/Database.h"
#include "state/Module1.h"
#include "tests/support/CommandLine.h"
#include "tests/support/WindowFixture.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

enum class Shown { Details, Summary, Refusal, NotFound, Typed };

struct Case {
    const char* name;
    int field; // 1 comune, 2 CAP, 3 prefix; 0: DETTAGLI after listing "pom*"
    QString input; // typed into the field (for DETTAGLI, into the comune field)
    Shown shown;
    bool literalHead = false; // a pattern served by an index range
    bool further = false; // answered by the comune search's further steps
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"keystroke (yardstick: no search)", 1, QString(), Shown::Typed},
        {"exact name", 1, QStringLiteral("Roma"), Shown::Details},
        {"exact CAP of a postal zone", 2, QStringLiteral("20123"), Shown::Details},
        {"exact CAP", 2, QStringLiteral("00100"), Shown::Details},
        {"exact prefix", 3, QStringLiteral("0033"), Shown::Details},
        {"name pattern, literal head", 1, QStringLiteral("pom*"), Shown::Summary, true},
        {"name pattern, long list, literal head", 1, QStringLiteral("castel*"), Shown::Summary, true},
        {"prefix pattern, literal head", 3, QStringLiteral("0471*"), Shown::Summary, true},
        {"CAP pattern, literal head", 2, QStringLiteral("20*"), Shown::Summary, true},
        {"name pattern, no literal head", 1, QStringLiteral("*pom*"), Shown::Summary},
        {"name pattern, no literal head", 1, QStringLiteral("?oma*"), Shown::Summary},
        {"everything, refused", 1, QStringLiteral("*"), Shown::Refusal},
        {"prefix pattern whose head spans every row, refused", 3, QStringLiteral("0*"), Shown::Refusal},
        {"name pattern whose head spans a seventh of the rows, refused", 1, QStringLiteral("s*"), Shown::Refusal},
        {"DETTAGLI on the 2nd entry of pom*", 0, QStringLiteral("pom*"), Shown::Details},
        {"former name", 1, QStringLiteral("trivero"), Shown::Details, false, true},
        {"former name as a pattern", 1, QStringLiteral("trivero*"), Shown::Details, false, true},
        {"cadastral code", 1, QStringLiteral("H501"), Shown::Details, false, true},
        {"ISTAT code", 1, QStringLiteral("058091"), Shown::Details, false, true},
        {"nothing today or formerly", 1, QStringLiteral("qxzvw"), Shown::NotFound},
        {"pattern of nothing today or formerly", 1, QStringLiteral("*qxzvw*"), Shown::NotFound},
    };
    return all;
}

double nowMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Counts the paints of the controls that show a result.
class PaintCounter final : public QObject {
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct Timings {
    std::vector<double> total; // wall clock, key to flushed paint
    std::vector<double> handler; // wall clock, key events only
    std::vector<double> cpu; // this thread's CPU time, key to flushed paint
    QString outcome;
};

class Bench {
public:
    Bench(frmCAP_PREF& window, int iterations)
        : m_window(window)
        , m_iterations(iterations)
    {
        m_messageArea.watch(window.Text1->viewport());
        m_messageArea.watch(window.Label3);
        for (int i = 1; i <= 3; ++i)
            m_fields.watch(window.txtfields[static_cast<std::size_t>(i)]);
    }

    // Runs every case once per round, round after round, so that a burst of
    // load on the machine falls on all of them alike.
    std::vector<Timings> run(const std::vector<const Case*>& cases)
    {
        std::vector<Timings> timings(cases.size());
        const int warmup = 10;
        for (int round = 0; round < warmup + m_iterations; ++round) {
            for (std::size_t k = 0; k < cases.size(); ++k) {
                const Case& c = *cases[k];
                QWidget* target = prepare(c);
                m_messageArea.count = 0;
                m_fields.count = 0;

                double t1 = 0;
                double t2 = 0;
                double cpu2 = 0;
                // Inside the timed reset's wait, the first event loop the search runs.
                QTimer shown;
                shown.setSingleShot(true);
                QObject::connect(&shown, &QTimer::timeout, &m_window, [&] {
                    t1 = nowMs(CLOCK_MONOTONIC);
                    QCoreApplication::sendPostedEvents();
                    t2 = nowMs(CLOCK_MONOTONIC);
                    cpu2 = nowMs(CLOCK_THREAD_CPUTIME_ID);
                    check(c, timings[k].outcome);
                    m_window.hide();
                });
                if (c.shown == Shown::NotFound)
                    shown.start(0);

                const double cpu0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
                const double t0 = nowMs(CLOCK_MONOTONIC);
                QTest::keyClick(target, c.shown == Shown::Typed ? Qt::Key_A : Qt::Key_Return, Qt::NoModifier);
                if (c.shown == Shown::NotFound) {
                    if (t2 == 0) {
                        std::fprintf(stderr, "%s \"%s\": no wait followed\n", c.name, qPrintable(c.input));
                        std::exit(1);
                    }
                    showAgain();
                } else {
                    t1 = nowMs(CLOCK_MONOTONIC);
                    QCoreApplication::sendPostedEvents();
                    t2 = nowMs(CLOCK_MONOTONIC);
                    cpu2 = nowMs(CLOCK_THREAD_CPUTIME_ID);
                    check(c, timings[k].outcome);
                }
                if (round < warmup)
                    continue;
                timings[k].total.push_back(t2 - t0);
                timings[k].handler.push_back(t1 - t0);
                timings[k].cpu.push_back(cpu2 - cpu0);
            }
        }
        return timings;
    }

private:
    QLineEdit* field(int index) const { return m_window.txtfields[static_cast<std::size_t>(index)]; }

    // After a not-found search: the window back as it was, painted and active.
    void showAgain()
    {
        m_window.show();
        m_window.activateWindow();
        if (!QTest::qWaitForWindowExposed(&m_window) || !QTest::qWaitForWindowActive(&m_window)) {
            std::fprintf(stderr, "the window did not come back\n");
            std::exit(1);
        }
    }

    // The window as the user leaves it before pressing the key: the field
    // visited (which clears the window) and its text typed; for DETTAGLI, the
    // list of "pom*" with its second entry chosen.
    QWidget* prepare(const Case& c)
    {
        QLineEdit* edit = field(c.field == 0 ? 1 : c.field);
        edit->setFocus(Qt::OtherFocusReason);
        m_window.Command7_Click();
        edit->setText(c.input);
        QWidget* target = edit;
        if (c.field == 0) {
            QTest::keyClick(edit, Qt::Key_Return);
            m_window.Combo1->setCurrentIndex(1);
            m_window.Command6->setFocus(Qt::OtherFocusReason);
            target = m_window.Command6;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return target;
    }

    void check(const Case& c, QString& outcome)
    {
        const QString text = m_window.Text1->toPlainText();
        bool ok = false;
        switch (c.shown) {
        case Shown::Typed:
            ok = m_fields.count > 0 && field(c.field)->text() == QLatin1String("a");
            outcome = QStringLiteral("one letter in the field");
            break;
        case Shown::Details: {
            // The detail line is the label's last line: a note may stand above
            // it. A note and a line too long for the label are both in Text1.
            const QString label = m_window.Label3->text();
            const bool inLabel = !m_window.Label3->isHidden() && m_window.Text1->isHidden();
            const bool inText = m_window.Label3->isHidden() && !m_window.Text1->isHidden() && text.endsWith(label);
            ok = m_messageArea.count > 0 && (inLabel || inText) && !label.isEmpty();
            const bool noted = inText || label.contains(QLatin1Char('\n'));
            outcome = (noted ? QStringLiteral("details with a note: ") : QStringLiteral("details: "))
                      + label.section(QLatin1Char('\n'), -1).section(QLatin1Char(','), 0, 0);
            break;
        }
        case Shown::Summary:
            ok = m_messageArea.count > 0 && !m_window.Text1->isHidden()
                 && text.contains(QLatin1String("trovati"), Qt::CaseInsensitive);
            outcome = QStringLiteral("summary of %1 rows").arg(Module1::num_risultati);
            break;
        case Shown::NotFound:
            ok = m_messageArea.count > 0 && !m_window.Text1->isHidden() && !m_window.Picture1->isHidden()
                 && text.startsWith(QLatin1String("Nessun comune trovato"));
            outcome = QStringLiteral("not found, red lamp");
            break;
        case Shown::Refusal: {
            const QRegularExpressionMatch found
                = QRegularExpression(QStringLiteral("ne ha trovati (\\d+)")).match(text);
            ok = m_messageArea.count > 0 && !m_window.Text1->isHidden() && found.hasMatch();
            outcome = QStringLiteral("refusal of %1 rows").arg(found.captured(1));
            break;
        }
        }
        if (!ok) {
            std::fprintf(stderr, "%s \"%s\": the window does not show the expected result (%s; paints %d)\n", c.name,
                         qPrintable(c.input), qPrintable(text), m_messageArea.count);
            std::exit(1);
        }
    }

    frmCAP_PREF& m_window;
    int m_iterations;
    PaintCounter m_messageArea;
    PaintCounter m_fields;
};

void benchGazetteer(const QString& path, const QString& title, const QString& tag, int iterations, const QString& only,
                    bool todayOnly)
{
    testsupport::openExistingGazetteer(path);
    const std::unique_ptr<frmCAP_PREF> window = testsupport::showWindow();

    Bench bench(*window, iterations);
    std::vector<const Case*> chosen;
    for (const Case& c : cases()) {
        // The yardstick always runs; --only keeps one search besides it, for profiling.
        if (todayOnly && c.further)
            continue;
        if (only.isNull() || c.shown == Shown::Typed || c.input == only)
            chosen.push_back(&c);
    }
    const std::vector<Timings> timed = bench.run(chosen);
    std::vector<std::pair<const Case*, Timings>> results;
    for (std::size_t k = 0; k < chosen.size(); ++k)
        results.emplace_back(chosen[k], timed[k]);

    const double yardstick = bench::summarise(results.front().second.total).median;
    double worstMax = 0;
    double worstMedian = 0;
    double worstCpuMax = 0;
    double worstLiteralHeadMedian = 0;
    std::vector<double> everySearch;
    std::printf("### %s\n\n", qPrintable(title));
    std::printf("%d timed runs of each, in rounds of one of each, after 10 warm-up rounds; times in ms.\n\n",
                iterations);
    std::printf("| search | input | shown | median | 90th pct | 99th pct | max | handler (median) | paint "
                "(median) | CPU median | CPU max | median / keystroke |\n");
    std::printf("|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [c, timings] : results) {
        const bench::Summary total = bench::summarise(timings.total);
        const bench::Summary handler = bench::summarise(timings.handler);
        const bench::Summary cpu = bench::summarise(timings.cpu);
        std::vector<double> paint;
        for (std::size_t i = 0; i < timings.total.size(); ++i)
            paint.push_back(timings.total[i] - timings.handler[i]);
        const bench::Summary painting = bench::summarise(paint);
        const QString input = c->shown == Shown::Typed ? QStringLiteral("a") : c->input;
        std::printf("| %s | `%s` | %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.1f |\n", c->name,
                    qPrintable(input), qPrintable(timings.outcome), total.median, total.p90, total.p99, total.max,
                    handler.median, painting.median, cpu.median, cpu.max, total.median / yardstick);
        if (c->shown != Shown::Typed) {
            worstMax = std::max(worstMax, total.max);
            worstMedian = std::max(worstMedian, total.median);
            worstCpuMax = std::max(worstCpuMax, cpu.max);
            if (c->literalHead)
                worstLiteralHeadMedian = std::max(worstLiteralHeadMedian, total.median);
            everySearch.insert(everySearch.end(), timings.total.begin(), timings.total.end());
        }
    }
    const double overallMedian = bench::summarise(everySearch).median;
    const auto verdict = [](bool met) { return met ? "met" : "not met"; };
    std::printf("\n- median of all the searches' timings %.3f ms, target well under 1 ms: **%s**\n", overallMedian,
                verdict(overallMedian < 0.5));
    std::printf("- slowest search's median %.3f ms, at most 1 ms: **%s**\n", worstMedian, verdict(worstMedian <= 1.0));
    std::printf("- slowest median of a pattern with a literal head %.3f ms, at most 0.3 ms: **%s**\n",
                worstLiteralHeadMedian, verdict(worstLiteralHeadMedian <= 0.3));
    std::printf("- slowest single search %.3f ms by the wall clock, %.3f ms of CPU time; target at most 2 ms: wall "
                "clock **%s**, CPU time **%s**\n\n",
                worstMax, worstCpuMax, verdict(worstMax <= 2.0), verdict(worstCpuMax <= 2.0));
    const QByteArray t = tag.toUtf8();
    std::printf("<!-- figure %s-overall-median %.3f -->\n", t.constData(), overallMedian);
    std::printf("<!-- figure %s-slowest-median %.3f -->\n", t.constData(), worstMedian);
    std::printf("<!-- figure %s-slowest-max %.3f -->\n", t.constData(), worstMax);
    std::printf("<!-- figure %s-slowest-cpu-max %.3f -->\n", t.constData(), worstCpuMax);
    std::printf("<!-- figure %s-literal-head-median %.3f -->\n\n", t.constData(), worstLiteralHeadMedian);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times every search through the real window."));
    const QCommandLineOption iterationsOption(QStringLiteral("iterations"),
                                              QStringLiteral("Timed runs of each search."), QStringLiteral("N"),
                                              QStringLiteral("300"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Only the search of the input TEXT, besides the yardstick."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption shippedOption(QStringLiteral("shipped"),
                                           QStringLiteral("Also measure the shipped gazetteer: yes or no."),
                                           QStringLiteral("yes|no"), QStringLiteral("yes"));
    const QCommandLineOption tagOption(QStringLiteral("tag"), QStringLiteral("Names the figures for bench/run.sh."),
                                       QStringLiteral("TAG"), QStringLiteral("search"));
    const QCommandLineOption todayOnlyOption(
        QStringLiteral("today-only"),
        QStringLiteral("Leave out the searches that the comune search's further steps answer (codes, former comuni),"
                       " for a program from before them."));
    parser.addOptions({iterationsOption, onlyOption, shippedOption, tagOption, todayOnlyOption});
    testsupport::parseCommandLine(parser, QCoreApplication::arguments());
    const int iterations = testsupport::intValue(parser, iterationsOption);
    const QString only = parser.value(onlyOption);
    const bool shipped = parser.value(shippedOption) != QLatin1String("no");
    const QString tag = parser.value(tagOption);
    const bool todayOnly = parser.isSet(todayOnlyOption);
    const QString platformNote = QGuiApplication::platformName();

    QTemporaryDir directory;
    const QString source = QStringLiteral(TARVOSIL_SOURCE_DATA);
    if (shipped) {
        // A copy, with the optional tables where the file lacks them.
        const QString copy = directory.filePath(QStringLiteral("shipped.MDB"));
        QFile::copy(QStringLiteral(TARVOSIL_GAZETTEER_FILE), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        try {
            bench::addFurtherTables(source, copy);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "cannot prepare the shipped gazetteer: %s\n", error.what());
            return 1;
        }
        benchGazetteer(copy,
                       QStringLiteral("Searches on the shipped gazetteer (8,090 rows), platform %1").arg(platformNote),
                       tag + QStringLiteral("-shipped"), iterations, only, todayOnly);
    }

    const QString generated = directory.filePath(QStringLiteral("comuni1.MDB"));
    try {
        bench::writeGeneratedGazetteer(source, generated);
        bench::addFurtherTables(source, generated);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot generate the gazetteer: %s\n", error.what());
        return 1;
    }
    benchGazetteer(generated,
                   QStringLiteral("Searches on a generated gazetteer of 9,999 rows, platform %1").arg(platformNote),
                   tag + QStringLiteral("-9999"), iterations, only, todayOnly);
    return 0;
}
