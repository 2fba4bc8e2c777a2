// The Debian package that cpack makes from the installed tree: its name and
// version, the dependencies that dpkg-shlibdeps found in the program, and the
// files a fresh machine needs to run it.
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
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-C"), QStringLiteral(BUILD_CONFIG),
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

QTEST_MAIN(tst_DebianPackage)
#include "tst_debianpackage.moc"
