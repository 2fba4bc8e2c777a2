// Writes a set of files so that none is ever half-written: each is written
// whole under a temporary name beside it, and only when all are written are
// they renamed into place, one after the other.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace mkgazetteer {

struct FileContent {
    QString path;
    QByteArray bytes;
};

// Throws GeneratorError; a failure before the renames leaves every file as it was.
void writeFilesAtomically(const std::vector<FileContent>& files);

} // namespace mkgazetteer
