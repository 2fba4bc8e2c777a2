// What the driver asks of the operating system, apart from Qt: a watchdog
// that ends a run whose event loop has stopped, the time its own thread has
// run, a write to standard error that is safe where little else is, and the
// call stack. Linux and Windows each have their own file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace driver {

// Nanoseconds this thread has run, and has spent ready to run while other
// processes had the processor (where the system tells; 0 elsewhere). A
// probe's delay does not count the second: on a busy machine it says nothing
// about the program.
struct ThreadTimes {
    std::int64_t running = 0;
    std::int64_t queued = 0;
};

ThreadTimes threadTimes();

// Calls onExpiry, which must end the process, unless armed again within the
// given seconds. A hang stops the event loop and every timer with it, so the
// watchdog cannot be one of Qt's timers.
void armWatchdog(unsigned seconds, void (*onExpiry)());
void disarmWatchdog();

void writeToStandardError(const char* text, std::size_t length);
void printCallStack();

} // namespace driver
