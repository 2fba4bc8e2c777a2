// Start-up: where the gazetteer is looked for, what a bad one does to the
// program, and what an error inside a handler does.
#include "app/Module1Main.h"
#include "data/Database.h"
#include "state/Module1.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/frmCAP_PREF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// tarvosil2, or tarvosil2.exe on Windows.
QString programName()
{
    // fileName drops the directory, so the copy keeps the same name, including any .exe suffix.
    return QFileInfo(testsupport::executableFile()).fileName();
}

// A copy of the program in a directory of its own, with `database` (if any) beside it.
bool installCopy(const QString& dir, const QByteArray* database)
{
    // The gazetteer is written under the fixed name comuni1.MDB, the name the program looks for. A
    // null database means no file is written, which forces the start-up error.
    const QString exe = QDir(dir).filePath(programName());
    if (!QFile::copy(testsupport::executableFile(), exe))
        return false;
    if (!database)
        return true;
    QFile file(QDir(dir).filePath(QStringLiteral("comuni1.MDB")));
    // A partial write counts as failure, just like a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(*database) == database->size();
}

QByteArray fixtureBytes()
{
    // The temporary directory is removed on return, so the bytes are read before then. Any failure
    // returns an empty array.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.db"));
    if (!testsupport::createDatabase(path, QString::fromLatin1(testsupport::kPlainSchema)))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Startup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void databasePath_data();
    void databasePath();
    void mainOpensTheFileBesideTheExecutable();
    void startsFromAnotherDirectory();
    void toolkitOptionsAreNotRead();
    void errorInsideAHandlerEndsTheProgram();
};

void tst_Startup::databasePath_data()
{
    // Each row holds a directory as Qt hands it over and the full path expected for it.
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("path");
#ifdef Q_OS_WIN
    // Qt hands the directory over with forward slashes; the path is written
    // the way Windows writes it.
    QTest::newRow("root of a drive") << "C:/"
                                     << "C:\\comuni1.MDB";
    QTest::newRow("ordinary directory") << "C:/Program Files/tarvosil 2"
                                        << "C:\\Program Files\\tarvosil 2\\comuni1.MDB";
    // A trailing separator must not produce a doubled one.
    QTest::newRow("directory with a trailing separator") << "C:/Program Files/tarvosil 2/"
                                                         << "C:\\Program Files\\tarvosil 2\\comuni1.MDB";
    QTest::newRow("blanks and accents") << "C:/Users/Niccolò/tarvosil 2"
                                        << "C:\\Users\\Niccolò\\tarvosil 2\\comuni1.MDB";
    // The leading pair of slashes becomes two backslashes, keeping the share form.
    QTest::newRow("network share") << "//server/programmi/tarvosil 2"
                                   << "\\\\server\\programmi\\tarvosil 2\\comuni1.MDB";
#else
    QTest::newRow("root of the file system") << "/"
                                             << "/comuni1.MDB";
    QTest::newRow("ordinary directory") << "/opt/tarvosil2"
                                        << "/opt/tarvosil2/comuni1.MDB";
    QTest::newRow("directory with a trailing separator") << "/opt/tarvosil2/"
                                                         << "/opt/tarvosil2/comuni1.MDB";
    QTest::newRow("blanks and accents") << "/home/lù/i miei programmi"
                                        << "/home/lù/i miei programmi/comuni1.MDB";
#endif
}

void tst_Startup::databasePath()
{
    QFETCH(QString, dir);
    QFETCH(QString, path);
    // The comparison is on exact strings, so separators and case must match.
    QCOMPARE(Module1::databasePathFor(dir), path);
}

void tst_Startup::mainOpensTheFileBesideTheExecutable()
{
    if (!QFileInfo::exists(testsupport::gazetteerFile()))
        QSKIP("the gazetteer has not been built");
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // The current directory is moved to an empty folder. The check below still expects the
    // gazetteer next to the executable to be the one opened.
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    // The shared state must be empty before Main, so that what is checked afterwards comes from
    // this start-up alone.
    QVERIFY(!Module1::db_comuni && !Module1::rs_ricerca && !Module1::rs_dettaglio && !Module1::rs_regione);
    QCOMPARE(Module1::num_risultati + Module1::num_stati + Module1::num_comuni + Module1::pos_car, 0);
    Module1::Main();
    // The directory is restored right after Main, so the later checks and test cases run in the
    // original directory.
    QDir::setCurrent(previous);

    QCOMPARE(QFileInfo(Module1::percorso_db).canonicalFilePath(),
             QFileInfo(testsupport::gazetteerFile()).canonicalFilePath());
    QVERIFY(Module1::db_comuni);
    QVERIFY(Module1::frm_principale);
    QVERIFY(Module1::frm_principale->isVisible());
    // Releasing everything lets the following test cases start without a window or database.
    Module1::releaseAll();
    QVERIFY(!Module1::frm_principale && !Module1::db_comuni);
}

void tst_Startup::startsFromAnotherDirectory()
{
    QTemporaryDir programDir;
    QTemporaryDir workingDir;
    const QByteArray database = fixtureBytes();
    QVERIFY(installCopy(programDir.path(), &database));
    // A broken gazetteer in the working directory must not be the one opened.
    QFile decoy(QDir(workingDir.path()).filePath(QStringLiteral("comuni1.MDB")));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.write("not a database");
    decoy.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A temporary directory gives Qt a runtime directory, so it has nothing to warn about on
    // standard error. The check below needs standard error to be empty.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), workingDir.path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workingDir.path());
    program.start(QDir(programDir.path()).filePath(programName()), {});
    QVERIFY(program.waitForStarted());
    // Success here is the program still running after 1.5 seconds. A gazetteer that failed to open
    // would have ended it.
    const bool ended = program.waitForFinished(1500);
    const QByteArray error = program.readAllStandardError();
    // If the program did end, its standard error is shown as the reason.
    QVERIFY2(!ended, error.constData());
    QCOMPARE(error, QByteArray());
    // The program is killed, since otherwise it would keep running until its window closed.
    program.kill();
    program.waitForFinished();
}

void tst_Startup::toolkitOptionsAreNotRead()
{
    // Without a gazetteer the run ends in the program's own error report. Had
    // the toolkit read "-platform", it would have ended the run before that.
    QTemporaryDir programDir;
    QVERIFY(installCopy(programDir.path(), nullptr));
    QProcess program;
    program.start(QDir(programDir.path()).filePath(programName()),
                  {QStringLiteral("-platform"), QStringLiteral("no-such-platform"), QStringLiteral("-reverse")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Exit code 1 with the program's own report shows the run reached opening the missing
    // gazetteer.
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.contains(QLatin1String("Errore 14: unable to open database file")), qPrintable(error));
}

void tst_Startup::errorInsideAHandlerEndsTheProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comuni1.MDB"));
    // The database holds only tab_regioni, so a search by comune fails inside the Return handler.
    QVERIFY(
        testsupport::createDatabase(path, QStringLiteral("CREATE TABLE tab_regioni (CodiceRegione, nomeregione);")));
    // Main is bypassed by setting the shared state and the window by hand.
    Module1::db_comuni = dao::DBEngine().OpenDatabase(path);
    auto* window = new frmCAP_PREF;
    Module1::frm_principale = window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The keys are sent from inside the event loop, so the handler runs while exec is active.
    QTimer::singleShot(0, window, [window] {
        QTest::keyClicks(window->txtfields[1], QStringLiteral("Roma"));
        QTest::keyClick(window->txtfields[1], Qt::Key_Return);
    });
    QTimer watchdog;
    // If the program never ends, the watchdog exits with 99, so the comparison below fails instead
    // of hanging.
    watchdog.callOnTimeout(qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(20000);
    // The QPointer becomes null if the window is deleted when released.
    const QPointer<frmCAP_PREF> watched(window);
    // A return of 1 means the handler's error ended the event loop with that code.
    QCOMPARE(QCoreApplication::exec(), 1);
    // Hidden by the error, or already released when the event loop ended.
    QVERIFY(!watched || !watched->isVisible());
    Module1::releaseAll();
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
