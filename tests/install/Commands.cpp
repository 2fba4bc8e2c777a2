#include "tests/install/Commands.h"

#include <QProcess>
#include <QStandardPaths>

namespace installtest {

Result run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Result result;
    result.finished = process.waitForStarted() && process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll();
    if (!result.finished)
        result.output
            += "\n(" + program.toLocal8Bit() + " did not finish: " + process.errorString().toLocal8Bit() + ")";
    return result;
}

QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace installtest
