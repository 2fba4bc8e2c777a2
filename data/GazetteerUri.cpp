#include "data/GazetteerUri.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dao {

namespace {

// The database header: its magic text, then at offset 19 the file format's
// read version, which is 2 for write-ahead-log mode.
constexpr QByteArrayView kMagic("SQLite format 3\0", 16);
constexpr qsizetype kReadVersionOffset = 19;
constexpr char kWriteAheadLog = 2;

bool inWriteAheadLogMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // SQLite's own open then says why
    const QByteArray header = file.read(kReadVersionOffset + 1);
    return header.size() == kReadVersionOffset + 1 && header.startsWith(kMagic)
           && header.at(kReadVersionOffset) == kWriteAheadLog;
}

// A file: URI for the path. Every byte but the unreserved ones, '/' and ':'
// is percent-encoded, so nothing in the name reads as a query or a
// fragment. A drive path (C:/...) and a share (//server/...) both get the
// empty authority that SQLite accepts.
QByteArray fileUri(const QString& path)
{
    QByteArray encoded
        = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()).toUtf8().toPercentEncoding("/:");
    if (!encoded.startsWith('/'))
        encoded.prepend('/');
    return "file://" + encoded;
}

} // namespace

QByteArray gazetteerUri(const QString& path)
{
    // Always a URI: SQLite may be built to read a plain name that begins
    // with "file:" as one, so the name is spelled out where nothing in it
    // can be taken for anything but the path.
    QByteArray uri = fileUri(path);
    if (inWriteAheadLogMode(path))
        uri += "?immutable=1";
    return uri;
}

} // namespace dao
