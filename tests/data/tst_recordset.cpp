// The recordset as the lookups walk it, and the rules of Null.
#include "data/DaoError.h"
#include "data/Database.h"
#include "data/GazetteerQueries.h"
#include "data/SqliteHandles.h"
#include "tests/support/FixtureDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Lets a FieldValue be a QTest data column, as numberEquality_data needs.
Q_DECLARE_METATYPE(dao::FieldValue)
using Step = void (*)(dao::Recordset&);
// Lets a Step be a QTest data column, so errors_data can carry one action per row; each
// captureless lambda there converts to this function pointer.
Q_DECLARE_METATYPE(Step)

class tst_Recordset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void walkCountThenBackToFirst();
    void emptyResultIsBothEofAndBof();
    void errors_data();
    void errors();
    void fieldValues_data();
    void fieldValues();
    void numberEquality_data();
    void numberEquality();
    void releasingInAnyOrder_data();
    void releasingInAnyOrder();

private:
    // Keeps g.db for the whole run, because releasingInAnyOrder opens the same file again through
    // a connection of its own.
    QTemporaryDir m_dir;
    // One connection, opened once in initTestCase and shared by the tests that only read.
    dao::DatabaseRef m_db;
};

// Builds four comuni. Rows 1 to 3 have names starting "Pom", and their capoluogo is 0, NULL and 0.
// Row 4 is NULL everywhere except capoluogo 2.0, so it gives fieldValues its null and whole-real
// cases, and "pom*" finds only rows 1 to 3. The region with key 12 is written as the text '12',
// but releasingInAnyOrder asks for the integer 12 and expects Lazio.
void tst_Recordset::initTestCase()
{
    const QString path = m_dir.filePath(QStringLiteral("g.db"));
    QString error;
    // If the build fails, the fixture's error text becomes the failure message.
    QVERIFY2(testsupport::createDatabase(
                 path,
                 QString::fromLatin1(testsupport::kPlainSchema)
                     + QStringLiteral(
                         "INSERT INTO tab_comuni VALUES (1, 'Pomarance', 'Pisa', 'PI', '56045', '0588', '090205', 0, "
                         "9, NULL);"
                         "INSERT INTO tab_comuni VALUES (2, 'Pomezia', 'Roma', 'RM', '00071', '06', '120206', NULL, "
                         "12, NULL);"
                         "INSERT INTO tab_comuni VALUES (3, 'Pompei', 'Napoli', 'NA', '80045', '081', '150206', 0, 15, "
                         "NULL);"
                         "INSERT INTO tab_comuni VALUES (4, NULL, NULL, NULL, NULL, NULL, NULL, 2.0, NULL, NULL);"
                         "INSERT INTO tab_regioni VALUES (9, 'Toscana'), ('12', 'Lazio');"),
                 &error),
             qPrintable(error));
    m_db = dao::DBEngine().OpenDatabase(path);
}

void tst_Recordset::walkCountThenBackToFirst()
{
    dao::RecordsetRef rs
        = m_db->OpenRecordset(dao::queries::comuneSearch(dao::SearchMode::meta, QStringLiteral("pom*")));
    // On a non-empty result the recordset starts on its first row, with neither end flag set.
    QVERIFY(!rs->Eof());
    QVERIFY(!rs->Bof());
    QStringList names;
    // Field names match without regard to case: "ComuneoStato" here and "comuneostato" after
    // MoveFirst.
    for (; !rs->Eof(); rs->MoveNext())
        names << rs->Fields(u"ComuneoStato").Value.toText();
    // The walk must give the three "Pom" names in this order, and row 4's NULL name must not
    // match.
    QCOMPARE(names, (QStringList{"Pomarance", "Pomezia", "Pompei"}));
    // Walking off the end sets Eof only; Bof stays false.
    QVERIFY(!rs->Bof());
    // MoveFirst from Eof goes back to the first row.
    rs->MoveFirst();
    QCOMPARE(rs->Fields(u"comuneostato").Value.toText(), QStringLiteral("Pomarance"));
}

void tst_Recordset::emptyResultIsBothEofAndBof()
{
    dao::RecordsetRef rs
        = m_db->OpenRecordset(dao::queries::comuneSearch(dao::SearchMode::norm, QStringLiteral("Milano")));
    // An empty result sets Eof and Bof together, unlike a result that was walked to its end.
    QVERIFY(rs->Eof());
    QVERIFY(rs->Bof());
}

void tst_Recordset::errors_data()
{
    // Each row holds an action on a fresh recordset over every comune, and the error number that
    // action must raise.
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("number");
    // "nome" is not a column of this result, so the lookup raises instead of giving a null.
    QTest::newRow("unknown field") << Step([](dao::Recordset& rs) { rs.Fields(u"nome"); }) << dao::errors::ItemNotFound;
    // Reaching Eof through MoveNext raises nothing; only the step past it does.
    QTest::newRow("move past the end") << Step([](dao::Recordset& rs) {
        while (!rs.Eof())
            rs.MoveNext();
        rs.MoveNext();
    }) << dao::errors::NoCurrentRecord;
    // At Eof there is no row to read a field from.
    QTest::newRow("field past the end") << Step([](dao::Recordset& rs) {
        while (!rs.Eof())
            rs.MoveNext();
        rs.Fields(u"idComuni");
    }) << dao::errors::NoCurrentRecord;
    // Once the recordset is closed, even asking for Eof raises.
    QTest::newRow("use after close") << Step([](dao::Recordset& rs) {
        rs.Close();
        (void)rs.Eof();
    }) << dao::errors::ObjectClosed;
    // The first row is Pomarance, whose iso3 is NULL. toText refuses a null, while concatText (see
    // fieldValues) turns it into empty text.
    QTest::newRow("null turned into text")
        << Step([](dao::Recordset& rs) { rs.Fields(u"iso3").Value.toText(); }) << dao::errors::InvalidUseOfNull;
}

void tst_Recordset::errors()
{
    QFETCH(Step, step);
    QFETCH(int, number);
    // A new recordset for each row, so a row that closes or exhausts it leaves the next row
    // untouched.
    dao::RecordsetRef rs = m_db->OpenRecordset(dao::queries::comuneSearch(dao::SearchMode::meta, QStringLiteral("*")));
    try {
        step(*rs);
        // Reached only if the step returned normally.
        QFAIL("no error raised");
    } catch (const dao::Error& error) {
        // The error must come from the program's own rules, not from the database, and must carry
        // a non-empty description.
        QCOMPARE(error.origin(), dao::ErrorOrigin::Program);
        QCOMPARE(error.number(), number);
        QVERIFY(!error.description().isEmpty());
    }
}

// Columns: which comune, which field, whether that field is null, and the text it gives when
// concatenated.
void tst_Recordset::fieldValues_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("concatText");
    QTest::newRow("text") << qint64(2) << "prefisso" << false << "06";
    // The CAP is stored as the text '00071', so its leading zeros survive.
    QTest::newRow("leading zeros kept") << qint64(2) << "codicecap" << false << "00071";
    QTest::newRow("integer") << qint64(1) << "codiceregione" << false << "9";
    // Row 4's capoluogo is the real 2.0, which reads as "2", not "2.0".
    QTest::newRow("whole real as digits") << qint64(4) << "capoluogo" << false << "2";
    // Row 4's name is NULL: isNull holds, and concatenation gives empty text instead of raising as
    // toText does.
    QTest::newRow("null concatenates as empty") << qint64(4) << "ComuneoStato" << true << "";
}

void tst_Recordset::fieldValues()
{
    QFETCH(qint64, id);
    QFETCH(QString, field);
    QFETCH(bool, isNull);
    QFETCH(QString, concatText);
    // dettaglio finds the comune by its id. Every id here exists, so the recordset must not start
    // at Eof.
    dao::RecordsetRef rs = m_db->OpenRecordset(dao::queries::dettaglio(id));
    QVERIFY(!rs->Eof());
    const dao::FieldValue value = rs->Fields(field).Value;
    QCOMPARE(value.isNull(), isNull);
    QCOMPARE(value.concatText(), concatText);
}

void tst_Recordset::numberEquality_data()
{
    // Each value is compared with the number 2.
    QTest::addColumn<dao::FieldValue>("value");
    QTest::addColumn<bool>("equalsTwo");
    // A default FieldValue is null, and null equals no number.
    QTest::newRow("null equals nothing") << dao::FieldValue() << false;
    QTest::newRow("integer") << dao::FieldValue(std::int64_t(2)) << true;
    QTest::newRow("other integer") << dao::FieldValue(std::int64_t(1)) << false;
    QTest::newRow("real") << dao::FieldValue(2.0) << true;
    // Text equals 2 when it reads as that number; "due" does not.
    QTest::newRow("text of the number") << dao::FieldValue(QStringLiteral("2")) << true;
    QTest::newRow("other text") << dao::FieldValue(QStringLiteral("due")) << false;
}

void tst_Recordset::numberEquality()
{
    QFETCH(dao::FieldValue, value);
    QFETCH(bool, equalsTwo);
    QCOMPARE(value.equals(2), equalsTwo);
}

void tst_Recordset::releasingInAnyOrder_data()
{
    // databaseFirst drops the database reference before the recordsets are used. budget opens the
    // long result with a RowBudget of 300 instead of 0.
    QTest::addColumn<bool>("databaseFirst");
    QTest::addColumn<bool>("budget");
    QTest::newRow("database first") << true << false;
    QTest::newRow("recordset first") << false << false;
    QTest::newRow("database first, rows kept") << true << true;
}

void tst_Recordset::releasingInAnyOrder()
{
    // A recordset keeps its connection, so any order is safe; the connection
    // is closed, with nothing left open, once the last of them is released.
    QFETCH(bool, databaseFirst);
    QFETCH(bool, budget);
    // The final check compares with this starting figure, not with zero, so connections opened
    // elsewhere in the run do not count.
    const int leftOpenBefore = dao::connectionsLeftOpen();
    const QString path = m_dir.filePath(QStringLiteral("g.db"));
    dao::DatabaseRef db = dao::DBEngine().OpenDatabase(path);
    // The key is asked as the integer 12, while the stored key is the text '12'.
    dao::RecordsetRef region = db->OpenRecordset(dao::queries::regione(dao::FieldValue(std::int64_t(12))));
    dao::RecordsetRef rows = db->OpenRecordset(dao::queries::comuneSearch(dao::SearchMode::meta, QStringLiteral("*")),
                                               dao::RowBudget{budget ? 300u : 0u});
    // With the database reference gone, both recordsets must still be readable below.
    if (databaseFirst)
        db.reset();
    QCOMPARE(region->Fields(u"nomeregione").Value.toText(), QStringLiteral("Lazio"));
    // Moves the long result on, after the database may already have been released.
    rows->MoveNext();
    region.reset();
    rows.reset();
    // In the other cases the database is released last; resetting an already empty reference does
    // nothing.
    db.reset();
    QCOMPARE(dao::connectionsLeftOpen(), leftOpenBefore);
}

QTEST_GUILESS_MAIN(tst_Recordset)
#include "tst_recordset.moc"
