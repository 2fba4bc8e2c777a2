#include "tests/driver/EventTiming.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QMetaObject>

namespace driver {

namespace {

std::int64_t now()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

} // namespace

bool TimedApplication::notify(QObject* receiver, QEvent* event)
{
    if (m_watchStart < 0)
        return QApplication::notify(receiver, event);
    const std::int64_t start = now();
    const QEvent::Type type = event->type(); // the event may be gone afterwards
    const char* receiverClass = receiver->metaObject()->className();
    const bool result = QApplication::notify(receiver, event);
    // An event that began before the watch (the one whose handler runs a
    // timed reset's wait) is not what delayed the probe.
    const std::int64_t took = now() - start;
    if (m_watchStart >= 0 && start >= m_watchStart && took > m_slowestNs) {
        m_slowestNs = took;
        m_slowest = QStringLiteral("%1 %2: %3 ms")
                        .arg(QLatin1String(receiverClass),
                             QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)))
                        .arg(double(took) / 1e6, 0, 'f', 1);
    }
    return result;
}

void TimedApplication::startWatching()
{
    m_watchStart = now();
    m_slowestNs = 0;
    m_slowest = QStringLiteral("none");
}

QString TimedApplication::slowestEvent() const
{
    return m_slowest;
}

} // namespace driver
