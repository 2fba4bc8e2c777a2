#include "tests/driver/PlatformServices.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <io.h>
#include <windows.h>

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<Clock::rep> g_deadline{Clock::duration::max().count()};
std::atomic<void (*)()> g_onExpiry{nullptr};

// Windows has no alarm: a thread of its own looks at the deadline, and
// arming the watchdog only moves it, which costs no system call.
void watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (Clock::now().time_since_epoch().count() > g_deadline.load())
            g_onExpiry.load()();
    }
}

} // namespace

ThreadTimes threadTimes()
{
    ThreadTimes times;
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        const auto ticks
            = [](const FILETIME& time) { return (std::int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime; };
        // In units of 100 nanoseconds.
        times.running = (ticks(kernel) + ticks(user)) * 100;
    }
    return times;
}

void armWatchdog(unsigned seconds, void (*onExpiry)())
{
    g_deadline = (Clock::now() + std::chrono::seconds(seconds)).time_since_epoch().count();
    if (g_onExpiry.exchange(onExpiry) == nullptr)
        std::thread(&watch).detach();
}

void disarmWatchdog()
{
    g_deadline = Clock::duration::max().count();
}

void writeToStandardError(const char* text, std::size_t length)
{
    [[maybe_unused]] const auto written = _write(2, text, static_cast<unsigned>(length));
}

// Addresses only: Windows names them only through a debugging library. The
// driver is never installed, so nothing strips it: a RelWithDebInfo build
// keeps its debug information, a Release build its symbol table, which names
// functions but not lines. The addresses are those of the running image,
// moved by address space randomisation: less the load address printed first
// and plus the image base that `objdump -p` shows, they are what
// `addr2line -f -e action_driver.exe` reads.
void printCallStack()
{
    std::fprintf(stderr, "  executable loaded at %p\n", static_cast<void*>(GetModuleHandleW(nullptr)));
    void* frames[62];
    const USHORT count = CaptureStackBackTrace(0, 62, frames, nullptr);
    for (USHORT i = 0; i < count; ++i)
        std::fprintf(stderr, "  #%u %p\n", unsigned(i), frames[i]);
    std::fflush(stderr);
}

} // namespace driver
