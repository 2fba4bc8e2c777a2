// The comune search's further steps on the real gazetteer with the optional
// tables of codes and former comuni (added to a copy where the file lacks
// them): each exact step, its facts and its rows, is a look-up in an index,
// never a read of a whole table.
#include "tests/gazetteer/SqliteReader.h"
#include "tests/support/FixtureDatabase.h"

#include "data/GazetteerQueries.h"
#include "data/SqlFunctions.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using dao::SearchMode;
using gazetteertest::SqliteReader;
namespace queries = dao::queries;

Q_DECLARE_METATYPE(dao::Query)

namespace {

// Adds `schema` to the file unless it has `table` already.
bool addUnlessPresent(sqlite3* db, const char* table, const char* schema, QString* error)
{
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = ?1", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(raw) == SQLITE_ROW)
        return true;
    char* message = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message);
    sqlite3_free(message);
    return false;
}

} // namespace

class tst_FurtherPlans : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exactStepsUseAnIndex_data();
    void exactStepsUseAnIndex();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteReader> m_reader;
};

void tst_FurtherPlans::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("comuni1.MDB"));
    QVERIFY(QFile::copy(testsupport::gazetteerFile(), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    QCOMPARE(dao::registerComparisonFunctions(raw), SQLITE_OK);
    QString error;
    QVERIFY2(addUnlessPresent(raw, queries::kCodesTable, testsupport::kCodesSchema, &error), qPrintable(error));
    QVERIFY2(addUnlessPresent(raw, queries::kFormerTable, testsupport::kFormerSchema, &error), qPrintable(error));
    QCOMPARE(sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_reader = std::make_unique<SqliteReader>(path);
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
}

void tst_FurtherPlans::exactStepsUseAnIndex_data()
{
    QTest::addColumn<dao::Query>("query");

    const auto add = [](const char* name, const queries::FurtherStep& step) {
        QTest::addRow("%s, facts", name) << step.facts;
        QTest::addRow("%s, rows", name) << step.rows;
    };
    add("code held today", queries::codeHolders(QStringLiteral("H501")));
    add("former cadastral code", queries::formerByCadastralCode(QStringLiteral("L436")));
    add("former ISTAT code", queries::formerByIstatCode(QStringLiteral("096072")));
    add("former name", queries::formerByName(SearchMode::norm, QStringLiteral("Trivero")));
}

void tst_FurtherPlans::exactStepsUseAnIndex()
{
    QFETCH(dao::Query, query);

    const QStringList plan = m_reader->plan(query);
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
    qInfo().noquote() << query.sql << "\n    " << plan.join(QStringLiteral("\n     "));
    QVERIFY(!plan.isEmpty());
    QVERIFY2(plan.filter(QRegularExpression(QStringLiteral("^SCAN "))).isEmpty(), qPrintable(plan.join(u'\n')));
    QVERIFY2(!plan.filter(QRegularExpression(QStringLiteral("^SEARCH .* USING INDEX tab_c"))).isEmpty(),
             qPrintable(plan.join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_FurtherPlans)
#include "tst_furtherplans.moc"
