#include "bench/FirstPaint.h"

#include "bench/ProcessMemory.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace bench {

namespace {

std::int64_t g_main = 0;
std::int64_t g_application = 0;
std::int64_t g_shown = 0;

} // namespace

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

FirstPaintApplication::FirstPaintApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    g_application = monotonicNs();
}

void FirstPaintApplication::markMain()
{
    g_main = monotonicNs();
}

void FirstPaintApplication::markShown()
{
    g_shown = monotonicNs();
}

bool FirstPaintApplication::notify(QObject* receiver, QEvent* event)
{
    // The paint events of a window are sent from inside the handling of an
    // expose or update request, which also flushes the backing store to the
    // window system; the outermost return after one is the end of the paint.
    if (!m_reported && event->type() == QEvent::Paint && receiver->isWidgetType()
        && static_cast<QWidget*>(receiver)->isWindow())
        m_windowPainted = true;
    ++m_depth;
    const bool result = QApplication::notify(receiver, event);
    --m_depth;
    if (m_windowPainted && m_depth == 0 && !m_reported) {
        m_reported = true;
        report();
    }
    return result;
}

void FirstPaintApplication::report()
{
    const std::int64_t painted = monotonicNs();
    const ProcessMemory memory = ProcessMemory::current();
    std::printf("first-paint main=%lld application=%lld shown=%lld painted=%lld rss=%ld hwm=%ld anon=%ld file=%ld\n",
                static_cast<long long>(g_main), static_cast<long long>(g_application), static_cast<long long>(g_shown),
                static_cast<long long>(painted), memory.rssKb, memory.hwmKb, memory.anonKb, memory.fileKb);
    std::fflush(stdout);
    exit(0);
}

} // namespace bench
