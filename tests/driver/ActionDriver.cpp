#include "tests/driver/ActionDriver.h"

#include "app/Module1Main.h"
#include "tests/driver/EventTiming.h"
#include "tests/driver/PlatformServices.h"
#include "tests/driver/ProgramStart.h"
#include "tests/support/FileState.h"
#include "ui/CommandButton.h"
#include "ui/frmCAP_PREF.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QThread>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace driver {

namespace {

const QEvent::Type kStepEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kInputEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr std::size_t kRecentActions = 300;
constexpr int kSettleRounds = 3;
constexpr int kEndWatchdogMs = 10000;
constexpr unsigned kNoProgressSeconds = 180;

struct StepEvent final : QEvent {
    StepEvent(int phase, int round, std::uint64_t generation)
        : QEvent(kStepEvent)
        , phase(phase)
        , round(round)
        , generation(generation)
    {
    }
    int phase;
    int round;
    std::uint64_t generation;
    std::int64_t postedNs = 0;
    ThreadTimes times;
};

std::atomic<long long> g_lastAction{0};
volatile std::sig_atomic_t g_stopRequested = 0;

// Ctrl+C or a termination request ends a long run as its time would: the
// next action is "Esci" or the close box, and the figures are printed.
void onStopRequest(int)
{
    g_stopRequested = 1;
}

void writeNumber(long long number)
{
    char digits[24];
    int length = 0;
    do {
        digits[sizeof digits - 1 - length++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && length < 20);
    writeToStandardError(digits + sizeof digits - length, std::size_t(length));
}

[[noreturn]] void onNoProgress()
{
    const char opening[] = "action-driver: FAULT: no event handled for a long time after action #";
    const char closing[] = "; replay the seed up to it with --replay\n";
    writeToStandardError(opening, sizeof opening - 1);
    writeNumber(g_lastAction.load());
    writeToStandardError(closing, sizeof closing - 1);
    std::abort();
}

TimedApplication& application()
{
    return *static_cast<TimedApplication*>(QCoreApplication::instance());
}

QString gazetteerPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(Module1::kDatabaseFileName));
}

} // namespace

// One input event of an action: a key or a mouse button going down or up.
// Every event of an action is posted at once, as the desktop queues what a
// person does, and each is delivered in its turn; one that starts a timed
// message returns when the wait is over, and those after it are handled
// inside that wait, as they would be.
struct InputEvent final : QEvent {
    InputEvent()
        : QEvent(kInputEvent)
    {
    }
    std::uint64_t generation = 0;
    std::int64_t action = 0; // the number of the action it belongs to
    bool ending = false; // part of "Esci", which ends the program
    bool mouse = false;
    QEvent::Type type = QEvent::None;
    // Keys go to whatever has the keyboard when the event is delivered.
    int key = 0;
    int modifiers = 0;
    QString text;
    bool autorepeat = false;
    // A mouse button goes to the window under the pointer.
    QPointer<QWindow> window;
    QPoint at;
    Qt::MouseButton button = Qt::NoButton;
    int timestamp = 0;
};

ActionDriver::ActionDriver(const Options& options, Vocabulary vocabulary)
    : m_options(options)
    , m_generator(options.seed, std::move(vocabulary))
{
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { postStep(Phase::Settle); });
    m_endWatchdog.setSingleShot(true);
    connect(&m_endWatchdog, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the program did not end %1 ms after Esci or the close box").arg(kEndWatchdogMs));
    });
}

ActionDriver::~ActionDriver() = default;

int ActionDriver::run()
{
    m_clock.start();
    m_gazetteerPath = gazetteerPath();
    m_gazetteerHash = testsupport::fileHash(m_gazetteerPath);
    if (m_gazetteerHash.isEmpty())
        fail(QStringLiteral("cannot read the gazetteer %1").arg(m_gazetteerPath));
    const QFileInfo info(m_gazetteerPath);
    m_gazetteerSize = info.size();
    m_gazetteerModified = info.lastModified();

    std::signal(SIGINT, &onStopRequest);
    std::signal(SIGTERM, &onStopRequest);
    armWatchdog();

    while (!m_finished) {
        ++m_generation;
        ++m_programRuns;
        m_endRequested = false;
        m_firstCheck = true;
        m_recent.clear();
        m_actionsSinceStart = 0;
        m_window = startProgram();
        if (!m_window)
            fail(QStringLiteral("the program did not start"));
        // Connected after the program's own handlers, so these count clicks
        // whose handler has run.
        connect(m_window->Command1, &QAbstractButton::clicked, this, [this] { ++m_aboutClicks; });
        connect(m_window->Command2, &QAbstractButton::clicked, this, [this] { ++m_helpClicks; });
        connect(m_window->Command7, &QAbstractButton::clicked, this, [this] { ++m_azzeraClicks; });
        // A click anywhere may land on "Esci".
        connect(m_window->Commandesci, &QAbstractButton::clicked, this, [this] {
            m_endRequested = true;
            m_endWatchdog.start(kEndWatchdogMs);
        });
        postStep(Phase::Settle);

        const int status = QApplication::exec();

        QCoreApplication::removePostedEvents(this);
        m_pauseTimer.stop();
        m_endWatchdog.stop();
        m_waitOutPending = false;
        if (m_otherWindow)
            m_otherWindow->hide();
        endProgram();
        if (status != 0)
            fail(QStringLiteral("the program ended with status %1: an error was reported").arg(status));
        if (!m_endRequested)
            fail(QStringLiteral("the program ended, but neither Esci nor the close box was pressed"));
        checkGazetteer(true);
    }
    disarmWatchdog();
    printSummary();
    return 0;
}

void ActionDriver::postStep(Phase phase, int round)
{
    auto* event = new StepEvent(static_cast<int>(phase), round, m_generation);
    if (phase == Phase::Probe) {
        event->postedNs = m_clock.nsecsElapsed();
        event->times = threadTimes();
        application().startWatching();
    }
    QCoreApplication::postEvent(this, event);
}

void ActionDriver::armWatchdog()
{
    driver::armWatchdog(kNoProgressSeconds, &onNoProgress);
}

void ActionDriver::customEvent(QEvent* event)
{
    // Re-armed now and then, not at every event: a system call each time
    // would slow the held keys down.
    if (++m_progress % 64 == 0)
        armWatchdog();
    ++m_stepsRun;
    if (event->type() == kInputEvent) {
        deliver(*static_cast<InputEvent*>(event));
        return;
    }
    if (event->type() != kStepEvent)
        return;
    const auto* step = static_cast<StepEvent*>(event);
    if (step->generation != m_generation || m_endRequested)
        return;
    switch (static_cast<Phase>(step->phase)) {
    case Phase::Settle:
        // A few rounds of the event loop, so that what the action posted
        // (activation, focus, a popup) has been handled before the check.
        if (step->round < kSettleRounds)
            postStep(Phase::Settle, step->round + 1);
        else
            check();
        break;
    case Phase::Probe:
        probeArrived(step->postedNs, step->times);
        break;
    }
}

int ActionDriver::scrollBarMenusOpen()
{
    // A scroll bar's context menu ("Scroll here", "Top", ...) runs an event
    // loop of its own while it is open; no other control here does.
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* menu = qobject_cast<QMenu*>(window);
        if (menu && menu->isVisible() && qobject_cast<QScrollBar*>(menu->parentWidget()))
            ++open;
    }
    return open;
}

int ActionDriver::waitLevels() const
{
    // The program's own event loop is level 1; a timed reset runs its wait
    // in a loop of its own.
    return QThread::currentThread()->loopLevel() - 1 - scrollBarMenusOpen();
}

bool ActionDriver::waitRunning() const
{
    return waitLevels() > 0;
}

Observation ActionDriver::observe() const
{
    Observation observation;
    observation.shown = testsupport::stateOf(*m_window);
    for (int index = 1; index <= 3; ++index)
        observation.fields << m_window->txtfields[static_cast<std::size_t>(index)]->text();
    observation.waitRunning = waitRunning();
    return observation;
}

void ActionDriver::check()
{
    if (!m_window)
        fail(QStringLiteral("the window is gone"));
    if (QApplication::activeModalWidget())
        fail(QStringLiteral("a message box is shown: an error was reported"));
    if (m_window->isHidden())
        fail(QStringLiteral("the window was hidden without Esci or the close box: an error was reported"));

    const Observation now = observe();
    Verdict verdict = judge(now);
    QStringList& faults = verdict.faults;
    // One wait at a time: a timed message shown during a wait must not start
    // a wait inside it, or a held key would pile them up until the stack ends.
    // (Two, not one: a menu's loop is still on the stack for a moment after
    // the menu has closed.)
    if (waitLevels() > 2) {
        faults << QStringLiteral("timed resets wait inside each other (%1 event loops)")
                      .arg(QThread::currentThread()->loopLevel());
        // Which loops: the stack says who started each of them.
        printCallStack();
    }
    if (m_firstCheck) {
        m_firstCheck = false;
        faults << faultsOfClearedWindow(now);
        if (m_window->focusWidget() != m_window->txtfields[1])
            faults << QStringLiteral("the first view has not the comune field as its focus widget");
    }
    // A wait's loop below a scroll bar's menu stays on the stack until the
    // menu closes, though the window is cleared on time.
    if (m_waitOutPending) {
        m_waitOutPending = false;
        if (now.waitRunning && scrollBarMenusOpen() == 0)
            faults << QStringLiteral("a timed reset still pending after more than two seconds without action");
        if (m_waitRunningBeforeWaitOut)
            faults << faultsOfClearedWindow(now);
    }
    if (!faults.isEmpty())
        fail(faults.join(QStringLiteral("; ")), describe(now));
    ++m_situationsSeen[verdict.situation];
    if (m_options.replay) {
        std::printf("    then: %s\n", qPrintable(describe(now)));
        std::fflush(stdout);
    }

    checkGazetteer(m_options.hashEvery > 0 && m_actionCount % m_options.hashEvery == 0);
    postStep(Phase::Probe);
}

void ActionDriver::probeArrived(std::int64_t postedNs, const ThreadTimes& then)
{
    const ThreadTimes times = threadTimes();
    const std::int64_t delay = m_clock.nsecsElapsed() - postedNs - (times.queued - then.queued);
    const std::int64_t ran = times.running - then.running;
    const std::int64_t limit = std::int64_t(m_options.latencyMs) * 1000000;
    m_maxLatencyNs = std::max(m_maxLatencyNs, delay);
    m_maxBusyNs = std::max(m_maxBusyNs, ran);
    // A virtual machine's host can stop it for a while without the machine
    // knowing: then the thread neither ran nor waited in its queue. A late
    // event counts against the program when its thread was busy for half
    // the limit or more, or when it is so late that no such pause explains it.
    if ((delay > limit && ran * 2 >= limit) || delay > 10 * limit)
        fail(QStringLiteral("a posted event waited %1 ms to be handled%2 (the program ran %3 ms of it; "
                            "the slowest event in between: %4)")
                 .arg(double(delay) / 1e6, 0, 'f', 1)
                 .arg(waitRunning() ? QStringLiteral(" during a timed reset") : QString())
                 .arg(double(ran) / 1e6, 0, 'f', 1)
                 .arg(application().slowestEvent()));
    act();
}

bool ActionDriver::timeIsUp() const
{
    if (g_stopRequested)
        return true;
    if (m_options.actions >= 0 && m_actionCount + 1 >= m_options.actions)
        return true;
    return m_clock.elapsed() >= std::int64_t(m_options.seconds) * 1000;
}

void ActionDriver::act()
{
    const bool last = timeIsUp();
    const Action action = last ? m_generator.ending() : m_generator.next();
    ++m_actionCount;
    g_lastAction = m_actionCount;
    armWatchdog();
    ++m_actionsSinceStart;
    m_recent.push_back(QStringLiteral("#%1 %2").arg(m_actionCount).arg(action.describe()));
    if (m_recent.size() > kRecentActions)
        m_recent.pop_front();
    if (m_options.replay) {
        std::printf("#%lld %s\n", static_cast<long long>(m_actionCount), qPrintable(action.describe()));
        std::fflush(stdout);
    }
    if (m_options.progressEvery > 0 && m_actionCount % m_options.progressEvery == 0)
        printSummary();

    switch (action.kind) {
    case ActionKind::Esci:
    case ActionKind::CloseBox:
        // Whatever was still to come of earlier actions is not done.
        QCoreApplication::removePostedEvents(this);
        m_pauseTimer.stop();
        m_endRequested = true;
        m_finished = last;
        m_endWatchdog.start(kEndWatchdogMs);
        perform(action);
        return;
    case ActionKind::Pause:
    case ActionKind::WaitOutReset:
        if (action.kind == ActionKind::WaitOutReset) {
            m_waitOutPending = true;
            m_waitRunningBeforeWaitOut = waitRunning();
        }
        m_pauseTimer.start(action.milliseconds);
        return;
    default:
        perform(action);
        postStep(Phase::Settle);
        return;
    }
}

// What a button's handler leaves, checked right after it has run, before
// anything else can change the window.
void ActionDriver::expectAfter(std::int64_t action, const Observation& before, int about, int help, int azzera)
{
    const int presses = (m_aboutClicks - about) + (m_helpClicks - help) + (m_azzeraClicks - azzera);
    if (presses == 0)
        return;
    const Observation now = observe();
    QStringList faults;
    const bool sameButton
        = presses == m_aboutClicks - about || presses == m_helpClicks - help || presses == m_azzeraClicks - azzera;
    if (!sameButton)
        return; // two buttons in one action: only the general rules apply
    if (m_azzeraClicks != azzera) {
        faults << faultsOfClearedWindow(now);
    } else {
        const bool isAbout = m_aboutClicks != about;
        const Verdict verdict = judge(now);
        const Situation wanted = isAbout ? Situation::About : Situation::Help;
        if (verdict.situation != wanted)
            faults << QStringLiteral("%1 pressed, but the window shows: %2")
                          .arg(isAbout ? QStringLiteral("About") : QStringLiteral("Aiuto"),
                               situationName(verdict.situation));
        if (now.shown.label3Shown)
            faults << QStringLiteral("Label3 left shown");
        if (now.shown.entries != before.shown.entries || now.shown.dettagliEnabled != before.shown.dettagliEnabled)
            faults << QStringLiteral("the list or DETTAGLI changed");
        if (now.fields != before.fields)
            faults << QStringLiteral("an input field changed");
    }
    if (!faults.isEmpty())
        fail(QStringLiteral("after action #%1: ").arg(action) + faults.join(QStringLiteral("; ")), describe(now));
}

void ActionDriver::perform(const Action& action)
{
    switch (action.kind) {
    case ActionKind::Type:
        typeText(action.text);
        break;
    case ActionKind::Search: {
        // Into the field, the text, then Enter or the row's RICERCA.
        m_window->activateWindow();
        const auto fields = m_window->findChildren<QWidget*>(action.control, Qt::FindDirectChildrenOnly);
        if (fields.size() != 1)
            fail(QStringLiteral("no control named %1").arg(action.control));
        click(m_window->windowHandle(), fields.front()->geometry().center(), Qt::LeftButton, false);
        typeText(action.text);
        if (action.key == Qt::Key_Return) {
            pressKey(Qt::Key_Return, 0, QStringLiteral("\r"), 1);
        } else {
            const std::size_t row = std::size_t(action.control.at(10).digitValue());
            CommandButton* const buttons[] = {nullptr, m_window->Command3, m_window->Command4, m_window->Command5};
            click(m_window->windowHandle(), buttons[row]->geometry().center(), Qt::LeftButton, false);
        }
        break;
    }
    case ActionKind::Paste:
        QGuiApplication::clipboard()->setText(action.text);
        pressKey(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), 1);
        break;
    case ActionKind::Key:
        pressKey(action.key, action.modifiers, action.text, 1);
        break;
    case ActionKind::Burst:
        pressKey(action.key, action.modifiers, action.text, action.count);
        break;
    case ActionKind::Click:
        clickControl(action, Qt::LeftButton, false);
        break;
    case ActionKind::DoubleClick:
        clickControl(action, Qt::LeftButton, true);
        break;
    case ActionKind::RightClick:
        clickControl(action, Qt::RightButton, false);
        break;
    case ActionKind::ClickAnywhere: {
        activateIfAsked(action);
        const QRect area = m_window->rect();
        click(m_window->windowHandle(), QPoint(int(area.width() * action.x), int(area.height() * action.y)),
              Qt::LeftButton, false);
        break;
    }
    case ActionKind::OpenList: {
        activateIfAsked(action);
        const QRect list = m_window->Combo1->geometry();
        click(m_window->windowHandle(), QPoint(list.right() - 5, list.center().y()), Qt::LeftButton, false);
        break;
    }
    case ActionKind::PickFromList: {
        QAbstractItemView* view = m_window->Combo1->view();
        const int rows = view->model()->rowCount();
        if (!view->isVisible() || rows == 0)
            break;
        const QModelIndex index = view->model()->index(int(action.pick % std::uint64_t(rows)), 0);
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        if (rect.isEmpty())
            break;
        click(view->window()->windowHandle(), view->viewport()->mapTo(view->window(), rect.center()), Qt::LeftButton,
              false);
        break;
    }
    case ActionKind::ClickInPopup: {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !popup->windowHandle())
            break;
        click(popup->windowHandle(), QPoint(int(popup->width() * action.x), int(popup->height() * action.y)),
              Qt::LeftButton, false);
        break;
    }
    case ActionKind::Deactivate:
        if (!m_otherWindow) {
            m_otherWindow = std::make_unique<QWidget>();
            // Another program's window: its closing ends nothing here.
            m_otherWindow->setAttribute(Qt::WA_QuitOnClose, false);
            m_otherWindow->setWindowTitle(QStringLiteral("another program"));
            m_otherWindow->setGeometry(10, 10, 200, 80);
        }
        m_otherWindow->show();
        m_otherWindow->activateWindow();
        break;
    case ActionKind::Reactivate:
        m_window->activateWindow();
        break;
    case ActionKind::Minimise:
        m_window->showMinimized();
        break;
    case ActionKind::Restore:
        m_window->showNormal();
        m_window->activateWindow();
        break;
    case ActionKind::Esci: {
        closePopups();
        m_window->showNormal();
        m_window->activateWindow();
        click(m_window->windowHandle(), m_window->Commandesci->geometry().center(), Qt::LeftButton, false, true);
        break;
    }
    case ActionKind::CloseBox: {
        closePopups();
        QCloseEvent close;
        QCoreApplication::sendEvent(m_window->windowHandle(), &close);
        break;
    }
    case ActionKind::Pause:
    case ActionKind::WaitOutReset:
        break;
    }
}

void ActionDriver::deliver(const InputEvent& input)
{
    if (input.generation != m_generation || (m_endRequested && !input.ending) || !programRunning())
        return;
    ++m_inputEvents;
    // A release may press a button: what About, Aiuto and Azzera leave is
    // checked right after their handler has run.
    const bool releases
        = input.type == QEvent::MouseButtonRelease || (input.type == QEvent::KeyRelease && !input.autorepeat);
    std::optional<Observation> before;
    if (releases && !input.ending)
        before = observe();
    const int about = m_aboutClicks;
    const int help = m_helpClicks;
    const int azzera = m_azzeraClicks;
    const std::int64_t steps = m_stepsRun;
    const std::int64_t ranBefore = threadTimes().running;

    if (input.mouse) {
        if (!input.window)
            return;
        qt_handleMouseEvent(input.window, input.at, input.window->mapToGlobal(QPointF(input.at)),
                            input.type == QEvent::MouseButtonPress ? Qt::MouseButtons(input.button) : Qt::NoButton,
                            input.button, input.type, Qt::NoModifier, input.timestamp);
    } else {
        // Keys go where the desktop sends them: to the window that has the
        // keyboard, which passes them to its focus widget or its open popup.
        QWindow* target = QGuiApplication::focusWindow();
        if (!target)
            return;
        qt_handleKeyEvent(target, input.type, input.key, Qt::KeyboardModifiers(input.modifiers), input.text,
                          input.autorepeat);
    }
    // How long the program took over one key or click, unless it waited.
    if (steps == m_stepsRun) {
        const std::int64_t ran = threadTimes().running - ranBefore;
        if (ran > m_slowestInputNs) {
            m_slowestInputNs = ran;
            m_slowestInputAction = input.action;
        }
    }
    // Other events were handled meanwhile, inside a wait, or the program has
    // ended: what the window shows is no longer this event's doing alone.
    if (!before || steps != m_stepsRun || m_endRequested || !programRunning())
        return;
    expectAfter(input.action, *before, about, help, azzera);
}

void ActionDriver::postInput(std::unique_ptr<InputEvent> input, bool ending)
{
    input->generation = m_generation;
    input->action = m_actionCount;
    input->ending = ending;
    QCoreApplication::postEvent(this, input.release());
}

void ActionDriver::pressKey(int key, int modifiers, const QString& text, int times)
{
    // A key held down repeats its press; the one release ends the repeats.
    for (int i = 0; i <= times; ++i) {
        auto input = std::make_unique<InputEvent>();
        input->type = i < times ? QEvent::KeyPress : QEvent::KeyRelease;
        input->key = key;
        input->modifiers = modifiers;
        input->text = text;
        input->autorepeat = i > 0 && i < times;
        postInput(std::move(input));
    }
}

void ActionDriver::typeText(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        // Printable ASCII has a key of its own; anything else comes as text,
        // as an input method delivers it.
        const int key = (c >= 0x20 && c < 0x7f) ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
        pressKey(key, 0, QString::fromUcs4(&c, 1), 1);
    }
}

void ActionDriver::click(QWindow* window, QPoint at, Qt::MouseButton button, bool twice, bool ending)
{
    if (!window)
        return;
    // Clicks far apart in time, unless a double click is meant.
    m_mouseTime += 5000;
    for (int i = 0; i < (twice ? 4 : 2); ++i) {
        auto input = std::make_unique<InputEvent>();
        input->mouse = true;
        input->type = i % 2 == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
        input->window = window;
        input->at = at;
        input->button = button;
        input->timestamp = ++m_mouseTime;
        postInput(std::move(input), ending);
    }
}

bool ActionDriver::programRunning() const
{
    return m_window && !m_window->isHidden();
}

void ActionDriver::clickControl(const Action& action, Qt::MouseButton button, bool twice)
{
    const auto found = m_window->findChildren<QWidget*>(action.control, Qt::FindDirectChildrenOnly);
    if (found.size() != 1)
        fail(QStringLiteral("no control named %1").arg(action.control));
    activateIfAsked(action);
    const QRect area = found.front()->geometry();
    const QPoint at(area.left() + int(area.width() * action.x), area.top() + int(area.height() * action.y));
    click(m_window->windowHandle(), at, button, twice);
}

void ActionDriver::activateIfAsked(const Action& action)
{
    // A desktop that activates a window on a click; on others the click
    // reaches a window that does not have the keyboard.
    if (action.activateFirst && !m_window->isActiveWindow())
        m_window->activateWindow();
}

void ActionDriver::closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void ActionDriver::checkGazetteer(bool full)
{
    const QFileInfo info(m_gazetteerPath);
    if (info.size() != m_gazetteerSize || info.lastModified() != m_gazetteerModified)
        fail(QStringLiteral("the gazetteer's size or time of change is not what it was"));
    if (!full)
        return;
    if (const QString journal = testsupport::journalBeside(m_gazetteerPath); !journal.isEmpty())
        fail(QStringLiteral("a file %1 lies beside the gazetteer").arg(journal));
    if (testsupport::fileHash(m_gazetteerPath) != m_gazetteerHash)
        fail(QStringLiteral("the gazetteer's bytes changed"));
}

void ActionDriver::fail(const QString& what, const QString& detail)
{
    std::fprintf(stderr, "action-driver: FAULT after action #%lld (seed %llu): %s\n",
                 static_cast<long long>(m_actionCount), static_cast<unsigned long long>(m_options.seed),
                 qPrintable(what));
    if (!detail.isEmpty())
        std::fprintf(stderr, "  the window: %s\n", qPrintable(detail));
    std::fprintf(stderr, "  the actions since the program last started (%lld, the last %zu shown):\n",
                 static_cast<long long>(m_actionsSinceStart), m_recent.size());
    for (const QString& line : m_recent)
        std::fprintf(stderr, "    %s\n", qPrintable(line));
    // The run's last action is its ending: one more replays every action up to this one.
    std::fprintf(stderr, "  replay: action_driver --seed %llu --actions %lld --replay\n",
                 static_cast<unsigned long long>(m_options.seed), static_cast<long long>(m_actionCount + 1));
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

void ActionDriver::printSummary() const
{
    QStringList seen;
    for (const auto& [situation, count] : m_situationsSeen)
        seen << QStringLiteral("%1 %2").arg(situationName(situation)).arg(count);
    std::printf("action-driver: seed %llu: %lld actions in %.1f s, %d program runs, %lld input events, "
                "longest wait for a posted event %.1f ms (the program busy for at most %.1f ms of one); "
                "the longest key or click %.1f ms (action #%lld); situations seen: %s\n",
                static_cast<unsigned long long>(m_options.seed), static_cast<long long>(m_actionCount),
                double(m_clock.elapsed()) / 1000.0, m_programRuns, static_cast<long long>(m_inputEvents),
                double(m_maxLatencyNs) / 1e6, double(m_maxBusyNs) / 1e6, double(m_slowestInputNs) / 1e6,
                static_cast<long long>(m_slowestInputAction), qPrintable(seen.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

} // namespace driver
