// What the fault cases ask the operating system about a run of the program:
// how it holds the gazetteer open, its memory, and whether it can be run as
// a user without rights. Linux and Windows each have their own file.
#pragma once

#include <QString>
#include <QStringList>

namespace faults {

// How this process holds `gazetteer` open: "read-only", "read-write" or "not open".
QString gazetteerAccess(const QString& gazetteer);

// The most memory this process has held resident, in KiB; -1 if unknown.
qint64 peakResidentKiB();

// Who this process runs as: on Linux the user's number ("1000"), on Windows
// the user's security identifier ("S-1-5-21-...").
QString userId();

// Changes `program` and `arguments` so that the program runs as a user
// without rights, who cannot write to a read-only file. Returns whether it
// will, and who the program then runs as, as userId() would say it.
bool runAsUserWithoutRights(QString& program, QStringList& arguments, QString* userIdThen);

} // namespace faults
