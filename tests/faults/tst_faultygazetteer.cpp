// The program beside gazetteers that are missing, broken, incomplete, locked
// or read-only. Each case runs a program in a directory of its own, beside the
// prepared file, and must end as the program promises: either the error
// report (number and description on standard error, exit status 1, no window
// left) or normal work; never a crash or a hang, and never a change to the
// file or a journal beside it.
//
// Cases that need a search run this test's own executable, copied beside the
// file, as the program: it starts through Module1::Main exactly as the
// program does and then types into the real window (see runAsProgram). The
// other cases run the real executable. A case with a lock runs this executable
// a third time, to hold the lock in another process.
#include "app/Module1Main.h"
#include "state/Module1.h"
#include "data/SqlFunctions.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/FileState.h"
#include "ui/CommandButton.h"
#include "ui/frmCAP_PREF.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kTimeoutMs = 90000;

const char* const kAsProgram = "--as-program";
const char* const kHoldLock = "--hold-lock";

// ---- This executable as the program --------------------------------------

void say(const QString& key, const QString& value)
{
    QString line = value;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("%s: %s\n", qPrintable(key), line.toUtf8().constData());
    std::fflush(stdout);
}

// How this process holds the gazetteer open: "read-only", "read-write" or "not open".
QString gazetteerAccess()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFileInfo(fds.filePath(fd)).symLinkTarget().endsWith(QLatin1String("/comuni1.MDB")))
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("flags:"))
                return (line.mid(6).trimmed().toInt(nullptr, 8) & O_ACCMODE) == O_RDONLY ? QStringLiteral("read-only")
                                                                                        : QStringLiteral("read-write");
        }
    }
    return QStringLiteral("not open");
}

// The script is pairs: a field number and a text (a click into the field,
// the text typed, Enter), or "D" and a name (the list entry of that name
// chosen, then DETTAGLI). It stops once the window is gone; otherwise it
// reports what the window shows and presses "Esci".
void play(const QStringList& script)
{
    const QPointer<frmCAP_PREF> window = Module1::frm_principale;
    if (!window || !QTest::qWaitForWindowActive(window.data()))
        return;
    say(QStringLiteral("gazetteer"), gazetteerAccess());
    say(QStringLiteral("user"), QString::number(::geteuid()));
    for (qsizetype i = 0; i + 1 < script.size(); i += 2) {
        if (script[i] == QLatin1String("D")) {
            const int entry = window->Combo1->findText(QStringLiteral(" - ") + script[i + 1], Qt::MatchEndsWith);
            if (entry >= 0)
                window->Combo1->setCurrentIndex(entry);
            QTest::mouseClick(window->Command6, Qt::LeftButton);
        } else {
            QLineEdit* field = window->txtfields[static_cast<std::size_t>(script[i].toInt())];
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, field->height() / 2));
            QTest::keyClicks(field, script[i + 1]);
            QTest::keyClick(field, Qt::Key_Return);
        }
        if (!window || !window->isVisible())
            return;
    }
    say(QStringLiteral("Text1"), window->Text1->isVisible() ? window->Text1->toPlainText() : QString());
    say(QStringLiteral("Label3"), window->Label3->isVisible() ? window->Label3->text() : QString());
    say(QStringLiteral("entries"), QString::number(window->Combo1->count()));
    QTest::mouseClick(window->Commandesci, Qt::LeftButton);
}

int runAsProgram(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QStringList script = QCoreApplication::arguments().mid(2);
    // Connected before Main connects its own clean-up, so the window is still there.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, [] {
        const bool shown = Module1::frm_principale && Module1::frm_principale->isVisible();
        say(QStringLiteral("window at the end"), shown ? QStringLiteral("shown") : QStringLiteral("none"));
    });
    Module1::Main();
    QTimer::singleShot(0, &application, [script] { play(script); });
    return QApplication::exec();
}

// Holds a lock on the file until standard input closes: "exclusive" keeps
// every reader out, "reserved" is a writer that has not yet committed.
int holdLock(const char* path, const char* kind)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path, &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    const char* begin = std::strcmp(kind, "exclusive") == 0 ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
    if (rc != SQLITE_OK || sqlite3_exec(raw, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot lock: %s\n", sqlite3_errmsg(raw));
        return 2;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
}

// ---- The gazetteers ---------------------------------------------------------

// Roma with its region, Aosta without a region code, a state.
constexpr const char* kRows =
    "INSERT INTO tab_regioni VALUES (12, 'Lazio');"
    "INSERT INTO tab_comuni VALUES (1, 'Roma', 'Roma', 'RM', '00100', '06', '120201', 1, 12, NULL);"
    "INSERT INTO tab_comuni VALUES (2, 'Aosta', 'Aosta', 'AO', '11100', '0165', '020101', 1, NULL, NULL);"
    "INSERT INTO tab_comuni VALUES (9033, 'Francia', 'Europa', 'FR', NULL, '0033', 'Z110', 2, NULL, 'FRA');";

const QString kRomaLine = QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100"
                                         " Prefisso telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> ");

QByteArray gazetteerBytes(const QString& sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.db"));
    QString error;
    if (!testsupport::createDatabase(path, sql, &error))
        qFatal("fixture: %s", qPrintable(error));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture: cannot read %s", qPrintable(path));
    return file.readAll();
}

QByteArray plainGazetteer(const char* more = "")
{
    return gazetteerBytes(QString::fromLatin1(testsupport::kPlainSchema) + QString::fromUtf8(kRows)
                          + QString::fromUtf8(more));
}

// Many rows over many pages.
QByteArray largeGazetteer()
{
    return plainGazetteer("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                          " INSERT INTO tab_comuni SELECT 100 + i, printf('Borgo %04d con un nome lungo', i), 'Bari',"
                          " 'BA', '70000', '080', '160101', 0, 12, NULL FROM n;");
}

// The header and the schema whole, three pages in the middle of the rows overwritten.
QByteArray damagedGazetteer()
{
    QByteArray bytes = largeGazetteer();
    constexpr int kPage = 4096;
    bytes.replace(9 * kPage, 3 * kPage, QByteArray(3 * kPage, char(0xA5)));
    return bytes;
}

enum class Lock { none, exclusive, reserved };

bool canRunAsAnotherUser()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

} // namespace

Q_DECLARE_METATYPE(Lock)

class tst_FaultyGazetteer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faultyGazetteer_data();
    void faultyGazetteer();
};

void tst_FaultyGazetteer::faultyGazetteer_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("script"); // empty: the real executable, nothing typed
    QTest::addColumn<Lock>("lock");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("errorNumber"); // 0: normal work
    QTest::addColumn<QString>("expected"); // the error's description, or the text shown

    const QByteArray plain = plainGazetteer();
    const QStringList roma{QStringLiteral("1"), QStringLiteral("Roma")};
    const auto without = [](const char* column) {
        return plainGazetteer(
            qPrintable(QStringLiteral("ALTER TABLE tab_comuni DROP COLUMN %1;").arg(QLatin1String(column))));
    };

    QTest::newRow("missing") << false << QByteArray() << QStringList() << Lock::none << false << 14
                             << "unable to open database file";
    QTest::newRow("empty, 0 bytes") << true << QByteArray() << QStringList() << Lock::none << false << 26
                                    << "file is empty, not a database";
    QTest::newRow("text file") << true << QByteArray("Roma;RM;00100;06\n").repeated(400) << QStringList()
                               << Lock::none << false << 26 << "file is not a database";
    QTest::newRow("cut inside the header") << true << plain.left(60) << QStringList() << Lock::none << false << 11
                                           << "database disk image is malformed";
    QTest::newRow("truncated after three pages") << true << largeGazetteer().left(3 * 4096) << QStringList()
                                                 << Lock::none << false << 11 << "database disk image is malformed";
    QTest::newRow("damaged pages of rows: the search reading them")
        << true << damagedGazetteer() << QStringList{QStringLiteral("1"), QStringLiteral("Borgo*")} << Lock::none
        << false << 11 << "database disk image is malformed";
    QTest::newRow("no tab_comuni")
        << true << gazetteerBytes(QStringLiteral("CREATE TABLE tab_regioni (CodiceRegione INTEGER, nomeregione TEXT);"))
        << roma << Lock::none << false << 1 << "no such table: tab_comuni";
    QTest::newRow("tab_comuni without ComuneoStato: the comune search")
        << true << without("ComuneoStato") << roma << Lock::none << false << 1 << "no such column: ComuneoStato";
    QTest::newRow("tab_comuni without codicecap: the CAP search")
        << true << without("codicecap") << QStringList{QStringLiteral("2"), QStringLiteral("00100")} << Lock::none
        << false << 1 << "no such column: codicecap";
    QTest::newRow("tab_comuni without prefisso: the prefix search")
        << true << without("prefisso") << QStringList{QStringLiteral("3"), QStringLiteral("06")} << Lock::none
        << false << 1 << "no such column: prefisso";
    QTest::newRow("tab_comuni without idComuni: listing a row")
        << true << without("idComuni") << roma << Lock::none << false << 3265 << "idComuni";
    QTest::newRow("tab_comuni without capoluogo: counting a row")
        << true << without("capoluogo") << roma << Lock::none << false << 3265 << "capoluogo";
    QTest::newRow("tab_comuni without codiceregione: details of a row")
        << true << without("codiceregione") << roma << Lock::none << false << 3265 << "codiceregione";
    QTest::newRow("tab_comuni without iso3: details of a state")
        << true << without("iso3") << QStringList{QStringLiteral("1"), QStringLiteral("Francia")} << Lock::none
        << false << 3265 << "iso3";
    QTest::newRow("Null idComuni in a result")
        << true << plainGazetteer("UPDATE tab_comuni SET idComuni = NULL WHERE ComuneoStato = 'Roma';") << roma
        << Lock::none << false << 94 << "Utilizzo non valido di Null";
    QTest::newRow("no tab_regioni: DETTAGLI of a comune with a region code")
        << true << plainGazetteer("DROP TABLE tab_regioni;")
        << QStringList{QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("D"), QStringLiteral("Roma")}
        << Lock::none << false << 1 << "no such table: tab_regioni";
    QTest::newRow("no tab_regioni: DETTAGLI of a comune without a region code works")
        << true << plainGazetteer("DROP TABLE tab_regioni;")
        << QStringList{QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("D"), QStringLiteral("Aosta")}
        << Lock::none << false << 0
        << "Comune di Aosta, Provincia di Aosta (AO)  Regione: - CAP: 11100 Prefisso telefonico: 0165"
           "  - Codice ASL: 020101 <CAPOLUOGO> ";
    QTest::newRow("locked exclusively by another program")
        << true << plain << QStringList() << Lock::exclusive << false << 5 << "database is locked";
    QTest::newRow("being written by another program")
        << true << plain << roma << Lock::reserved << false << 0 << kRomaLine;
    QTest::newRow("file and directory read-only") << true << plain << roma << Lock::none << true << 0 << kRomaLine;
    QTest::newRow("well-formed") << true << plain << roma << Lock::none << false << 0 << kRomaLine;
}

void tst_FaultyGazetteer::faultyGazetteer()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, script);
    QFETCH(Lock, lock);
    QFETCH(bool, readOnly);
    QFETCH(int, errorNumber);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("tarvosil2"));
    const QString gazetteer = dir.filePath(QStringLiteral("comuni1.MDB"));
    const bool asProgram = !script.isEmpty();
    QVERIFY(QFile::copy(asProgram ? QCoreApplication::applicationFilePath() : testsupport::executableFile(), program));
    if (present) {
        QFile file(gazetteer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const QByteArray hashBefore = testsupport::fileHash(gazetteer);
    const QStringList filesBefore = testsupport::directoryListing(dir.path());

    QProcess holder;
    if (lock != Lock::none) {
        holder.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kHoldLock), gazetteer,
                      lock == Lock::exclusive ? QStringLiteral("exclusive") : QStringLiteral("reserved")});
        QVERIFY(holder.waitForStarted());
        QVERIFY2(holder.waitForReadyRead(kTimeoutMs), holder.readAllStandardError().constData());
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    }

    QStringList arguments;
    if (asProgram)
        arguments << QString::fromLatin1(kAsProgram) << script;
    QString command = program;
    const bool asAnotherUser = readOnly && canRunAsAnotherUser();
    if (readOnly) {
        QVERIFY(QFile::setPermissions(gazetteer, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        // The super-user writes through any permission: run as nobody instead.
        if (asAnotherUser) {
            arguments.prepend(program);
            arguments.prepend(QStringLiteral("--clear-groups"));
            arguments.prepend(QStringLiteral("--regid=65534"));
            arguments.prepend(QStringLiteral("--reuid=65534"));
            command = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        } else if (::geteuid() == 0) {
            qWarning("setpriv is missing: the read-only case runs as the super-user");
        }
    }

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(QDir::tempPath());
    run.start(command, arguments);
    QVERIFY2(run.waitForStarted(), qPrintable(run.errorString()));
    const bool ended = run.waitForFinished(kTimeoutMs);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    const QByteArray context = ("stdout:\n" + out + "\nstderr:\n" + err).toUtf8();

    if (lock != Lock::none) {
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(kTimeoutMs));
        QCOMPARE(holder.exitCode(), 0);
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY2(ended, "the program hung");
    QVERIFY2(run.exitStatus() == QProcess::NormalExit, context.constData());
    // A case with a search got past the start: the file is open, and read-only.
    if (asProgram)
        QVERIFY2(out.contains(QLatin1String("gazetteer: read-only\n")), context.constData());
    if (asAnotherUser)
        QVERIFY2(out.contains(QLatin1String("user: 65534\n")), context.constData());
    if (errorNumber != 0) {
        const QString report = QStringLiteral("tarvosil2: Errore %1: ").arg(errorNumber);
        QVERIFY2(err.contains(report), context.constData());
        QVERIFY2(err.section(report, 1).section(QLatin1Char('\n'), 0, 0).contains(expected), context.constData());
        QCOMPARE(err.count(QLatin1String("tarvosil2: Errore")), 1);
        QCOMPARE(run.exitCode(), 1);
        if (asProgram)
            QVERIFY2(out.contains(QLatin1String("window at the end: none")), context.constData());
    } else {
        QVERIFY2(!err.contains(QLatin1String("Errore")), context.constData());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(out.contains(QLatin1String("Label3: ") + expected + QLatin1Char('\n')), context.constData());
    }

    QCOMPARE(testsupport::fileHash(gazetteer), hashBefore);
    QCOMPARE(testsupport::directoryListing(dir.path()), filesBefore);
}

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], kAsProgram) == 0)
        return runAsProgram(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kHoldLock) == 0)
        return holdLock(argv[2], argv[3]);
    QApplication application(argc, argv);
    tst_FaultyGazetteer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faultygazetteer.moc"
