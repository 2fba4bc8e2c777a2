// The Debian package that cpack makes from the installed tree: its name and
// version, the dependencies that dpkg-shlibdeps found in the program, the
// files a fresh machine needs to run it, and its program's symbols, which
// ship apart in a zip.
#include "tarvosil_version.h"
#include "tests/install/Commands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_DebianPackage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileNameCarriesTheVersion();
    void dependencies_data();
    void dependencies();
    void contents_data();
    void contents();
    void symbolsApart();

private:
    QString field(const QString& name) const;

    QTemporaryDir m_output;
    QString m_package;
    QString m_listing;
};

void tst_DebianPackage::initTestCase()
{
    // What CPack's DEB generator needs besides itself.
    for (const char* name : {"dpkg-deb", "dpkg-shlibdeps", "file"}) {
        if (installtest::tool(QString::fromLatin1(name)).isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("%1 is not installed (packages dpkg-dev and file)").arg(QLatin1String(name))));
    }
    QVERIFY(m_output.isValid());
    const installtest::Result cpack = installtest::run(
        QStringLiteral(CPACK_COMMAND_PATH),
        {QStringLiteral("-G"), QStringLiteral("DEB;ZIP"), QStringLiteral("-C"), QStringLiteral(BUILD_CONFIG),
         QStringLiteral("--config"), QStringLiteral(BUILD_DIRECTORY "/CPackConfig.cmake"), QStringLiteral("-B"),
         m_output.path()});
    QVERIFY2(cpack.finished && cpack.exitCode == 0, cpack.output.constData());

    const QStringList packages = QDir(m_output.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QVERIFY2(packages.size() == 1, qPrintable(packages.join(QLatin1Char(' '))));
    m_package = QDir(m_output.path()).filePath(packages.first());

    const installtest::Result listing
        = installtest::run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_package});
    QVERIFY2(listing.finished && listing.exitCode == 0, listing.output.constData());
    m_listing = QString::fromUtf8(listing.output);
}

QString tst_DebianPackage::field(const QString& name) const
{
    const installtest::Result result
        = installtest::run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, name});
    return result.exitCode == 0 ? QString::fromUtf8(result.output).trimmed() : QString();
}

void tst_DebianPackage::fileNameCarriesTheVersion()
{
    const installtest::Result architecture
        = installtest::run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QCOMPARE(architecture.exitCode, 0);
    QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(TARVOSIL_VERSION));
    QCOMPARE(
        QFileInfo(m_package).fileName(),
        QStringLiteral("tarvosil2_" TARVOSIL_VERSION "_%1.deb").arg(QString::fromUtf8(architecture.output).trimmed()));
}

void tst_DebianPackage::dependencies_data()
{
    QTest::addColumn<QString>("package");
    QTest::newRow("Qt widgets") << "libqt6widgets6";
    QTest::newRow("Qt GUI, with the platform and picture plugins") << "libqt6gui6";
    QTest::newRow("Qt core") << "libqt6core6";
    QTest::newRow("SQLite") << "libsqlite3-0";
    QTest::newRow("C++ runtime") << "libstdc++6";
    QTest::newRow("fonts the window asks for by name") << "fonts-liberation2";
}

void tst_DebianPackage::dependencies()
{
    QFETCH(QString, package);
    QStringList names;
    for (const QString& dependency : field(QStringLiteral("Depends")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << dependency.trimmed().section(QLatin1Char(' '), 0, 0);
    QVERIFY2(names.contains(package), qPrintable(names.join(QLatin1String(", "))));
}

void tst_DebianPackage::contents_data()
{
    QTest::addColumn<QString>("entry");
    const QString programDir = QStringLiteral("./usr/" INSTALL_PROGRAM_DIR "/");
    QTest::newRow("program") << programDir + "tarvosil2";
    QTest::newRow("gazetteer beside the program") << programDir + "comuni1.MDB";
    QTest::newRow("command linked to the program")
        << QStringLiteral("./usr/" INSTALL_BINDIR "/tarvosil2 -> ../" INSTALL_PROGRAM_DIR "/tarvosil2");
    QTest::newRow("desktop entry") << QStringLiteral("./usr/" INSTALL_DATADIR "/applications/" TARVOSIL_APP_ID
                                                     ".desktop");
    QTest::newRow("AppStream data") << QStringLiteral("./usr/" INSTALL_DATADIR "/metainfo/" TARVOSIL_APP_ID
                                                      ".metainfo.xml");
    QTest::newRow("menu icon") << QStringLiteral("./usr/" INSTALL_DATADIR "/icons/hicolor/48x48/apps/" TARVOSIL_APP_ID
                                                 ".png");
    QTest::newRow("copyright, where Debian looks for it") << QStringLiteral("./usr/share/doc/tarvosil2/copyright");
}

void tst_DebianPackage::contents()
{
    QFETCH(QString, entry);
    // dpkg-deb lists one file a line, its path last.
    bool found = false;
    for (const QString& line : m_listing.split(QLatin1Char('\n')))
        found = found || line.endsWith(QLatin1Char(' ') + entry);
    QVERIFY2(found, qPrintable(m_listing));
}

namespace {

// The checksum a debug link carries: CRC-32 as zlib computes it.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray sectionHeaders(const QString& file)
{
    return installtest::run(QStringLiteral("objdump"), {QStringLiteral("--section-headers"), file}).output;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_DebianPackage::symbolsApart()
{
    // The program the package installs carries no debug information, only a
    // link to its symbols file: its name, then its checksum after padding to
    // four bytes. The symbols zip holds that file where the package puts the
    // program, so that unpacked at the root it lies beside it.
    const QString unpacked = m_output.filePath(QStringLiteral("unpacked"));
    const QString relativeProgram = QStringLiteral("usr/" INSTALL_PROGRAM_DIR "/tarvosil2");
    const installtest::Result package
        = installtest::run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_package, unpacked});
    QVERIFY2(package.exitCode == 0, package.output.constData());
    const QString symbolsZip = m_package.chopped(int(qstrlen(".deb"))) + QStringLiteral("-debug.zip");
    const installtest::Result symbols
        = installtest::run(QStringLiteral("unzip"), {QStringLiteral("-q"), symbolsZip, QStringLiteral("-d"), unpacked});
    QVERIFY2(symbols.exitCode == 0, symbols.output.constData());

    const QString program = QDir(unpacked).filePath(relativeProgram);
    const QString symbolsFile = program + QStringLiteral(".debug");
    QVERIFY2(!sectionHeaders(program).contains(".debug_info"), "the packaged program carries debug information");
    QVERIFY2(sectionHeaders(symbolsFile).contains(".debug_info"), "the symbols file carries no debug information");

    const QString link = m_output.filePath(QStringLiteral("debuglink"));
    const installtest::Result dump = installtest::run(
        QStringLiteral("objcopy"), {QStringLiteral("--dump-section"), QStringLiteral(".gnu_debuglink=") + link, program,
                                    m_output.filePath(QStringLiteral("scratch"))});
    QVERIFY2(dump.exitCode == 0, dump.output.constData());
    const QByteArray section = readAll(link);
    const QByteArray name = section.left(section.indexOf('\0'));
    QCOMPARE(name, QByteArray("tarvosil2.debug"));
    QCOMPARE(section.size() % 4, 0);
    const QByteArray stored = section.right(4);
    const quint32 checksum = quint32(quint8(stored[0])) | quint32(quint8(stored[1])) << 8
                             | quint32(quint8(stored[2])) << 16 | quint32(quint8(stored[3])) << 24;
    QCOMPARE(checksum, crc32(readAll(symbolsFile)));
}

QTEST_MAIN(tst_DebianPackage)
#include "tst_debianpackage.moc"
