// The application object of the start-up probes. It notices when the first
// top-level window has been painted and handed to the window system, writes
// one line with the moments of start-up (CLOCK_MONOTONIC, which the launcher
// shares) and the resident memory to standard output, and ends the run.
#pragma once

#include <QApplication>

#include <cstdint>

namespace bench {

// Nanoseconds of CLOCK_MONOTONIC: the same clock in every process.
std::int64_t monotonicNs();

class FirstPaintApplication final : public QApplication {
public:
    FirstPaintApplication(int& argc, char** argv);

    // Start-up milestones reported with the first paint. `main` is taken by
    // the caller before the application object exists.
    static void markMain();
    static void markShown();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report();

    int m_depth = 0;
    bool m_windowPainted = false;
    bool m_reported = false;
};

} // namespace bench
