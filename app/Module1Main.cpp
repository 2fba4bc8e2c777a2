#include "app/Module1Main.h"

#include "state/Module1.h"
#include "ui/FatalError.h"
#include "ui/frmCAP_PREF.h"

#include "tarvosil_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace Module1 {

void Main()
{
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVOSIL_VERSION));
    // Ties the window to its menu entry and icon where the desktop asks for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVOSIL_APP_ID));
    ui::guarded([] {
        percorso_db = databasePathFor(QCoreApplication::applicationDirPath());
        db_comuni = dao::DBEngine().OpenDatabase(percorso_db);
        frm_principale = new frmCAP_PREF;
        // The window is released only once the event loop has ended, when no
        // handler of it can still be running.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &releaseAll);
        frm_principale->show();
    });
}

QString databasePathFor(const QString& executableDir)
{
    // QDir joins without doubling the separator when the directory is the root.
    return QDir::toNativeSeparators(QDir(executableDir).filePath(QLatin1StringView(kDatabaseFileName)));
}

void releaseAll()
{
    delete frm_principale.data();
    rs_regione.reset();
    rs_dettaglio.reset();
    rs_ricerca.reset();
    db_comuni.reset();
}

} // namespace Module1
