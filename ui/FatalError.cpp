#include "ui/FatalError.h"

#include "state/Module1.h"
#include "ui/frmCAP_PREF.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <cstdio>

namespace ui {

namespace {

bool hasWindowSystem()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

void reportFatalError(int number, const QString& description)
{
    const QString text = QStringLiteral("Errore %1: %2").arg(number).arg(description);
    std::fprintf(stderr, "tarvosil2: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);

    if (hasWindowSystem())
        QMessageBox::critical(nullptr, QStringLiteral("tarvosil 2"), text);

    // A wait that is still pending finds the window closed and leaves it alone.
    if (Module1::frm_principale)
        Module1::frm_principale->hide();
    // Queued, so that it also ends a run whose event loop has not started yet.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

} // namespace ui
