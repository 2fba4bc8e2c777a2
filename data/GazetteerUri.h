// The name the gazetteer is handed to SQLite by: a file: URI, so that
// nothing in the name is read as anything but the path, and so that reading
// the file leaves nothing beside it. Opening read-only, as the database does,
// is enough for a file in rollback-journal mode. For a file in
// write-ahead-log mode SQLite would create its -wal and -shm files next to
// it, and leave the -wal behind, so such a file is opened as immutable: read
// as it stands, without locks, and without whatever a stray -wal file beside
// it may hold.
#pragma once

#include <QByteArray>
#include <QString>

namespace dao {

// The URI to open `path` by, with SQLITE_OPEN_URI and SQLITE_OPEN_READONLY.
QByteArray gazetteerUri(const QString& path);

} // namespace dao
