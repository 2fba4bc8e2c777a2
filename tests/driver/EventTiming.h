// How long the program takes over each event while a probe of the driver is
// on its way: when the probe comes late, the slowest event in between tells
// what held the event loop up.
#pragma once

#include <QApplication>
#include <QString>

#include <cstdint>

namespace driver {

class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

    // From now on, the slowest event delivered whole.
    void startWatching();
    // The slowest event since startWatching(), as "<receiver class> <event type>: N ms".
    QString slowestEvent() const;

private:
    std::int64_t m_watchStart = -1;
    std::int64_t m_slowestNs = 0;
    QString m_slowest;
};

} // namespace driver
