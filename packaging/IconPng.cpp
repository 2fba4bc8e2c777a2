// Writes the window's emblem, kept as a Windows icon, as the PNG that the
// desktop's icon theme wants. Runs at build time only.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The application object lets QImageReader find the ICO plugin.
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon> <png> <size>\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const int size = QByteArray(argv[3]).toInt();

    QImageReader reader(input);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // An emblem drawn at another size belongs in another folder of the theme.
    if (image.width() != size || image.height() != size) {
        std::fprintf(stderr, "%s: %dx%d, not %dx%d\n", argv[1], image.width(), image.height(), size, size);
        return 1;
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
