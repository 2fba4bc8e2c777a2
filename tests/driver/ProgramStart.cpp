#include "tests/driver/ProgramStart.h"

#include "app/Module1Main.h"
#include "state/Module1.h"
#include "tests/support/WindowFixture.h"
#include "ui/frmCAP_PREF.h"

#include <QCoreApplication>

namespace driver {

frmCAP_PREF* startProgram()
{
    testsupport::resetShared();
    Module1::Main();
    return Module1::frm_principale.data();
}

void endProgram()
{
    // Main ties the release to the end of the event loop; the next start ties it again.
    QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, qApp, nullptr);
    Module1::releaseAll();
}

} // namespace driver
