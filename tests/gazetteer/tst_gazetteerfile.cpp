// The gazetteer the build generates from the real source data: its size, some
// rows anyone can check, and that the program's exact searches are index
// look-ups rather than reads of the whole table.
#include "tests/gazetteer/SqliteReader.h"
#include "tests/support/FixtureDatabase.h"

#include "data/GazetteerQueries.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dao::SearchMode;
using gazetteertest::SqliteReader;
namespace queries = dao::queries;

Q_DECLARE_METATYPE(dao::Query)

namespace {

bool isFullScan(const QString& planLine)
{
    return planLine.startsWith(QLatin1String("SCAN "));
}

} // namespace

class tst_GazetteerFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void counts_data();
    void counts();
    void knownRows_data();
    void knownRows();
    void regionOfRoma();
    void formerComuni_data();
    void formerComuni();
    void fileIsWholeAndNotWal();
    void exactSearchesUseAnIndex_data();
    void exactSearchesUseAnIndex();
    void planCheckSeesAMissingIndex();

private:
    std::unique_ptr<SqliteReader> m_reader;
};

void tst_GazetteerFile::initTestCase()
{
    QVERIFY2(QFile::exists(testsupport::gazetteerFile()), qPrintable(testsupport::gazetteerFile()));
    m_reader = std::make_unique<SqliteReader>(testsupport::gazetteerFile());
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
}

void tst_GazetteerFile::counts_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("count");

    QTest::newRow("comuni") << QByteArray("SELECT count(*) FROM tab_comuni WHERE capoluogo IN (0, 1)") << "7894";
    QTest::newRow("foreign states") << QByteArray("SELECT count(*) FROM tab_comuni WHERE capoluogo = 2") << "196";
    QTest::newRow("rows of tab_comuni") << QByteArray("SELECT count(*) FROM tab_comuni") << "8090";
    QTest::newRow("regions") << QByteArray("SELECT count(*) FROM tab_regioni") << "20";
    QTest::newRow("identifiers over four digits")
        << QByteArray("SELECT count(*) FROM tab_comuni WHERE idComuni NOT BETWEEN 0 AND 9999") << "0";
    QTest::newRow("comuni without a region")
        << QByteArray("SELECT count(*) FROM tab_comuni WHERE capoluogo < 2"
                      " AND codiceregione NOT IN (SELECT CodiceRegione FROM tab_regioni)")
        << "0";
    QTest::newRow("comuni with no row in tab_cap") << QByteArray("SELECT count(*) FROM tab_comuni WHERE capoluogo < 2"
                                                                 " AND idComuni NOT IN (SELECT idComuni FROM tab_cap)")
                                                   << "0";
    QTest::newRow("codes of comuni and states") << QByteArray("SELECT count(*) FROM tab_codici") << "16180";
    QTest::newRow("former comuni taken over by no comune of today")
        << QByteArray("SELECT count(*) FROM tab_cessati WHERE idComuni IS NOT NULL"
                      " AND idComuni NOT IN (SELECT idComuni FROM tab_comuni WHERE capoluogo < 2)")
        << "0";
    QTest::newRow("CAPs listed twice for one comune")
        << QByteArray("SELECT count(*) FROM (SELECT 1 FROM tab_cap GROUP BY idComuni, codicecap HAVING count(*) > 1)")
        << "0";
}

void tst_GazetteerFile::counts()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, count);

    QCOMPARE(m_reader->rows(sql.constData()), QList<QStringList>{{count}});
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
}

void tst_GazetteerFile::knownRows_data()
{
    QTest::addColumn<dao::Query>("query");
    QTest::addColumn<QStringList>("row"); // one of the rows the query returns

    // idComuni, ComuneoStato, provinciaostato, taragoiso2, codicecap, prefisso, codiceASL, capoluogo,
    // codiceregione, iso3
    QTest::newRow("Roma by name, in lower case")
        << queries::comuneSearch(SearchMode::norm, QStringLiteral("roma"))
        << QStringList{"4718", "'Roma'", "'Roma'", "'RM'", "'00100'", "'06'", "'120201'", "1", "12", "NULL"};
    QTest::newRow("Milano by the CAP of one of its zones")
        << queries::capSearch(SearchMode::norm, QStringLiteral("20123"), true)
        << QStringList{"1772", "'Milano'", "'Milano'", "'MI'", "'20100'", "'02'", "'030321'", "1", "3", "NULL"};
    QTest::newRow("Francia by its international prefix")
        << queries::prefissoSearch(SearchMode::norm, QStringLiteral("0033"))
        << QStringList{"9008", "'Francia'", "'Europa'", "'FR'", "NULL", "'0033'", "'Z110'", "2", "NULL", "'FRA'"};
    QTest::newRow("Campione d'Italia on the Swiss network")
        << queries::prefissoSearch(SearchMode::norm, QStringLiteral("004191"))
        << QStringList{"1502", "'Campione d'Italia'", "'Como'", "'CO'", "'22061'", "'004191'", "'030322'", "0", "3",
                       "NULL"};
    QTest::newRow("a bilingual name by pattern")
        << queries::comuneSearch(SearchMode::meta, QStringLiteral("bolzano/*"))
        << QStringList{"2650", "'Bolzano/Bozen'", "'Bolzano/Bozen'", "'BZ'", "'39100'", "'0471'", "'041201'", "1", "4",
                       "NULL"};
}

void tst_GazetteerFile::knownRows()
{
    QFETCH(dao::Query, query);
    QFETCH(QStringList, row);

    const QList<QStringList> rows = m_reader->rows(query);
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
    QVERIFY2(rows.contains(row),
             qPrintable(QStringLiteral("%1 rows, none is %2").arg(rows.size()).arg(row.join(u','))));
}

void tst_GazetteerFile::regionOfRoma()
{
    const QList<QStringList> roma = m_reader->rows(queries::dettaglio(4718));
    QCOMPARE(roma.size(), 1);
    const dao::FieldValue codiceregione(std::int64_t{roma.front().value(8).toLongLong()});
    QCOMPARE(m_reader->rows(queries::regione(codiceregione)), (QList<QStringList>{{"12", "'Lazio'"}}));
}

// From ANPR's and ISTAT's files through comuni_cessati.csv to the file the
// program reads: the former comuni everybody knows.
void tst_GazetteerFile::formerComuni_data()
{
    QTest::addColumn<QString>("text"); // a former name or code, as typed
    QTest::addColumn<QStringList>("row"); // nome, ISTAT, cadastral, dal, today's comune, rinominato

    const QStringList trivero{"'Trivero'", "'096070'", "'L436'", "'2019-01-01'", "'Valdilana'", "0"};
    QTest::newRow("Trivero by name") << "trivero" << trivero;
    QTest::newRow("Trivero by name in capitals") << "TRIVERO" << trivero;
    QTest::newRow("Trivero by cadastral code") << "l436" << trivero;
    QTest::newRow("Trivero by ISTAT code") << "096070" << trivero;
    QTest::newRow("Mosso") << "Mosso"
                           << QStringList{"'Mosso'", "'096084'", "'M304'", "'2019-01-01'", "'Valdilana'", "0"};
    QTest::newRow("Abetone") << "abetone"
                             << QStringList{"'Abetone'", "'047001'", "'A012'", "'2017-01-01'", "'Abetone Cutigliano'",
                                            "0"};
    QTest::newRow("Acqui, renamed") << "acqui" << QStringList{"'Acqui'",      "'006001'",      "'A052'",
                                                              "'1956-05-24'", "'Acqui Terme'", "1"};
    QTest::newRow("Gambugliano, after the archive")
        << "gambugliano" << QStringList{"'Gambugliano'", "'024044'", "'D902'", "'2024-01-22'", "'Sovizzo'", "0"};
}

void tst_GazetteerFile::formerComuni()
{
    QFETCH(QString, text);
    QFETCH(QStringList, row);

    const QList<QStringList> rows
        = m_reader->rows("SELECT x.nome, x.codiceistat, x.codicecatastale, x.dal, c.ComuneoStato, x.rinominato"
                         " FROM tab_cessati x LEFT JOIN tab_comuni c ON c.idComuni = x.idComuni"
                         " WHERE fold_case(x.nome) = fold_case(?1) OR fold_case(x.codicecatastale) = fold_case(?1)"
                         " OR fold_case(x.codiceistat) = fold_case(?1)",
                         dao::FieldValue(text));
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
    QVERIFY2(rows.contains(row),
             qPrintable(QStringLiteral("%1 rows, none is %2").arg(rows.size()).arg(row.join(u','))));
}

void tst_GazetteerFile::fileIsWholeAndNotWal()
{
    QCOMPARE(m_reader->rows("PRAGMA integrity_check"), QList<QStringList>{{"'ok'"}});
    QCOMPARE(m_reader->rows("PRAGMA journal_mode"), QList<QStringList>{{"'delete'"}});
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
}

void tst_GazetteerFile::exactSearchesUseAnIndex_data()
{
    QTest::addColumn<dao::Query>("query");

    QTest::newRow("comune") << queries::comuneSearch(SearchMode::norm, QStringLiteral("Roma"));
    QTest::newRow("CAP") << queries::capSearch(SearchMode::norm, QStringLiteral("00100"), false);
    QTest::newRow("CAP with the CAP table") << queries::capSearch(SearchMode::norm, QStringLiteral("20123"), true);
    QTest::newRow("prefix") << queries::prefissoSearch(SearchMode::norm, QStringLiteral("0033"));
    QTest::newRow("details") << queries::dettaglio(4718);
    QTest::newRow("region") << queries::regione(dao::FieldValue(std::int64_t{12}));
}

void tst_GazetteerFile::exactSearchesUseAnIndex()
{
    QFETCH(dao::Query, query);

    const QStringList plan = m_reader->plan(query);
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));
    qInfo().noquote() << query.sql << "\n    " << plan.join(QStringLiteral("\n     "));
    QVERIFY(!plan.isEmpty());
    QVERIFY2(std::none_of(plan.begin(), plan.end(), isFullScan), qPrintable(plan.join(u'\n')));
    QVERIFY2(plan.filter(QStringLiteral("SEARCH ")).size() >= 1, qPrintable(plan.join(u'\n')));
}

// The same check on the two tables without indexes must fail, or it proves nothing.
void tst_GazetteerFile::planCheckSeesAMissingIndex()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plain.MDB"));
    QString error;
    QVERIFY2(testsupport::createDatabase(path, QString::fromLatin1(testsupport::kPlainSchema), &error),
             qPrintable(error));
    SqliteReader plain(path);
    const QStringList plan = plain.plan(queries::comuneSearch(SearchMode::norm, QStringLiteral("Roma")));
    QVERIFY2(plain.error().isEmpty(), qPrintable(plain.error()));
    QVERIFY2(std::any_of(plan.begin(), plan.end(), isFullScan), qPrintable(plan.join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_GazetteerFile)
#include "tst_gazetteerfile.moc"
