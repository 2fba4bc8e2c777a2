// Opening the gazetteer: a bad file fails at once, a good one is only read.
#include "data/DaoError.h"
#include "data/Database.h"
#include "data/GazetteerQueries.h"
#include "tests/support/FileState.h"
#include "tests/support/FixtureDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

// A way to spoil the file at a path.
using Prepare = void (*)(const QString&);
// The type is registered so that QtTest data columns can hold the function pointer.
Q_DECLARE_METATYPE(Prepare)

namespace {

// A failed QVERIFY here returns from this helper only, and the caller goes on. Truncate empties a
// file that is already there.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class tst_OpenDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void badFiles_data();
    void badFiles();
    void lockedFileFailsAtOnce();
    void missingTableFailsWhenQueried();
    void fileIsOnlyRead_data();
    void fileIsOnlyRead();
};

void tst_OpenDatabase::badFiles_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<int>("number");
    // For a missing file, nothing is created at the path.
    QTest::newRow("missing") << Prepare([](const QString&) {}) << SQLITE_CANTOPEN;
    QTest::newRow("empty") << Prepare([](const QString& p) { writeFile(p, {}); }) << SQLITE_NOTADB;
    QTest::newRow("text file") << Prepare([](const QString& p) {
        writeFile(p, QByteArray("idComuni;ComuneoStato\n1;Roma\n").repeated(200));
    }) << SQLITE_NOTADB;
    // Linux opens a directory and fails to read it; Windows does not open it.
#ifdef Q_OS_WIN
    constexpr int directoryError = SQLITE_CANTOPEN;
#else
    constexpr int directoryError = SQLITE_IOERR;
#endif
    QTest::newRow("directory") << Prepare([](const QString& p) { QDir().mkpath(p); }) << directoryError;
    // The blob spreads the database over many pages. Keeping only the first 8192 bytes leaves a
    // valid header with later pages missing, which is why corruption is expected.
    QTest::newRow("truncated database") << Prepare([](const QString& p) {
        const QString full = p + QStringLiteral(".full");
        QVERIFY(testsupport::createDatabase(
            full, QString::fromLatin1(testsupport::kPlainSchema)
                      + QStringLiteral("CREATE TABLE pad(x); INSERT INTO pad VALUES (randomblob(50000));")));
        QFile source(full);
        QVERIFY(source.open(QIODevice::ReadOnly));
        writeFile(p, source.read(8192));
    }) << SQLITE_CORRUPT;
}

void tst_OpenDatabase::badFiles()
{
    QFETCH(Prepare, prepare);
    QFETCH(int, number);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comuni1.MDB"));
    // The path holds nothing until prepare runs.
    prepare(path);
    try {
        dao::DBEngine().OpenDatabase(path);
        QFAIL("the file was accepted");
    } catch (const dao::Error& error) {
        // If the error number is wrong, the message shows the description and the number actually
        // raised.
        QVERIFY2(error.isEngineError(number), qPrintable(error.description() + QString::number(error.number())));
        // The error's description must name the file it failed on.
        QVERIFY2(error.description().contains(path), qPrintable(error.description()));
    }
}

void tst_OpenDatabase::lockedFileFailsAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comuni1.MDB"));
    QVERIFY(testsupport::createDatabase(path, QString::fromLatin1(testsupport::kPlainSchema)));
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    // The unique_ptr closes the connection even when a failed check returns early.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> writer(raw, &sqlite3_close);
    // The exclusive transaction holds the lock, so opening must fail with SQLITE_BUSY instead of
    // waiting.
    QCOMPARE(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        dao::DBEngine().OpenDatabase(path);
        QFAIL("a locked file was opened");
    } catch (const dao::Error& error) {
        QVERIFY(error.isEngineError(SQLITE_BUSY));
    }
    // The transaction is rolled back before the unique_ptr closes the connection.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
}

void tst_OpenDatabase::missingTableFailsWhenQueried()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comuni1.MDB"));
    // A valid database without tab_comuni opens without error; the failure only comes when a query
    // needs that table.
    QVERIFY(testsupport::createDatabase(path, QStringLiteral("CREATE TABLE altro(x);")));
    dao::DatabaseRef db = dao::DBEngine().OpenDatabase(path);
    try {
        db->OpenRecordset(dao::queries::comuneSearch(dao::SearchMode::norm, QStringLiteral("Roma")));
        QFAIL("a missing table went unnoticed");
    } catch (const dao::Error& error) {
        QCOMPARE(error.origin(), dao::ErrorOrigin::Engine);
        QCOMPARE(error.number(), SQLITE_ERROR);
        QVERIFY(error.description().contains(QLatin1String("tab_comuni")));
    }
}

void tst_OpenDatabase::fileIsOnlyRead_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("writeAheadLog");
    // Each row holds a folder name and whether the fixture database is switched to write-ahead
    // logging.
    QTest::newRow("rollback journal") << QStringLiteral("g") << false;
    // SQLite would make its -wal and -shm files beside a read-only file in
    // this mode.
    QTest::newRow("write-ahead log") << QStringLiteral("g") << true;
    // Characters that mean something in a URI are only part of the path.
    QTest::newRow("URI characters") << QStringLiteral("a#b%41 c&mode=rw;d") << true;
#ifndef Q_OS_WIN
    // Windows does not allow '?' in file names, so this row runs elsewhere only.
    QTest::newRow("query in the name") << QStringLiteral("x?immutable=0&mode=rwc") << false;
#endif
}

void tst_OpenDatabase::fileIsOnlyRead()
{
    QFETCH(QString, folder);
    QFETCH(bool, writeAheadLog);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folder));
    const QString path = dir.filePath(folder + QStringLiteral("/comuni1.MDB"));
    QVERIFY(testsupport::createDatabase(
        path,
        QString::fromLatin1(testsupport::kPlainSchema)
            + QStringLiteral("CREATE TABLE tab_cap (idComuni INTEGER, codicecap TEXT);"
                             "CREATE INDEX ix ON tab_comuni(fold_case(ComuneoStato));"
                             "INSERT INTO tab_comuni (idComuni, ComuneoStato, codicecap) VALUES (1, 'Roma', '00100');"
                             "INSERT INTO tab_cap VALUES (1, '00118');")
            + (writeAheadLog ? QStringLiteral("PRAGMA journal_mode = WAL;") : QString())));
    // Before opening, the folder holds the database alone, with no journal left over from creating
    // it.
    QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::Files), QStringList{QStringLiteral("comuni1.MDB")});
    // The file's hash is taken before opening; it must match once the database is closed.
    const QByteArray before = testsupport::fileHash(path);
    {
        dao::DatabaseRef db = dao::DBEngine().OpenDatabase(path);
        using dao::SearchMode;
        namespace q = dao::queries;
        // The queries are an exact name, a wildcard, a CAP held only in tab_cap and a details
        // lookup. Each must find the same row, Roma.
        for (const dao::Query& query :
             {q::comuneSearch(SearchMode::norm, QStringLiteral("ROMA")),
              q::comuneSearch(SearchMode::meta, QStringLiteral("r*")),
              q::capSearch(*db, SearchMode::norm, QStringLiteral("00118")), q::dettaglio(1)}) {
            dao::RecordsetRef rs = db->OpenRecordset(query);
            QVERIFY(!rs->Eof());
            QCOMPARE(rs->Fields(u"ComuneoStato").Value.toText(), QStringLiteral("Roma"));
        }
        // While the database is still open, no journal may exist beside it.
        QCOMPARE(testsupport::journalBeside(path), QString());
    }
    // The database has been released at the end of the block, so the file must be unchanged and
    // must still stand alone in its folder.
    QCOMPARE(testsupport::fileHash(path), before);
    QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::Files), QStringList{QStringLiteral("comuni1.MDB")});
}

// These tests open files only and need no GUI application.
QTEST_GUILESS_MAIN(tst_OpenDatabase)
#include "tst_opendatabase.moc"
