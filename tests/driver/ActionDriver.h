// Puts the real window through long random sequences of what people do, and
// after every action checks that the program lives, reports no error, leaves
// its gazetteer alone, answers events at once, and shows one of its display
// situations.
//
// The driver runs inside the program's event loop, one step at a time, each
// step a posted event: act, let the action's own events go by, check, probe.
// A step never waits for the program, so when an action starts a timed
// message, whose wait handles events for two seconds, the following steps run
// inside that wait, as a person's clicks do; the action that started it
// returns when the wait is over. A held key is a burst of posted key events,
// each delivered to whatever has the keyboard when its turn comes.
#pragma once

#include "tests/driver/Actions.h"
#include "tests/driver/Situation.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class frmCAP_PREF;
class QWindow;

namespace driver {

struct InputEvent;
struct ThreadTimes;

struct Options {
    std::uint64_t seed = 1;
    std::int64_t actions = -1; // no limit
    int seconds = 30;
    bool replay = false; // print every action as it is done
    int latencyMs = 100;
    int hashEvery = 1000;
    int progressEvery = 0;
};

class ActionDriver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionDriver)

public:
    explicit ActionDriver(const Options& options, Vocabulary vocabulary);
    ~ActionDriver() override;

    // Runs the program again and again until the time or the actions are used
    // up; returns 0, or ends the process at the first fault.
    int run();

protected:
    void customEvent(QEvent* event) override;

private:
    enum class Phase { Settle, Probe };

    void postStep(Phase phase, int round = 0);
    void act();
    void check();
    void probeArrived(std::int64_t postedNs, const ThreadTimes& then);
    void perform(const Action& action);
    void deliver(const InputEvent& input);
    void expectAfter(std::int64_t action, const Observation& before, int about, int help, int azzera);

    void postInput(std::unique_ptr<InputEvent> input, bool ending = false);
    void pressKey(int key, int modifiers, const QString& text, int times);
    void typeText(const QString& text);
    void click(QWindow* window, QPoint at, Qt::MouseButton button, bool twice, bool ending = false);
    void clickControl(const Action& action, Qt::MouseButton button, bool twice);
    void activateIfAsked(const Action& action);
    void closePopups();

    Observation observe() const;
    static int scrollBarMenusOpen();
    // Event loops of timed resets on the stack.
    int waitLevels() const;
    bool waitRunning() const;
    // The window is there and shown (a minimised window is shown).
    bool programRunning() const;
    void checkGazetteer(bool full);
    bool timeIsUp() const;
    [[noreturn]] void fail(const QString& what, const QString& detail = {});
    void printSummary() const;
    // Ends the process if the program stops handling events for minutes.
    static void armWatchdog();

    Options m_options;
    ActionGenerator m_generator;

    QString m_gazetteerPath;
    QByteArray m_gazetteerHash;
    qint64 m_gazetteerSize = 0;
    QDateTime m_gazetteerModified;

    QPointer<frmCAP_PREF> m_window;
    std::unique_ptr<QWidget> m_otherWindow; // takes the keyboard from the window
    std::uint64_t m_generation = 0; // one per start of the program
    bool m_endRequested = false;
    bool m_finished = false;
    bool m_firstCheck = false;
    bool m_waitOutPending = false;
    bool m_waitRunningBeforeWaitOut = false;
    int m_aboutClicks = 0;
    int m_helpClicks = 0;
    int m_azzeraClicks = 0;
    std::int64_t m_stepsRun = 0;
    int m_mouseTime = 0;

    QTimer m_pauseTimer;
    QTimer m_endWatchdog;
    QElapsedTimer m_clock;

    std::deque<QString> m_recent; // the actions since the program last started, the latest ones
    std::int64_t m_actionsSinceStart = 0;

    // Figures for the report.
    std::int64_t m_actionCount = 0;
    std::int64_t m_inputEvents = 0;
    std::int64_t m_maxLatencyNs = 0;
    std::int64_t m_maxBusyNs = 0;
    std::int64_t m_slowestInputNs = 0; // processor time of one key or click
    std::int64_t m_slowestInputAction = 0;
    int m_programRuns = 0;
    std::map<Situation, std::int64_t> m_situationsSeen;

    std::int64_t m_progress = 0;
};

} // namespace driver
