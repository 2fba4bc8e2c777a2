// The window's pictures: compiled in as decoded pixels, they are the same
// pixels the picture files decode to, and showing the window looks for no
// image plugin.
#include "resources/CompiledPictures.h"
#include "ui/frmCAP_PREF.h"

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace {

QString sourceFile(const QString& name)
{
    return QStringLiteral(TARVOSIL_PICTURE_SOURCES "/") + name;
}

// What Qt's plugin loader says, kept while a check watches it.
QMutex g_lock;
QStringList g_pluginMessages;
QtMessageHandler g_previousHandler = nullptr;

void keepPluginMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.core.")) {
        QMutexLocker locker(&g_lock);
        g_pluginMessages.append(message);
        return;
    }
    g_previousHandler(type, context, message);
}

QStringList pluginMessagesAbout(const QString& folder)
{
    QMutexLocker locker(&g_lock);
    return g_pluginMessages.filter(QStringLiteral("/") + folder);
}

bool mapsAnImagePlugin()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class tst_Pictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: once anything in this process reads an image file, the plugins
    // have been looked for and the check can no longer see it.
    void windowLooksForNoImagePlugin();
    void samePixelsAsTheFiles_data();
    void samePixelsAsTheFiles();
    void sourceFiles_data();
    void sourceFiles();
};

void tst_Pictures::windowLooksForNoImagePlugin()
{
    g_previousHandler = qInstallMessageHandler(keepPluginMessages);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.factoryloader.debug=true\n"
                                                    "qt.core.library.debug=true"));
    {
        frmCAP_PREF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.grab().isNull());
        QVERIFY(!window.windowIcon().isNull());
    }
    const QStringList imageFormats = pluginMessagesAbout(QStringLiteral("imageformats"));
    const QStringList iconEngines = pluginMessagesAbout(QStringLiteral("iconengines"));
    QVERIFY2(imageFormats.isEmpty(), qPrintable(imageFormats.join(u'\n')));
    QVERIFY2(iconEngines.isEmpty(), qPrintable(iconEngines.join(u'\n')));
    QVERIFY(!mapsAnImagePlugin());

    // The same watch sees a picture file being read: the check above can fail.
    QImageReader reader(sourceFile(QStringLiteral("logo.jpg")));
    QVERIFY(!reader.read().isNull());
    const QStringList afterReading = pluginMessagesAbout(QStringLiteral("imageformats"));
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(!afterReading.isEmpty(), "the plugin loader's messages were not seen");
    QVERIFY(mapsAnImagePlugin());
}

void tst_Pictures::samePixelsAsTheFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QImage>("compiled");
    QTest::newRow("background") << "background.jpg" << pictures::background();
    QTest::newRow("logo") << "logo.jpg" << pictures::logo();
    QTest::newRow("red lamp") << "lamp_red.bmp" << pictures::lampRed();
    QTest::newRow("green lamp") << "lamp_green.bmp" << pictures::lampGreen();
    QTest::newRow("emblem") << "tarvosil2.ico" << pictures::emblem();
}

void tst_Pictures::samePixelsAsTheFiles()
{
    QFETCH(QString, file);
    QFETCH(QImage, compiled);

    QImageReader reader(sourceFile(file));
    const QImage fromFile = reader.read();
    QVERIFY2(!fromFile.isNull(), qPrintable(reader.errorString()));

    QCOMPARE(compiled.size(), fromFile.size());
    QCOMPARE(compiled.format(), fromFile.format());
    QCOMPARE(compiled.colorTable(), fromFile.colorTable());
    // The pixels of each line, without the padding that ends a line.
    const qsizetype pixelBytes = qsizetype(fromFile.width()) * fromFile.depth() / 8;
    for (int y = 0; y < fromFile.height(); ++y) {
        const uchar* expected = fromFile.constScanLine(y);
        QVERIFY2(std::equal(expected, expected + pixelBytes, compiled.constScanLine(y)),
                 qPrintable(QStringLiteral("line %1 differs").arg(y)));
    }
    QVERIFY(compiled == fromFile);
    // As the window shows it.
    QCOMPARE(QPixmap::fromImage(compiled).toImage(), QPixmap::fromImage(fromFile).toImage());
}

void tst_Pictures::sourceFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("colours"); // 0: true colour

    QTest::newRow("background") << "background.jpg" << QByteArray("jpeg") << QSize(497, 299) << 0;
    QTest::newRow("logo") << "logo.jpg" << QByteArray("jpeg") << QSize(78, 32) << 0;
    QTest::newRow("red lamp") << "lamp_red.bmp" << QByteArray("bmp") << QSize(58, 26) << 256;
    QTest::newRow("green lamp") << "lamp_green.bmp" << QByteArray("bmp") << QSize(58, 26) << 256;
    QTest::newRow("emblem") << "tarvosil2.ico" << QByteArray("ico") << QSize(32, 32) << 0;
}

void tst_Pictures::sourceFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(int, colours);

    QImageReader reader(sourceFile(file));
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    if (colours > 0) {
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorCount(), colours);
    }
    if (format == "ico") {
        // Transparent corners around the emblem, and 256 colours in the file.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QFile icon(sourceFile(file));
        QVERIFY(icon.open(QIODevice::ReadOnly));
        const QByteArray bytes = icon.readAll();
        // The directory entry, then the bitmap header: 8 bits per pixel, 256 colours.
        const auto word = [&bytes](int at) { return quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8; };
        QCOMPARE(word(6 + 4), 1); // planes
        QCOMPARE(word(6 + 6), 8); // bits per pixel
        QCOMPARE(word(22 + 14), 8);
        QCOMPARE(word(22 + 32), 256); // colours used
    }
}

QTEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
