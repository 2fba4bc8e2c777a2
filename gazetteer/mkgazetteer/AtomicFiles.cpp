#include "gazetteer/mkgazetteer/AtomicFiles.h"

#include "gazetteer/mkgazetteer/GeneratorError.h"

#include <QSaveFile>

#include <memory>

namespace mkgazetteer {

void writeFilesAtomically(const std::vector<FileContent>& files)
{
    // A QSaveFile destroyed before commit() removes its temporary file.
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const FileContent& file : files) {
        auto save = std::make_unique<QSaveFile>(file.path);
        if (!save->open(QIODevice::WriteOnly))
            throw GeneratorError(file.path, 0, QStringLiteral("cannot write: %1").arg(save->errorString()));
        if (save->write(file.bytes) != file.bytes.size() || !save->flush())
            throw GeneratorError(file.path, 0, QStringLiteral("cannot write: %1").arg(save->errorString()));
        pending.push_back(std::move(save));
    }
    for (const auto& save : pending) {
        if (!save->commit())
            throw GeneratorError(save->fileName(), 0,
                                 QStringLiteral("cannot rename into place: %1").arg(save->errorString()));
    }
}

} // namespace mkgazetteer
