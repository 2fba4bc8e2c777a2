// Going back to the first row after a walk, and counting a long result set:
// whatever way the recordset takes, the rows and their values are those of a
// single plain walk.
#include "data/DaoError.h"
#include "data/Database.h"
#include "data/GazetteerQueries.h"
#include "tests/support/FixtureDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// All ten columns of tab_comuni. currentRow reads them in this order, so a difference in any field
// changes the row's string.
const char16_t* const kFields[] = {u"idComuni", u"ComuneoStato", u"provinciaostato", u"taragoiso2",    u"codicecap",
                                   u"prefisso", u"codiceASL",    u"capoluogo",       u"codiceregione", u"iso3"};

// A value with its kind, so that 2 and 2.0 and "2", or a null and an empty
// text, never compare equal.
QString describe(const dao::FieldValue& value)
{
    // One overload for each alternative of the value's variant, as std::visit requires.
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("null"); }
        QString operator()(std::int64_t n) const { return QStringLiteral("integer %1").arg(n); }
        // Seventeen significant digits are enough that two different doubles never print the same
        // text.
        QString operator()(double d) const { return QStringLiteral("real %1").arg(d, 0, 'g', 17); }
        QString operator()(const QString& s) const
        {
            // A null QString and an empty one are told apart, so an empty text never reads like a
            // missing one.
            return (s.isNull() ? QStringLiteral("null text ") : QStringLiteral("text ")) + s;
        }
    };
    return std::visit(Visitor{}, value.variant());
}

// Joins the described fields with '|' into one string, so whole rows compare through QStringList
// equality.
QString currentRow(const dao::Recordset& rs)
{
    QStringList values;
    for (const char16_t* field : kFields)
        values << describe(rs.Fields(field).Value);
    return values.join(QLatin1Char('|'));
}

// What the result list promises: it counts, and reads again at most 300 rows.
constexpr dao::RowBudget kListBudget{300};

// Every name begins with "Nom", so "nom*" finds every row; the other
// columns hold every kind of value.
QString rows(int count)
{
    // Writes one row for each i from 1 to count, with values cycling by remainders. For i = 22: 22
    // % 11 = 0 gives the name "Nomè 22", codicecap is "00022", 22 % 3 = 1 gives capoluogo 1,
    // codiceregione is 2, and 22 % 2 = 0 makes iso3 NULL. prefisso alternates between the integer
    // 6 and the text '06', and every ninth codiceASL is a blob.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                          " INSERT INTO tab_comuni SELECT i,"
                          " CASE WHEN i % 11 = 0 THEN printf('Nomè %d', i) ELSE printf('Nome %d', i) END,"
                          " CASE WHEN i % 5 = 0 THEN NULL ELSE 'Provincia' END,"
                          " CASE WHEN i % 6 = 0 THEN '' ELSE 'PR' END,"
                          " printf('%05d', i),"
                          " CASE WHEN i % 4 = 0 THEN 6 ELSE '06' END,"
                          " CASE WHEN i % 9 = 0 THEN X'00FF41' ELSE 'A' || i END,"
                          " CASE i % 3 WHEN 0 THEN 2.0 WHEN 1 THEN 1 ELSE NULL END,"
                          " i % 20,"
                          " CASE WHEN i % 2 = 0 THEN NULL ELSE 'ITA' END"
                          " FROM n;")
        .arg(count);
}

} // namespace

class tst_RecordsetRewind : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countThenBackToFirst_data();
    void countThenBackToFirst();
    void fieldReadWhileCounting();
    void backToFirstInTheMiddle();

private:
    // One file per count, named g<count>.db. It is built on first use and reused by later calls
    // with the same count.
    dao::DatabaseRef open(int count);
    // The reference result: a single walk with no budget, read straight through.
    static QStringList plainWalk(dao::Database& db);
    static dao::Query everyRow();

    QTemporaryDir m_dir;
};

// "nom*" matches every name that rows() writes, accented or not.
dao::Query tst_RecordsetRewind::everyRow()
{
    return dao::queries::comuneSearch(dao::SearchMode::meta, QStringLiteral("nom*"));
}

dao::DatabaseRef tst_RecordsetRewind::open(int count)
{
    const QString path = m_dir.filePath(QStringLiteral("g%1.db").arg(count));
    QString error;
    // The file is built only when absent, so tests asking for the same count share it. A failed
    // build ends the whole run.
    if (!QFile::exists(path)
        && !testsupport::createDatabase(path, QString::fromLatin1(testsupport::kPlainSchema) + rows(count), &error))
        qFatal("%s", qPrintable(error));
    return dao::DBEngine().OpenDatabase(path);
}

QStringList tst_RecordsetRewind::plainWalk(dao::Database& db)
{
    QStringList walked;
    for (dao::RecordsetRef rs = db.OpenRecordset(everyRow()); !rs->Eof(); rs->MoveNext())
        walked << currentRow(*rs);
    return walked;
}

// Counts around the 300-row budget: below it, at it, one past it and far past it.
void tst_RecordsetRewind::countThenBackToFirst_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one row") << 1;
    QTest::newRow("as many rows as a list takes") << 300;
    QTest::newRow("one row more than a list takes") << 301;
    QTest::newRow("a gazetteer at its largest") << 9999;
}

// The result list's walk: count, back to the first row, read every row.
void tst_RecordsetRewind::countThenBackToFirst()
{
    QFETCH(int, count);
    const dao::DatabaseRef db = open(count);
    const QStringList expected = plainWalk(*db);
    // Also checks the fixture itself: every generated row matched "nom*".
    QCOMPARE(expected.size(), count);

    // Opened with the list's budget. The count and each pass below must still match the plain
    // walk, whatever the count.
    const dao::RecordsetRef rs = db->OpenRecordset(everyRow(), kListBudget);
    int counted = 0;
    for (; !rs->Eof(); rs->MoveNext())
        ++counted;
    QCOMPARE(counted, count);
    // Walking off the end does not set Bof.
    QVERIFY(!rs->Bof());

    // Two passes, so MoveFirst must also work after a full reread, not only after the first count.
    for (int pass = 0; pass < 2; ++pass) {
        rs->MoveFirst();
        QStringList walked;
        for (; !rs->Eof(); rs->MoveNext())
            walked << currentRow(*rs);
        QCOMPARE(walked, expected);
    }
    rs->Close();
    // A closed recordset raises on any use, even Eof.
    QVERIFY_THROWS_EXCEPTION(dao::Error, rs->Eof());
}

// Reads fields in the middle of a long walk, beyond the 300-row budget, and expects neither the
// position nor the values to be disturbed.
void tst_RecordsetRewind::fieldReadWhileCounting()
{
    const dao::DatabaseRef db = open(1000);
    const QStringList expected = plainWalk(*db);
    const dao::RecordsetRef rs = db->OpenRecordset(everyRow(), kListBudget);
    // 500 moves from row 0 land on index 500.
    for (int i = 0; i < 500; ++i)
        rs->MoveNext();
    QCOMPARE(currentRow(*rs), expected.at(500));
    rs->MoveNext();
    QCOMPARE(currentRow(*rs), expected.at(501));
    int rest = 0;
    for (; !rs->Eof(); rs->MoveNext())
        ++rest;
    // The count starts on index 501 itself, so indices 501 to 999 give 499.
    QCOMPARE(rest, 1000 - 501);
    // At Eof there is no row to read.
    QVERIFY_THROWS_EXCEPTION(dao::Error, rs->Fields(u"idComuni"));
    // MoveFirst from Eof brings back index 0.
    rs->MoveFirst();
    QCOMPARE(currentRow(*rs), expected.at(0));
}

// 50 rows fit in the budget and 1000 do not. In both cases, MoveFirst after ten rows must restart
// the full walk.
void tst_RecordsetRewind::backToFirstInTheMiddle()
{
    for (const int count : {50, 1000}) {
        const dao::DatabaseRef db = open(count);
        const QStringList expected = plainWalk(*db);
        const dao::RecordsetRef rs = db->OpenRecordset(everyRow(), kListBudget);
        for (int i = 0; i < 10; ++i)
            rs->MoveNext();
        rs->MoveFirst();
        QStringList walked;
        for (; !rs->Eof(); rs->MoveNext())
            walked << currentRow(*rs);
        QCOMPARE(walked, expected);
    }
}

QTEST_GUILESS_MAIN(tst_RecordsetRewind)
#include "tst_recordsetrewind.moc"
