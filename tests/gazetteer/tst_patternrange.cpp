// A pattern that begins with literal characters is served by the index on
// fold_case(column) as a range. Every such search must answer exactly as the
// plain comparison with every row does: the same rows in the same order, on
// the real gazetteer and on small files full of awkward values, with and
// without the index, in UTF-8 and in UTF-16.
#include "tests/gazetteer/SqliteReader.h"
#include "tests/support/FixtureDatabase.h"

#include "data/Database.h"
#include "data/GazetteerQueries.h"
#include "data/TextComparison.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using dao::SearchMode;
using gazetteertest::SqliteReader;
namespace queries = dao::queries;

namespace {

// The program's own schema and indexes.
constexpr const char* kIndexedSchema
    = "CREATE TABLE tab_comuni (idComuni INTEGER PRIMARY KEY, ComuneoStato TEXT, provinciaostato TEXT,"
      " taragoiso2 TEXT, codicecap TEXT, prefisso TEXT, codiceASL TEXT, capoluogo INTEGER, codiceregione INTEGER,"
      " iso3 TEXT);"
      "CREATE TABLE tab_regioni (CodiceRegione INTEGER PRIMARY KEY, nomeregione TEXT);"
      "CREATE TABLE tab_cap (idComuni INTEGER NOT NULL, codicecap TEXT NOT NULL);";
constexpr const char* kIndexes = "CREATE INDEX tab_comuni_ComuneoStato ON tab_comuni (fold_case(ComuneoStato));"
                                 "CREATE INDEX tab_comuni_codicecap ON tab_comuni (fold_case(codicecap));"
                                 "CREATE INDEX tab_comuni_prefisso ON tab_comuni (fold_case(prefisso));"
                                 "CREATE INDEX tab_cap_codicecap ON tab_cap (fold_case(codicecap));";

// Values next to the bounds, values that fold to more or other characters,
// pattern characters stored as text, numbers, Null, a NUL byte and bytes
// that are not UTF-8. The identifiers run against the names' order, so that
// an answer in the index's order would show.
constexpr const char* kAwkwardRows
    = "INSERT INTO tab_comuni (idComuni, ComuneoStato, codicecap, prefisso) VALUES"
      " (99, 'Pomarance', '56045', '0588'), (98, 'POMA', 20121, '0471'), (97, 'pom', '20100', '04711'),"
      " (96, 'Pon', '20', '0472'), (95, 'Pöm', '2', '047'), (94, 'pom' || char(127), NULL, '0471 '),"
      " (93, 'po', '19999', NULL), (92, NULL, '20121', '0471'), (91, '', '', ''), (90, 'Straße', '2012#', '04#1'),"
      " (89, 'STRASSE', '2012*', '0*'), (88, 'İstanbul', '20?', '[0]'), (87, 'istanbul', '[20]', '0[4'),"
      " (86, 'ΣΊΣΥΦΟΣ', '20 121', '0471*'), (85, 'σίσυφος', 'a20', '~1'), (84, 'a*b', '20121 ', '~'),"
      " (83, 'a?b', '٢٠', '0471'), (82, '[x]', '２０１２１', '04711'), (81, 'a[b', '20', '0'), (80, '#1', '20', '04'),"
      " (79, 'Città', CAST(x'323000' AS TEXT), '0471'), (78, 'CITTÀ', CAST(x'3230c3' AS TEXT), '0471'),"
      " (77, 'cittb', 20.5, '0471'), (76, 'Citt', -20, '0471'), (75, '😀 uno', '20', '0471'), (74, 'ǅemal', '20', '0'),"
      " (73, 'ǆemal', '20', '0'), (72, 'DŽEMAL', '20', '0'), (71, 'ﬁume', '20', '0'), (70, 'FIUME', '20', '0'),"
      " (69, 'pom' || char(0) || 'x', '20', '0'), (68, CAST(x'706fc3' AS TEXT), '20', '0'), (67, '~tilde', '20', '0'),"
      " (66, char(127) || 'del', '20', '0'), (65, 'Pomarance', '56045', '0588');"
      "INSERT INTO tab_cap (idComuni, codicecap) VALUES (99, '20121'), (93, '2012'), (88, '20'), (70, 'x20'),"
      " (66, '20199'), (66, '201');";

QStringList allPatterns()
{
    return {
        "pom*",
        "POM*",
        "Pom*",
        "po*",
        "p*",
        "po?*",
        "pom?*",
        "pöm*",
        "PÖM*",
        "straß*",
        "strass*",
        "STRASS*",
        "città*",
        "CITTÀ*",
        "citt*",
        "cittb*",
        "a[*",
        "a[b*",
        "a[]b*",
        "[]pom*",
        "a*b",
        "a*",
        "#*",
        "2012#*",
        "20*",
        "201*",
        "2*",
        "0471*",
        "047*",
        "0*",
        "*pom*",
        "?oma",
        "~*",
        "\x7f"
        "del*",
        "ΣΊΣ*",
        "σίσ*",
        "i*",
        "İ*",
        "istan*",
        "😀*",
        "ǆ*",
        "Ǆ*",
        "ﬁ*",
        "fi*",
        "FI*",
        "*",
        "**",
        "pom",
        "[p]om*",
        "p[o]m*",
        "[!x]*",
        "2012[1]*",
        "20[",
        "20[*",
        "0[4*",
        "[0]*",
        "04#*",
        "20 *",
        "a20*",
        "-2*",
        "20.*",
        "٢*",
        "２*",
        "po"
        "\xc3"
        "*",
        "pom"
        "\x7f*",
    };
}

struct Fixture {
    QString name;
    QString path;
};

// Each search as the program runs it, and the same search as a comparison
// with every row, in the table's order.
struct Search {
    const char* name;
    std::function<dao::Query(const QString&)> program;
    const char* everyRow;
};

QList<Search> searches(bool withCapTable)
{
    QList<Search> list{
        {"comune", [](const QString& p) { return queries::comuneSearch(SearchMode::meta, p); },
         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, ComuneoStato)"},
        {"CAP", [](const QString& p) { return queries::capSearch(SearchMode::meta, p, false); },
         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)"},
        {"prefix", [](const QString& p) { return queries::prefissoSearch(SearchMode::meta, p); },
         "SELECT * FROM tab_comuni WHERE matches_pattern(?1, prefisso)"},
    };
    if (withCapTable) {
        list.append({"CAP with the CAP table",
                     [](const QString& p) { return queries::capSearch(SearchMode::meta, p, true); },
                     "SELECT * FROM tab_comuni WHERE matches_pattern(?1, codicecap)"
                     " OR idComuni IN (SELECT idComuni FROM tab_cap WHERE matches_pattern(?1, codicecap))"});
    }
    return list;
}

bool isFullScanOf(const QString& planLine, const QString& table)
{
    return planLine == QStringLiteral("SCAN ") + table;
}

} // namespace

class tst_PatternRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameRowsInTheSameOrder_data();
    void sameRowsInTheSameOrder();
    void rangeHoldsEveryMatch_data();
    void rangeHoldsEveryMatch();
    void literalHeadReadsARange_data();
    void literalHeadReadsARange();
    void rangeCountsTheMatches_data();
    void rangeCountsTheMatches();
    void longResultIsCountedInTheIndex();

private:
    QTemporaryDir m_dir;
    QList<Fixture> m_fixtures;
};

void tst_PatternRange::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const struct {
        const char* name;
        const char* prelude;
        bool indexed;
    } kinds[] = {
        {"awkward rows, indexed", "", true},
        {"awkward rows, no index", "", false},
        {"awkward rows, UTF-16le, indexed", "PRAGMA encoding = 'UTF-16le';", true},
        {"awkward rows, UTF-16be, indexed", "PRAGMA encoding = 'UTF-16be';", true},
    };
    for (const auto& kind : kinds) {
        const QString path = m_dir.filePath(QString::fromLatin1(kind.name).replace(u' ', u'_') + ".db");
        QString sql
            = QString::fromLatin1(kind.prelude) + QString::fromLatin1(kIndexedSchema) + QString::fromUtf8(kAwkwardRows);
        if (kind.indexed)
            sql += QString::fromLatin1(kIndexes);
        QString error;
        QVERIFY2(testsupport::createDatabase(path, sql, &error), qPrintable(error));
        m_fixtures.append({QString::fromLatin1(kind.name), path});
    }
    if (QFile::exists(testsupport::gazetteerFile()))
        m_fixtures.append({QStringLiteral("shipped gazetteer"), testsupport::gazetteerFile()});
}

void tst_PatternRange::sameRowsInTheSameOrder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("search");
    for (const Fixture& fixture : std::as_const(m_fixtures)) {
        const QList<Search> list = searches(true);
        for (int i = 0; i < list.size(); ++i)
            QTest::addRow("%s, %s", qPrintable(fixture.name), list[i].name) << fixture.path << i;
    }
}

void tst_PatternRange::sameRowsInTheSameOrder()
{
    QFETCH(QString, path);
    QFETCH(int, search);
    const Search s = searches(true).at(search);
    SqliteReader reader(path);
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));

    int rangedSearches = 0;
    for (const QString& pattern : allPatterns()) {
        const dao::Query program = s.program(pattern);
        const QList<QStringList> expected = reader.rows(s.everyRow, dao::FieldValue(pattern));
        const QList<QStringList> actual = reader.rows(program);
        QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
        if (actual != expected) {
            QFAIL(qPrintable(QStringLiteral("pattern \"%1\": %2 rows, the comparison with every row %3\n%4")
                                 .arg(pattern)
                                 .arg(actual.size())
                                 .arg(expected.size())
                                 .arg(program.sql)));
        }
        if (QByteArray(program.sql).contains("pattern_low"))
            ++rangedSearches;
    }
    // The table holds patterns of both kinds.
    QVERIFY(rangedSearches > 30);
}

// Below the queries: whenever a text matches, its folding lies in the range.
void tst_PatternRange::rangeHoldsEveryMatch_data()
{
    QTest::addColumn<QString>("path");
    for (const Fixture& fixture : std::as_const(m_fixtures))
        QTest::newRow(qPrintable(fixture.name)) << fixture.path;
}

void tst_PatternRange::rangeHoldsEveryMatch()
{
    QFETCH(QString, path);
    SqliteReader reader(path);
    int matches = 0;
    for (const QString& pattern : allPatterns()) {
        const std::optional<dao::Pattern::FoldedRange> range
            = dao::Pattern::fromUtf8(pattern.toStdString()).foldedRange();
        if (!range)
            continue;
        QVERIFY2(range->low < range->high, qPrintable(pattern));
        // Inside SQLite, in the file's own text encoding.
        const QList<QStringList> outside = reader.rows(
            "SELECT quote(v) FROM (SELECT ComuneoStato AS v FROM tab_comuni UNION ALL SELECT codicecap FROM tab_comuni"
            " UNION ALL SELECT prefisso FROM tab_comuni UNION ALL SELECT codicecap FROM tab_cap)"
            " WHERE matches_pattern(?1, v) AND NOT (fold_case(v) >= pattern_low(?1) AND fold_case(v) < "
            "pattern_high(?1))",
            dao::FieldValue(pattern));
        QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
        QVERIFY2(outside.isEmpty(),
                 qPrintable(QStringLiteral("pattern \"%1\" misses %2").arg(pattern).arg(outside.value(0).value(0))));
        matches += reader
                       .rows("SELECT 1 FROM tab_comuni WHERE matches_pattern(?1, ComuneoStato)"
                             " OR matches_pattern(?1, codicecap) OR matches_pattern(?1, prefisso)",
                             dao::FieldValue(pattern))
                       .size();
    }
    QVERIFY(matches > 20);
}

void tst_PatternRange::literalHeadReadsARange_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("search");
    QTest::addColumn<bool>("ranged");
    QTest::newRow("castel*") << "castel*" << 0 << true;
    QTest::newRow("pom*") << "pom*" << 0 << true;
    QTest::newRow("città*: the range of citt") << "città*" << 0 << true;
    QTest::newRow("20*, CAP") << "20*" << 1 << true;
    QTest::newRow("0471*") << "0471*" << 2 << true;
    QTest::newRow("001*, CAP with the CAP table") << "001*" << 3 << true;
    QTest::newRow("*pom* scans") << "*pom*" << 0 << false;
    QTest::newRow("?oma scans") << "?oma" << 0 << false;
    QTest::newRow("#0100 scans") << "#0100" << 1 << false;
    QTest::newRow("[0]* scans") << "[0]*" << 2 << false;
    QTest::newRow("0* scans: a head of one character spans every prefix") << "0*" << 2 << false;
    QTest::newRow("p* scans: a head of one character") << "p*" << 0 << false;
    QTest::newRow("òà* scans: no ASCII character in its head") << "òà*" << 0 << false;
}

void tst_PatternRange::literalHeadReadsARange()
{
    QFETCH(QString, pattern);
    QFETCH(int, search);
    QFETCH(bool, ranged);
    if (!QFile::exists(testsupport::gazetteerFile()))
        QSKIP("the gazetteer has not been built");
    SqliteReader reader(testsupport::gazetteerFile());
    const dao::Query query = searches(true).at(search).program(pattern);
    const QStringList plan = reader.plan(query);
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
    qInfo().noquote() << query.sql << "\n    " << plan.join(QStringLiteral("\n     "));
    const bool scansTable = std::any_of(plan.begin(), plan.end(), [](const QString& line) {
        return isFullScanOf(line, QStringLiteral("tab_comuni")) || isFullScanOf(line, QStringLiteral("tab_cap"));
    });
    QCOMPARE(!scansTable, ranged);
    if (ranged)
        QVERIFY2(!plan.filter(QStringLiteral("USING INDEX tab_comuni_")).isEmpty(), qPrintable(plan.join(u'\n')));
}

// A result too long for the list is counted through the index range rather
// than by reading it, where that gives the comparison's count: in a UTF-8
// file, for a pattern of ASCII literals and one final "*", or for "*".
void tst_PatternRange::rangeCountsTheMatches_data()
{
    QTest::addColumn<QString>("path");
    for (const Fixture& fixture : std::as_const(m_fixtures))
        QTest::newRow(qPrintable(fixture.name)) << fixture.path;
}

void tst_PatternRange::rangeCountsTheMatches()
{
    QFETCH(QString, path);
    // In UTF-16 the bytes of other characters do not order as their values,
    // so a range holds texts that do not match: the program counts by the query.
    const bool utf8 = !path.contains(QStringLiteral("UTF-16"));
    QCOMPARE(dao::DBEngine().OpenDatabase(path)->TextIsUtf8(), utf8);
    if (!utf8)
        return;

    SqliteReader reader(path);
    int counted = 0;
    for (const Search& s : searches(false)) {
        for (const QString& pattern : allPatterns()) {
            const dao::Query query = s.program(pattern);
            const dao::Pattern compiled = dao::Pattern::fromUtf8(pattern.toStdString());
            const bool exact = compiled.matchesExactlyItsRange() || compiled.matchesEverything();
            QCOMPARE(query.rangeCount != nullptr, exact);
            if (!exact)
                continue;
            const QByteArray everyRow = QByteArray("SELECT count(*) FROM (") + s.everyRow + ")";
            const QList<QStringList> expected = reader.rows(everyRow.constData(), query.value);
            const QList<QStringList> actual = reader.rows(query.rangeCount, query.value);
            QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("%1 \"%2\": %3 by the range, %4 by the comparison")
                                                        .arg(QString::fromLatin1(s.name), pattern,
                                                             actual.value(0).value(0), expected.value(0).value(0))));
            ++counted;
        }
    }
    // "0*", "pom*", "straß*", "fi*", "*" and the like, in each of the three searches.
    QVERIFY(counted > 60);
}

// The refusals of "0*", "s*" and "*" are counted in the index alone: no scan
// of the table and no read of its rows.
void tst_PatternRange::longResultIsCountedInTheIndex()
{
    if (!QFile::exists(testsupport::gazetteerFile()))
        QSKIP("the gazetteer has not been built");
    QVERIFY(dao::DBEngine().OpenDatabase(testsupport::gazetteerFile())->TextIsUtf8());
    SqliteReader reader(testsupport::gazetteerFile());
    for (const dao::Query& query : {queries::prefissoSearch(SearchMode::meta, QStringLiteral("0*")),
                                    queries::comuneSearch(SearchMode::meta, QStringLiteral("s*")),
                                    queries::comuneSearch(SearchMode::meta, QStringLiteral("*"))}) {
        QVERIFY(query.rangeCount);
        const QStringList plan = reader.plan({query.rangeCount, query.value});
        QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
        QVERIFY2(plan.size() == 1
                     && plan.front().startsWith(QStringLiteral("SEARCH tab_comuni USING INDEX tab_comuni_")),
                 qPrintable(plan.join(u'\n')));
    }
}

QTEST_GUILESS_MAIN(tst_PatternRange)
#include "tst_patternrange.moc"
