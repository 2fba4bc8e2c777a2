// Decodes the window's pictures at build time and writes them as C++ arrays of
// ready pixels, so that the program shows them without an image plugin: Qt
// looks for plugins, and loads one, as soon as anything reads an image file.
//
//   tarvosil_embedpictures <output.cpp> <function>=<picture file>...
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

namespace {

// The formats the decoders give for the pictures we carry.
const char* formatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Indexed8:
        return "QImage::Format_Indexed8";
    case QImage::Format_RGB32:
        return "QImage::Format_RGB32";
    case QImage::Format_ARGB32:
        return "QImage::Format_ARGB32";
    case QImage::Format_ARGB32_Premultiplied:
        return "QImage::Format_ARGB32_Premultiplied";
    default:
        return nullptr;
    }
}

void writeBytes(QTextStream& out, const uchar* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        out << unsigned(bytes[i]) << ((i % 32 == 31) ? ",\n" : ",");
    out << "\n";
}

bool writePicture(QTextStream& out, const QString& function, const QString& file)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(reader.errorString()));
        return false;
    }
    const char* format = formatName(image.format());
    if (!format) {
        std::fprintf(stderr, "%s: pixel format %d is not one we carry\n", qPrintable(file), int(image.format()));
        return false;
    }
    out << "// " << QFile(file).fileName().section(u'/', -1) << "\n";
    out << "alignas(16) const uchar " << function << "Pixels[] = {\n";
    writeBytes(out, image.constBits(), image.sizeInBytes());
    out << "};\n";
    if (image.colorCount() > 0) {
        out << "const QRgb " << function << "Colours[] = {\n";
        for (const QRgb colour : image.colorTable())
            out << "0x" << Qt::hex << colour << Qt::dec << "u,";
        out << "\n};\n";
    }
    out << "} // namespace\n\nQImage " << function << "()\n{\n";
    out << "    QImage image(" << function << "Pixels, " << image.width() << ", " << image.height() << ", "
        << image.bytesPerLine() << ", " << format << ");\n";
    if (image.colorCount() > 0)
        out << "    image.setColorTable(QList<QRgb>(std::begin(" << function << "Colours), std::end(" << function
            << "Colours)));\n";
    out << "    return image;\n}\n\nnamespace {\n\n";
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object lets QImageReader find the plugins that decode the sources.
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.cpp> <function>=<picture file>...\n", argv[0]);
        return 2;
    }
    QString text;
    QTextStream out(&text);
    out << "// Written at build time by tarvosil_embedpictures from the pictures in resources/.\n"
           "#include \"resources/CompiledPictures.h\"\n\n#include <QList>\n\n#include <iterator>\n\n"
           "namespace pictures {\n\nnamespace {\n\n";
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = argument.indexOf(u'=');
        if (equals <= 0) {
            std::fprintf(stderr, "%s: expected <function>=<picture file>\n", argv[i]);
            return 2;
        }
        if (!writePicture(out, argument.left(equals), argument.mid(equals + 1)))
            return 1;
    }
    out << "} // namespace\n\n} // namespace pictures\n";
    out.flush();

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
