// The program beside gazetteers that are missing, broken, incomplete, locked
// or read-only, and beside gazetteers made to hurt it: views that never end,
// huge values, deep expressions, corrupt pages, thousands of columns. Each case runs a program in a directory of its
// own, beside the prepared file, and must end as the program promises: either the error report (number and description
// on standard error, exit status 1, no window left) or normal work; never a crash or a hang, and never a change to the
// file or a journal beside it.
//
// Cases that need a search run this test's own executable, copied beside the
// file, as the program: it starts through Module1::Main exactly as the
// program does and then types into the real window (see runAsProgram). The
// other cases run the real executable. A case with a lock runs this executable
// a third time, to hold the lock in another process.
#include "app/Module1Main.h"
#include "data/DaoError.h"
#include "data/SqlFunctions.h"
#include "state/Module1.h"
#include "tests/faults/ProcessProbe.h"
#include "tests/support/FileState.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/CommandButton.h"
#include "ui/frmCAP_PREF.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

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

// Started at each command, read when the run ends.
QElapsedTimer& commandClock()
{
    static QElapsedTimer clock;
    return clock;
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
    say(QStringLiteral("gazetteer"),
        faults::gazetteerAccess(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("comuni1.MDB"))));
    say(QStringLiteral("user"), faults::userId());
    for (qsizetype i = 0; i + 1 < script.size(); i += 2) {
        commandClock().start();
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
        say(QStringLiteral("peak KiB"), QString::number(faults::peakResidentKiB()));
        const QElapsedTimer& clock = commandClock();
        say(QStringLiteral("last command ms"), QString::number(clock.isValid() ? clock.elapsed() : -1));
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
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) { }
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
}

// ---- The gazetteers ---------------------------------------------------------

// Roma with its region, Aosta without a region code, a state.
constexpr const char* kRows
    = "INSERT INTO tab_regioni VALUES (12, 'Lazio');"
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

// The rows of kRows kept in a table of another name, tab_comuni being a view
// over them (or over anything else) given by `view`.
QByteArray gazetteerWithView(const QString& view)
{
    return plainGazetteer(
        qPrintable(QStringLiteral("ALTER TABLE tab_comuni RENAME TO righe; CREATE VIEW tab_comuni AS %1;").arg(view)));
}

// The fields of tab_comuni in order, `replaced` put in place of the one named.
QString fieldsWith(const QString& name, const QString& replaced)
{
    QStringList fields{QStringLiteral("idComuni"),   QStringLiteral("ComuneoStato"), QStringLiteral("provinciaostato"),
                       QStringLiteral("taragoiso2"), QStringLiteral("codicecap"),    QStringLiteral("prefisso"),
                       QStringLiteral("codiceASL"),  QStringLiteral("capoluogo"),    QStringLiteral("codiceregione"),
                       QStringLiteral("iso3")};
    for (QString& field : fields) {
        if (field == name)
            field = replaced + QStringLiteral(" AS ") + name;
    }
    return fields.join(QStringLiteral(", "));
}

// The numbers n from 1, without end unless `until` ends them.
QString counting(const char* until = "")
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n %1) ")
        .arg(QLatin1String(until));
}

// A row named Roma for each number of n that `where` lets through.
QString romaForEach(const char* where)
{
    return QStringLiteral("SELECT i % 9000 AS idComuni, 'Roma' AS ComuneoStato, 'Roma' AS provinciaostato,"
                          " 'RM' AS taragoiso2, '00100' AS codicecap, '06' AS prefisso, '1' AS codiceASL,"
                          " 1 AS capoluogo, 12 AS codiceregione, NULL AS iso3 FROM n WHERE ")
           + QLatin1String(where);
}

// The first row of tab_comuni (stored last in its page, at the page's end)
// claims a payload far longer than what is left of the page.
QByteArray cellBeyondItsPage()
{
    QByteArray bytes = plainGazetteer();
    constexpr int kPage = 4096;
    constexpr int kTabComuni = 2; // its root page, the first table created
    const int page = (kTabComuni - 1) * kPage;
    if (bytes.size() < kTabComuni * kPage || bytes.at(page) != 0x0D)
        qFatal("fixture: tab_comuni is not one leaf page at page 2");
    const int firstCell
        = (static_cast<unsigned char>(bytes.at(page + 8)) << 8) | static_cast<unsigned char>(bytes.at(page + 9));
    if (static_cast<unsigned char>(bytes.at(page + firstCell)) >= 0x80)
        qFatal("fixture: the first cell's payload size is not one byte");
    bytes[page + firstCell] = char(0x7F);
    return bytes;
}

// `depth` additions, each the left operand of the next: a tree as deep,
// which the parser reads without nesting.
QString nestedExpression(int depth)
{
    return QStringLiteral("0") + QStringLiteral(" + 1").repeated(depth);
}

QByteArray thousandsOfColumns()
{
    QString schema = QString::fromLatin1(testsupport::kPlainSchema);
    QString columns;
    for (int i = 0; i < 1990; ++i)
        columns += QStringLiteral(", c%1").arg(i); // short, so the schema's text stays within its limit
    schema.replace(QStringLiteral("iso3 TEXT)"), QStringLiteral("iso3 TEXT") + columns + QStringLiteral(")"));
    schema.replace(QStringLiteral("CREATE TABLE tab_comuni"), QStringLiteral("CREATE TABLE wide"));
    const QString fields = fieldsWith({}, {});
    return plainGazetteer(qPrintable(schema.section(QLatin1Char(';'), 0, 0)
                                     + QStringLiteral("; INSERT INTO wide (%1) SELECT %1 FROM tab_comuni;"
                                                      " DROP TABLE tab_comuni; ALTER TABLE wide RENAME TO tab_comuni;")
                                           .arg(fields)));
}

struct ProgramRun {
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
    bool fileUnchanged = false;

    // What the run printed after "key: ", or -1.
    qint64 number(const char* key) const
    {
        const QRegularExpression line(QStringLiteral("^%1: (-?\\d+)$").arg(QLatin1String(key)),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(out);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
    QByteArray context() const { return "stdout:\n" + out.toUtf8() + "\nstderr:\n" + err.toUtf8(); }
};

enum class Lock { none, exclusive, reserved };

// A directory with a program in it and, if any, the gazetteer's bytes beside it.
struct Prepared {
    bool ok = false;
    bool asProgram = false;
    QString program;
    QString gazetteer;
    QByteArray hashBefore;
    QStringList filesBefore;
};

// The real executable, or this one as the program when the case types something.
Prepared prepare(const QTemporaryDir& dir, const QByteArray* bytes, bool asProgram)
{
    Prepared prepared;
    prepared.asProgram = asProgram;
    // Named as the program is named on this system (tarvosil2.exe on Windows).
    prepared.program = dir.filePath(QFileInfo(testsupport::executableFile()).fileName());
    prepared.gazetteer = dir.filePath(QStringLiteral("comuni1.MDB"));
    if (!QFile::copy(asProgram ? QCoreApplication::applicationFilePath() : testsupport::executableFile(),
                     prepared.program))
        return prepared;
    if (bytes) {
        QFile file(prepared.gazetteer);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            return prepared;
    }
    prepared.hashBefore = testsupport::fileHash(prepared.gazetteer);
    prepared.filesBefore = testsupport::directoryListing(dir.path());
    prepared.ok = true;
    return prepared;
}

// Another process holding a lock on the gazetteer, this executable a third time.
class LockHolder {
public:
    bool lock(const QString& gazetteer, Lock kind)
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(kHoldLock), gazetteer,
                         kind == Lock::exclusive ? QStringLiteral("exclusive") : QStringLiteral("reserved")});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(kTimeoutMs)) {
            m_problem = "the lock holder did not start: " + m_process.readAllStandardError();
            return false;
        }
        const QByteArray answer = m_process.readLine().trimmed();
        m_problem = "the lock holder said: " + answer;
        return answer == "locked";
    }

    bool release()
    {
        m_process.closeWriteChannel();
        const bool ended = m_process.waitForFinished(kTimeoutMs) && m_process.exitCode() == 0;
        m_problem = ended ? QByteArray() : "the lock holder did not end cleanly";
        return ended;
    }

    const QByteArray& problem() const { return m_problem; }

private:
    QProcess m_process;
    QByteArray m_problem;
};

struct Command {
    QString program;
    QStringList arguments;
};

bool makeReadOnly(const QString& gazetteer, const QString& directory)
{
    return QFile::setPermissions(gazetteer, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)
           && QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                   | QFile::ReadOther | QFile::ExeOther);
}

ProgramRun runProgram(const Command& command, const QString& directory)
{
    ProgramRun result;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), directory);
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(QDir::tempPath());
    run.start(command.program, command.arguments);
    result.ended = run.waitForFinished(kTimeoutMs);
    if (!result.ended) {
        run.kill();
        run.waitForFinished();
    }
    result.status = run.exitStatus();
    result.exitCode = run.exitCode();
    // Windows ends the lines that a program prints with "\r\n".
    result.out = QString::fromUtf8(run.readAllStandardOutput()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.err = QString::fromUtf8(run.readAllStandardError()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

// This executable as the program beside `bytes` as its gazetteer, playing `script`.
ProgramRun runBeside(const QByteArray& bytes, const QStringList& script)
{
    QTemporaryDir dir;
    const Prepared prepared = prepare(dir, &bytes, true);
    if (!prepared.ok)
        return {};
    ProgramRun result
        = runProgram({prepared.program, QStringList{QString::fromLatin1(kAsProgram)} + script}, dir.path());
    result.fileUnchanged = testsupport::fileHash(prepared.gazetteer) == prepared.hashBefore
                           && testsupport::directoryListing(dir.path()) == prepared.filesBefore;
    return result;
}

// The run ended as promised: the one error report, or normal work showing `expected`.
void judge(const ProgramRun& run, bool asProgram, const QString& userWithoutRights, int errorNumber,
           const QString& expected)
{
    const QByteArray context = run.context();
    QVERIFY2(run.ended, "the program hung");
    QVERIFY2(run.status == QProcess::NormalExit, context.constData());
    // A case with a search got past the start: the file is open, and read-only.
    if (asProgram)
        QVERIFY2(run.out.contains(QLatin1String("gazetteer: read-only\n")), context.constData());
    if (!userWithoutRights.isEmpty())
        QVERIFY2(run.out.contains(QStringLiteral("user: %1\n").arg(userWithoutRights)), context.constData());
    if (errorNumber == 0) {
        QVERIFY2(!run.err.contains(QLatin1String("Errore")), context.constData());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QLatin1String("Label3: ") + expected + QLatin1Char('\n')), context.constData());
        return;
    }
    const QString report = QStringLiteral("tarvosil2: Errore %1: ").arg(errorNumber);
    QVERIFY2(run.err.contains(report), context.constData());
    QVERIFY2(run.err.section(report, 1).section(QLatin1Char('\n'), 0, 0).contains(expected), context.constData());
    QCOMPARE(run.err.count(QLatin1String("tarvosil2: Errore")), 1);
    QCOMPARE(run.exitCode, 1);
    if (asProgram)
        QVERIFY2(run.out.contains(QLatin1String("window at the end: none")), context.constData());
}

} // namespace

Q_DECLARE_METATYPE(Lock)

class tst_FaultyGazetteer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faultyGazetteer_data();
    void faultyGazetteer();
    void hostileGazetteer_data();
    void hostileGazetteer();
    void hostileFurtherTables_data();
    void hostileFurtherTables();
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

    QTest::newRow("missing") << false << QByteArray() << QStringList() << Lock::none << false << SQLITE_CANTOPEN
                             << "unable to open database file";
    QTest::newRow("empty, 0 bytes") << true << QByteArray() << QStringList() << Lock::none << false << SQLITE_NOTADB
                                    << "file is empty, not a database";
    QTest::newRow("text file") << true << QByteArray("Roma;RM;00100;06\n").repeated(400) << QStringList() << Lock::none
                               << false << SQLITE_NOTADB << "file is not a database";
    QTest::newRow("cut inside the header") << true << plain.left(60) << QStringList() << Lock::none << false
                                           << SQLITE_CORRUPT << "database disk image is malformed";
    QTest::newRow("truncated after three pages")
        << true << largeGazetteer().left(3 * 4096) << QStringList() << Lock::none << false << SQLITE_CORRUPT
        << "database disk image is malformed";
    QTest::newRow("damaged pages of rows: the search reading them")
        << true << damagedGazetteer() << QStringList{QStringLiteral("1"), QStringLiteral("Borgo*")} << Lock::none
        << false << SQLITE_CORRUPT << "database disk image is malformed";
    QTest::newRow("no tab_comuni") << true
                                   << gazetteerBytes(QStringLiteral(
                                          "CREATE TABLE tab_regioni (CodiceRegione INTEGER, nomeregione TEXT);"))
                                   << roma << Lock::none << false << SQLITE_ERROR << "no such table: tab_comuni";
    QTest::newRow("tab_comuni without ComuneoStato: the comune search")
        << true << without("ComuneoStato") << roma << Lock::none << false << SQLITE_ERROR
        << "no such column: ComuneoStato";
    QTest::newRow("tab_comuni without codicecap: the CAP search")
        << true << without("codicecap") << QStringList{QStringLiteral("2"), QStringLiteral("00100")} << Lock::none
        << false << SQLITE_ERROR << "no such column: codicecap";
    QTest::newRow("tab_comuni without prefisso: the prefix search")
        << true << without("prefisso") << QStringList{QStringLiteral("3"), QStringLiteral("06")} << Lock::none << false
        << SQLITE_ERROR << "no such column: prefisso";
    QTest::newRow("tab_comuni without idComuni: listing a row")
        << true << without("idComuni") << roma << Lock::none << false << dao::errors::ItemNotFound << "idComuni";
    QTest::newRow("tab_comuni without capoluogo: counting a row")
        << true << without("capoluogo") << roma << Lock::none << false << dao::errors::ItemNotFound << "capoluogo";
    QTest::newRow("tab_comuni without codiceregione: details of a row")
        << true << without("codiceregione") << roma << Lock::none << false << dao::errors::ItemNotFound
        << "codiceregione";
    QTest::newRow("tab_comuni without iso3: details of a state")
        << true << without("iso3") << QStringList{QStringLiteral("1"), QStringLiteral("Francia")} << Lock::none << false
        << dao::errors::ItemNotFound << "iso3";
    QTest::newRow("Null idComuni in a result")
        << true << plainGazetteer("UPDATE tab_comuni SET idComuni = NULL WHERE ComuneoStato = 'Roma';") << roma
        << Lock::none << false << dao::errors::InvalidUseOfNull << "Utilizzo non valido di Null";
    QTest::newRow("no tab_regioni: DETTAGLI of a comune with a region code")
        << true << plainGazetteer("DROP TABLE tab_regioni;")
        << QStringList{QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("D"), QStringLiteral("Roma")}
        << Lock::none << false << SQLITE_ERROR << "no such table: tab_regioni";
    QTest::newRow("no tab_regioni: DETTAGLI of a comune without a region code works")
        << true << plainGazetteer("DROP TABLE tab_regioni;")
        << QStringList{QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("D"), QStringLiteral("Aosta")}
        << Lock::none << false << 0
        << "Comune di Aosta, Provincia di Aosta (AO)  Regione: - CAP: 11100 Prefisso telefonico: 0165"
           "  - Codice ASL: 020101 <CAPOLUOGO> ";
    QTest::newRow("locked exclusively by another program")
        << true << plain << QStringList() << Lock::exclusive << false << SQLITE_BUSY << "database is locked";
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
    const Prepared prepared = prepare(dir, present ? &bytes : nullptr, !script.isEmpty());
    QVERIFY(prepared.ok);

    LockHolder holder;
    if (lock != Lock::none)
        QVERIFY2(holder.lock(prepared.gazetteer, lock), holder.problem().constData());

    Command command{prepared.program, {}};
    if (prepared.asProgram)
        command.arguments << QString::fromLatin1(kAsProgram) << script;
    QString userWithoutRights;
    if (readOnly) {
        QVERIFY(makeReadOnly(prepared.gazetteer, dir.path()));
        faults::runAsUserWithoutRights(command.program, command.arguments, &userWithoutRights);
    }

    const ProgramRun run = runProgram(command, dir.path());
    if (lock != Lock::none)
        QVERIFY2(holder.release(), holder.problem().constData());
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    judge(run, prepared.asProgram, userWithoutRights, errorNumber, expected);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(testsupport::fileHash(prepared.gazetteer), prepared.hashBefore);
    QCOMPARE(testsupport::directoryListing(dir.path()), prepared.filesBefore);
}

void tst_FaultyGazetteer::hostileGazetteer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorNumber"); // 0: the search works
    QTest::addColumn<QString>("expected"); // part of the error's description, or the detail line shown

    const QString work = QStringLiteral("chiede troppo lavoro");
    const QString memory = QStringLiteral("chiede troppa memoria");
    const QString fromRighe = QStringLiteral(" FROM righe");
    QTest::newRow("a view that never ends, without a row")
        << gazetteerWithView(counting() + romaForEach("i < 0")) << int(dao::errors::TooMuchWork) << work;
    QTest::newRow("a view of rows without end")
        << gazetteerWithView(counting() + romaForEach("1")) << int(dao::errors::TooMuchWork) << work;
    QTest::newRow("a huge text in a view") << gazetteerWithView(
        QStringLiteral("SELECT ")
        + fieldsWith(QStringLiteral("provinciaostato"), QStringLiteral("hex(zeroblob(400000000))")) + fromRighe)
                                           << int(dao::errors::TooMuchMemory) << memory;
    QTest::newRow("a huge blob in a view") << gazetteerWithView(
        QStringLiteral("SELECT ") + fieldsWith(QStringLiteral("codiceASL"), QStringLiteral("randomblob(400000000)"))
        + fromRighe) << int(dao::errors::TooMuchMemory)
                                           << memory;
    QTest::newRow("a huge text stored in the file")
        << plainGazetteer("UPDATE tab_comuni SET provinciaostato = hex(zeroblob(2000000)) WHERE idComuni = 1;")
        << int(dao::errors::TooMuchMemory) << memory;
    QTest::newRow("a view nested deep in expressions") << gazetteerWithView(
        QStringLiteral("SELECT ") + fieldsWith(QStringLiteral("capoluogo"), nestedExpression(400)) + fromRighe)
                                                       << int(dao::errors::TooMuchWork) << work;
    QTest::newRow("a view of many compound terms") << gazetteerWithView(
        QStringLiteral("SELECT * FROM righe UNION ALL ").repeated(30) + QStringLiteral("SELECT * FROM righe"))
                                                   << int(dao::errors::TooMuchWork) << work;
    QTest::newRow("fold_case on a huge value") << gazetteerWithView(
        QStringLiteral("SELECT * FROM righe WHERE fold_case(hex(zeroblob(400000000))) IS NOT NULL"))
                                               << int(dao::errors::TooMuchMemory) << memory;
    // Matching takes the pattern's length times the text's.
    QTest::newRow("matches_pattern with a huge pattern") << gazetteerWithView(
        QStringLiteral("SELECT * FROM righe WHERE matches_pattern(replace(hex(zeroblob(4000)), '0', '*a'),"
                       " replace(hex(zeroblob(9000)), '0', 'a'))"))
                                                         << int(dao::errors::TooMuchWork) << work;
    QTest::newRow("a cell beyond the end of its page")
        << cellBeyondItsPage() << 11 << QStringLiteral("database disk image is malformed");
    QTest::newRow("a table of two thousand columns") << thousandsOfColumns() << int(dao::errors::TooMuchWork) << work;

    const QString romaTwice = QStringLiteral("2 COMUNI TROVATI");
    QTest::newRow("a view within the bounds works")
        << gazetteerWithView(QStringLiteral("SELECT * FROM righe WHERE fold_case(ComuneoStato) IS NOT NULL"
                                            " AND matches_pattern('*', ComuneoStato)"))
        << 0 << kRomaLine;
    QTest::newRow("a recursive view within the bounds works") << gazetteerWithView(
        counting("WHERE i < 5000") + QStringLiteral("SELECT * FROM righe UNION ALL ") + romaForEach("i = 4321"))
                                                              << 0 << romaTwice;
}

void tst_FaultyGazetteer::hostileGazetteer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, errorNumber);
    QFETCH(QString, expected);
    const QStringList roma{QStringLiteral("1"), QStringLiteral("Roma")};

    // The same search on a small well-formed gazetteer, for the memory a run takes.
    static const qint64 normalPeakKiB = runBeside(plainGazetteer(), roma).number("peak KiB");
    QVERIFY(normalPeakKiB > 0);

    const ProgramRun run = runBeside(bytes, roma);
    QVERIFY2(run.ended, "the program hung");
    QVERIFY2(run.status == QProcess::NormalExit, run.context().constData());
    QVERIFY2(run.fileUnchanged, run.context().constData());
    // Generous: the bound is what keeps it far below.
    constexpr qint64 kMoreMemoryKiB = 100 * 1024;
    QVERIFY2(run.number("peak KiB") > 0 && run.number("peak KiB") < normalPeakKiB + kMoreMemoryKiB,
             run.context().constData());
    if (errorNumber == 0) {
        QVERIFY2(!run.err.contains(QLatin1String("Errore")), run.context().constData());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QLatin1String("Label3: ") + expected + QLatin1Char('\n'))
                     || run.out.contains(QLatin1String("Text1: ") + expected),
                 run.context().constData());
        return;
    }
    const QString report = QStringLiteral("tarvosil2: Errore %1: ").arg(errorNumber);
    QVERIFY2(run.err.contains(report), run.context().constData());
    const QString description = run.err.section(report, 1).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(description.contains(expected), run.context().constData());
    if (errorNumber != SQLITE_CORRUPT)
        QVERIFY2(description.contains(QLatin1String("comuni1.MDB")), run.context().constData());
    QCOMPARE(run.err.count(QLatin1String("tarvosil2: Errore")), 1);
    QCOMPARE(run.exitCode, 1);
    // The search ended in the report at once; no command ran when the file fails at start-up.
    const qint64 commandMs = run.number("last command ms");
    QVERIFY2(commandMs < 2000, run.context().constData());
}

void tst_FaultyGazetteer::hostileFurtherTables_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed"); // in the comune field
    QTest::addColumn<int>("errorNumber"); // 0: the search works
    QTest::addColumn<QString>("expected"); // part of the error's description, or what Label3 shows

    // The optional tables as a user's own file may hold them: no types, no
    // constraints, the generator's indexes. Valdilana is the comune of today.
    const auto further = [](const char* rows) {
        return plainGazetteer(
            qPrintable(QStringLiteral("INSERT INTO tab_comuni VALUES (30, 'Valdilana', 'Biella', 'BI', '13835', '015',"
                                      " '010212', 0, NULL, NULL);"
                                      "CREATE TABLE tab_codici (idComuni, codice);"
                                      "CREATE INDEX tab_codici_codice ON tab_codici (fold_case(codice));"
                                      "CREATE TABLE tab_cessati (nome, sigla, codiceistat, codicecatastale, dal,"
                                      " idComuni, rinominato);"
                                      "CREATE INDEX tab_cessati_nome ON tab_cessati (fold_case(nome));")
                       + QLatin1String(rows)));
    };
    const QString valdilana = QStringLiteral("Comune di Valdilana, Provincia di Biella (BI)  Regione: - CAP: 13835"
                                             " Prefisso telefonico: 015  - Codice ASL: 010212");
    // Odd values are read as text; an identifier of no row of today, or none,
    // is a successor unknown; what is found is listed, what is not is not found.
    QTest::newRow("a former comune of odd types, named as text, is listed")
        << further("INSERT INTO tab_cessati VALUES ('Trivero', 'BI', 96072, NULL, 20190101, '30', 'no'),"
                   " (NULL, NULL, NULL, NULL, NULL, 30, 0), (zeroblob(10), 1.5, 2, 3, 4, 5.5, 6);")
        << "trivero" << 0 << QStringLiteral("Trivero (BI) fa parte di Valdilana. ") + valdilana;
    QTest::newRow("a code held by no row, or by none: not found")
        << further("INSERT INTO tab_codici VALUES (NULL, 'H501'), (4242, 'H501'), ('x', 'H501');") << "H501" << 0
        << QString();
    QTest::newRow("former comuni whose successors are no row, or none: their facts")
        << further("INSERT INTO tab_cessati VALUES ('Ghost', NULL, NULL, NULL, NULL, 4242, NULL),"
                   " ('Ghost', 'XX', NULL, NULL, 'ieri', NULL, 1);")
        << "ghost" << 0 << QString();
    QTest::newRow("a huge text in a former comune's row")
        << further("INSERT INTO tab_cessati VALUES ('Trivero', hex(zeroblob(20000)), NULL, NULL, NULL, 30, 0);")
        << "trivero" << int(dao::errors::TooMuchMemory) << QStringLiteral("chiede troppa memoria");
    QTest::newRow("a table of former comuni without the columns read")
        << plainGazetteer("CREATE TABLE tab_cessati (nome TEXT); INSERT INTO tab_cessati VALUES ('Trivero');")
        << "trivero" << SQLITE_ERROR << QStringLiteral("no such column");
}

void tst_FaultyGazetteer::hostileFurtherTables()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(int, errorNumber);
    QFETCH(QString, expected);

    const ProgramRun run = runBeside(bytes, {QStringLiteral("1"), typed});
    judge(run, true, QString(), errorNumber, expected);
    QVERIFY2(run.fileUnchanged, run.context().constData());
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
