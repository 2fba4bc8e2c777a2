// The tree that `cmake --install` lays out under /usr, installed into a
// temporary DESTDIR: the program with its gazetteer, the command that starts
// it, and what the desktop needs to list it in its menus.
#include "tarvosil_version.h"
#include "tests/install/Commands.h"
#include "tests/support/FixtureDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <filesystem>

namespace {

QString appId()
{
    return QStringLiteral(TARVOSIL_APP_ID);
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// The value of `key` in the main group of a desktop entry.
QString desktopValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

// The text of the first element named `name`, or with `attribute` its value.
QString xmlValue(const QString& path, const QString& name, const QString& attribute = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            return attribute.isEmpty() ? xml.readElementText() : xml.attributes().value(attribute).toString();
    }
    return {};
}

// What a desktop session gives a program: a display (here offscreen) and a
// private runtime directory, so that Qt has nothing to complain about. Qt's
// own warnings go to standard error too, not to the system journal.
QProcessEnvironment sessionEnvironment(const QString& runtimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    return environment;
}

} // namespace

class tst_InstalledTree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void programBesideItsGazetteer();
    void commandIsARelativeLinkToTheProgram();
    void icons_data();
    void icons();
    void desktopEntry();
    void appStreamData();
    void startsThroughTheCommandFromAnotherDirectory();
    void aCopyBesideTheCommandFindsNoGazetteer();

private:
    // A path under the installed prefix, /usr inside DESTDIR.
    QString installed(const QString& relative) const;

    QTemporaryDir m_destdir;
};

QString tst_InstalledTree::installed(const QString& relative) const
{
    return m_destdir.path() + QStringLiteral("/usr/") + relative;
}

void tst_InstalledTree::initTestCase()
{
    QVERIFY(m_destdir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_destdir.path());
    const installtest::Result install
        = installtest::run(QStringLiteral(CMAKE_COMMAND_PATH),
                           {QStringLiteral("--install"), QStringLiteral(BUILD_DIRECTORY), QStringLiteral("--config"),
                            QStringLiteral(BUILD_CONFIG), QStringLiteral("--prefix"), QStringLiteral("/usr")},
                           environment);
    QVERIFY2(install.finished && install.exitCode == 0, install.output.constData());
}

void tst_InstalledTree::programBesideItsGazetteer()
{
    const QString programDir = installed(QStringLiteral(INSTALL_PROGRAM_DIR));
    const QFileInfo program(programDir + QStringLiteral("/tarvosil2"));
    QVERIFY2(program.isFile() && !program.isSymLink() && program.isExecutable(), qPrintable(program.filePath()));
    const QFileInfo gazetteer(programDir + QStringLiteral("/comuni1.MDB"));
    QVERIFY2(gazetteer.isFile() && !gazetteer.isSymLink(), qPrintable(gazetteer.filePath()));
    // The program is not compared: installing rewrites its run path.
    QCOMPARE(digest(gazetteer.filePath()), digest(testsupport::gazetteerFile()));
}

void tst_InstalledTree::commandIsARelativeLinkToTheProgram()
{
    const QString command = installed(QStringLiteral(INSTALL_BINDIR "/tarvosil2"));
    QVERIFY2(QFileInfo(command).isSymLink(), qPrintable(command));
    // Relative, or it would point outside DESTDIR and outside a moved prefix.
    const std::filesystem::path target = std::filesystem::read_symlink(command.toStdString());
    QVERIFY2(target.is_relative(), target.c_str());
    QCOMPARE(QFileInfo(command).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral(INSTALL_PROGRAM_DIR "/tarvosil2"))).canonicalFilePath());
}

void tst_InstalledTree::icons_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void tst_InstalledTree::icons()
{
    QFETCH(int, size);
    const QString path
        = installed(QStringLiteral(INSTALL_DATADIR "/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId()));
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // The emblem is round: see-through in the corners, solid in the middle.
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    if (size == 32) {
        const QImage emblem(QStringLiteral(ICON_SOURCE));
        QVERIFY(!emblem.isNull());
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), emblem.convertToFormat(QImage::Format_ARGB32));
    }
}

void tst_InstalledTree::desktopEntry()
{
    const QString entry = installed(QStringLiteral(INSTALL_DATADIR "/applications/") + appId() + ".desktop");
    QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
    QCOMPARE(desktopValue(entry, QStringLiteral("Name")), QStringLiteral("tarvosil 2"));
    QCOMPARE(desktopValue(entry, QStringLiteral("Icon")), appId());
    const QString command = desktopValue(entry, QStringLiteral("Exec"));
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral(INSTALL_BINDIR "/") + command)), qPrintable(command));

    const QString validator = installtest::tool(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    const installtest::Result result = installtest::run(validator, {entry});
    QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
    // Warnings and hints leave the exit code alone.
    QVERIFY2(result.output.isEmpty(), result.output.constData());
}

void tst_InstalledTree::appStreamData()
{
    const QString metainfo = installed(QStringLiteral(INSTALL_DATADIR "/metainfo/") + appId() + ".metainfo.xml");
    QVERIFY2(QFileInfo::exists(metainfo), qPrintable(metainfo));
    QCOMPARE(xmlValue(metainfo, QStringLiteral("id")), appId());
    const QString launchable = xmlValue(metainfo, QStringLiteral("launchable"));
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral(INSTALL_DATADIR "/applications/") + launchable)),
             qPrintable(launchable));
    const QString binary = xmlValue(metainfo, QStringLiteral("binary"));
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral(INSTALL_BINDIR "/") + binary)), qPrintable(binary));
    // The version is kept as written, "1.00", not normalised to "1.0".
    QCOMPARE(QStringLiteral(TARVOSIL_VERSION), QStringLiteral("1.00"));
    QCOMPARE(xmlValue(metainfo, QStringLiteral("release"), QStringLiteral("version")),
             QStringLiteral(TARVOSIL_VERSION));

    const QString validator = installtest::tool(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (package appstream)");
    // The whole tree, so that the desktop entry and icons it names are
    // checked too. Offline: the screenshot's address is where it will be
    // published, not somewhere this machine can reach.
    const installtest::Result result
        = installtest::run(validator, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                       QStringLiteral("--strict"), m_destdir.path()});
    QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
}

void tst_InstalledTree::startsThroughTheCommandFromAnotherDirectory()
{
    QTemporaryDir workingDir;
    QTemporaryDir runtimeDir;
    // A broken gazetteer where the user happens to be must not be the one opened.
    QFile decoy(QDir(workingDir.path()).filePath(QStringLiteral("comuni1.MDB")));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.write("not a database");
    decoy.close();

    QProcess program;
    program.setWorkingDirectory(workingDir.path());
    program.setProcessEnvironment(sessionEnvironment(runtimeDir.path()));
    program.start(installed(QStringLiteral(INSTALL_BINDIR "/tarvosil2")), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // Read once: QVERIFY2 evaluates its message even when the check passes.
    const bool stillRunning = !program.waitForFinished(1500);
    const QByteArray errors = program.readAllStandardError();
    program.kill();
    program.waitForFinished();
    QVERIFY2(stillRunning, errors.constData());
    QVERIFY2(errors.isEmpty(), errors.constData());
}

void tst_InstalledTree::aCopyBesideTheCommandFindsNoGazetteer()
{
    // The command works only because the program looks beside its real file,
    // not beside the link that started it: a copy in the same place fails.
    const QString copy = installed(QStringLiteral(INSTALL_BINDIR "/tarvosil2-copy"));
    QVERIFY(QFile::copy(installed(QStringLiteral(INSTALL_PROGRAM_DIR "/tarvosil2")), copy));
    QTemporaryDir runtimeDir;

    QProcess program;
    program.setProcessEnvironment(sessionEnvironment(runtimeDir.path()));
    program.start(copy, {});
    QVERIFY(program.waitForFinished(20000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    const QString expected = QFileInfo(copy).canonicalPath() + QStringLiteral("/comuni1.MDB");
    QFile::remove(copy);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(errors.contains(expected), qPrintable(errors));
}

QTEST_MAIN(tst_InstalledTree)
#include "tst_installedtree.moc"
