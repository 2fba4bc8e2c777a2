#include "tests/driver/PlatformServices.h"

#include <csignal>
#include <cstdio>
#include <ctime>

#include <execinfo.h>
#include <unistd.h>

namespace driver {

namespace {

void (*g_onExpiry)() = nullptr;

void onAlarm(int)
{
    g_onExpiry();
}

} // namespace

ThreadTimes threadTimes()
{
    ThreadTimes times;
    // The kernel's own count of the running time lags by up to a tick.
    timespec cpu{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0)
        times.running = std::int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return times;
    unsigned long long running = 0;
    unsigned long long queued = 0;
    if (std::fscanf(file, "%llu %llu", &running, &queued) == 2)
        times.queued = static_cast<std::int64_t>(queued);
    std::fclose(file);
    return times;
}

// An alarm, not a thread: a thread here upsets the leak checker's walk of
// thread-local storage at exit.
void armWatchdog(unsigned seconds, void (*onExpiry)())
{
    if (g_onExpiry != onExpiry) {
        g_onExpiry = onExpiry;
        std::signal(SIGALRM, &onAlarm);
    }
    alarm(seconds);
}

void disarmWatchdog()
{
    alarm(0);
}

void writeToStandardError(const char* text, std::size_t length)
{
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, length);
}

void printCallStack()
{
    void* frames[200];
    backtrace_symbols_fd(frames, backtrace(frames, 200), STDERR_FILENO);
}

} // namespace driver
