// What a test compares to show that a file was left alone: its bytes, and the
// names in its directory (a journal or WAL file would appear there).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// The SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileHash(const QString& path);

// The suffix (-journal, -wal or -shm) of a file SQLite left beside the
// database at `path`, or an empty string when there is none.
QString journalBeside(const QString& path);

// Every name in the directory, hidden ones too, sorted.
QStringList directoryListing(const QString& directory);

} // namespace testsupport
