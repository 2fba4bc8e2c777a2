// Runs the tools that install, validate and package the program, and keeps
// what they said for the failure message.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace installtest {

struct Result {
    bool finished = false;
    int exitCode = -1;
    QByteArray output; // standard output and standard error together
};

Result run(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), int timeoutMs = 240000);

// The full path of `name` on PATH, or empty.
QString tool(const QString& name);

} // namespace installtest
