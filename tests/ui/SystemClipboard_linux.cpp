#include "tests/ui/SystemClipboard.h"

#include <QProcess>
#include <QTest>

namespace testsupport {

QString systemClipboardText()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    // Not waitForFinished: it would hold up the program that is to answer.
    if (!xclip.waitForStarted() || !QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000)) {
        qWarning("xclip did not answer");
        xclip.kill();
        xclip.waitForFinished();
        return QString();
    }
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return QString();
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

} // namespace testsupport
