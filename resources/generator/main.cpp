// Draws the window's pictures into the resources folder given as the first
// argument. Run by regenerate.sh; the program itself uses only the outputs.
#include "IndexedFormats.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// A failed open and a short write both count as failure. Either one throws, so main reports it and
// ends with 1.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// No format is passed, so Qt chooses the writer from the file's suffix. A quality of -1 keeps that
// writer's default; the JPEGs below pass their own values.
void writeImage(const QString& path, const QImage& image, int quality = -1)
{
    if (!image.save(path, nullptr, quality))
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

int main(int argc, char* argv[])
{
    // Text needs fonts, and fonts need a platform; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built after the platform variable is set, because the platform is chosen
    // when the application is constructed. A value already in the environment is kept.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources directory>\n", argv[0]);
        return 2;
    }
    // The argument is decoded with the local 8-bit encoding. A relative path resolves against the
    // current directory.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    try {
        writeImage(out.filePath(QStringLiteral("background.jpg")), pictures::background(), 92);
        writeImage(out.filePath(QStringLiteral("logo.jpg")), pictures::logo(), 95);
        writeBytes(out.filePath(QStringLiteral("lamp_red.bmp")),
                   pictures::indexedBmp(pictures::lamp(QColor(255, 24, 0))));
        writeBytes(out.filePath(QStringLiteral("lamp_green.bmp")),
                   pictures::indexedBmp(pictures::lamp(QColor(0, 240, 40))));
        // Only the icon uses the 32-pixel emblem, which is drawn without smoothing. That lets the
        // icon's half-alpha cut give clean edges.
        writeBytes(out.filePath(QStringLiteral("tarvosil2.ico")), pictures::indexedIcon(pictures::emblem(32)));
        for (const int size : {48, 64, 128, 256}) {
            const QString dir = QStringLiteral("icons/%1x%1").arg(size);
            // mkpath creates both icons and the size folder as needed, and it succeeds when they
            // already exist.
            if (!out.mkpath(dir))
                throw std::runtime_error(("cannot create " + out.filePath(dir)).toStdString());
            writeImage(out.filePath(dir + QStringLiteral("/tarvosil2.png")), pictures::emblem(size));
        }
    } catch (const std::exception& error) {
        // The first failure stops the run. Files written before it stay on disk.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
