// Letter case and patterns, checked both on the matcher and through queries
// on files whose columns declare other types and collations.
#include "data/Database.h"
#include "data/GazetteerQueries.h"
#include "data/TextComparison.h"
#include "tests/support/FixtureDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks foldCase and Pattern directly, in both their QString and UTF-8 forms. It then checks the
// same rules through comuneSearch, capSearch and prefissoSearch on files that each test builds.
class tst_TextComparison : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void equality_data();
    void equality();
    void pattern_data();
    void pattern();
    // Reuses every pattern row, so the UTF-8 entry points must give the same answers as the
    // QString ones.
    void utf8AndUtf16Agree_data() { pattern_data(); }
    void utf8AndUtf16Agree();
    void queriesIgnoreDeclaredCollationsAndTypes_data();
    void queriesIgnoreDeclaredCollationsAndTypes();
    void nullMatchesNothing();
};

// Pairs of texts, and whether they are equal once case is folded.
void tst_TextComparison::equality_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("ascii case") << "roma"
                                << "Roma" << true;
    // Accented capitals fold like plain ones: Ù to ù, and Ì to ì.
    QTest::newRow("grave accent upper and lower") << "CANTÙ"
                                                  << "Cantù" << true;
    QTest::newRow("forlì") << "forlì"
                           << "FORLÌ" << true;
    // The final ς and the capital Σ must fold to the same letter as the medial σ.
    QTest::newRow("greek final sigma") << "ΣΊΣΥΦΟΣ"
                                       << "σίσυφος" << true;
    QTest::newRow("cyrillic") << "МОСКВА"
                              << "москва" << true;
    // Folding changes case only, so u and ù stay different.
    QTest::newRow("accent is not ignored") << "Cantu"
                                           << "Cantù" << false;
    // Nothing is trimmed, so a trailing blank makes the texts differ.
    QTest::newRow("trailing blank counts") << "Roma "
                                           << "Roma" << false;
    // Equality treats * as a plain character.
    QTest::newRow("pattern characters are plain") << "a*"
                                                  << "ab" << false;
}

void tst_TextComparison::equality()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    // The QString path and the UTF-8 path (toStdString encodes UTF-8) must reach the same verdict.
    QCOMPARE(dao::foldCase(a) == dao::foldCase(b), equal);
    QCOMPARE(dao::foldCaseUtf8(a.toStdString()) == dao::foldCaseUtf8(b.toStdString()), equal);
}

void tst_TextComparison::pattern_data()
{
    // Rows of a pattern, a text, and whether the whole text matches.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("star at end") << "pom*"
                                 << "Pomarance" << true;
    // A match must start at the beginning of the text: without a leading star, "pom" inside
    // "Capomulini" is not enough.
    QTest::newRow("star at end, no match") << "pom*"
                                           << "Capomulini" << false;
    QTest::newRow("stars around") << "*pom*"
                                  << "CAPOMULINI" << true;
    // A star may match nothing.
    QTest::newRow("star matches empty run") << "roma*"
                                            << "Roma" << true;
    QTest::newRow("lone star") << "*"
                               << "" << true;
    // A match must also end at the end of the text: "s*o" needs the last character to be o.
    QTest::newRow("star between") << "s*o"
                                  << "Sassari" << false;
    QTest::newRow("star between, match") << "s*o"
                                         << "Sasso" << true;
    QTest::newRow("question mark is one character") << "r?ma"
                                                    << "Roma" << true;
    QTest::newRow("question mark needs a character") << "roma?"
                                                     << "Roma" << false;
    // ? takes exactly one character, and U+1F600 is one character, though UTF-16 stores it as a
    // surrogate pair and UTF-8 as four bytes.
    QTest::newRow("question mark takes a whole emoji") << "a?b"
                                                       << "a\U0001F600b" << true;
    // So two question marks cannot split it.
    QTest::newRow("two question marks are not one emoji") << "a??b"
                                                          << "a\U0001F600b" << false;
    QTest::newRow("question mark on accented letter") << "forl?"
                                                      << "Forlì" << true;
    // # takes a single digit.
    QTest::newRow("hash is a digit") << "001#0"
                                     << "00100" << true;
    QTest::newRow("hash is not a letter") << "#"
                                          << "a" << false;
    QTest::newRow("set") << "[bcd]ari"
                         << "Bari" << true;
    QTest::newRow("set, no match") << "[cd]ari"
                                   << "Bari" << false;
    QTest::newRow("range") << "[a-c]ari"
                           << "Bari" << true;
    // Ranges compare case-folded, so [A-C] matches b.
    QTest::newRow("range ignores case") << "[A-C]ari"
                                        << "bari" << true;
    // [!...] matches any one character outside the set.
    QTest::newRow("negated set") << "[!abc]ari"
                                 << "Bari" << false;
    QTest::newRow("negated set, match") << "[!abc]ari"
                                        << "Pari" << true;
    // A hyphen at either end of a set is a literal hyphen, not a range.
    QTest::newRow("hyphen last is itself") << "[a-]x"
                                           << "-x" << true;
    QTest::newRow("hyphen first is itself") << "[-a]x"
                                            << "-x" << true;
    // Inside brackets * is literal and matches one character.
    QTest::newRow("star in a set is itself") << "a[*]"
                                             << "a*" << true;
    QTest::newRow("star in a set is not a run") << "a[*]"
                                                << "ab" << false;
    // An empty set [] consumes nothing, so "a[]b" matches "ab".
    QTest::newRow("empty set matches empty text") << "a[]b"
                                                  << "ab" << true;
    QTest::newRow("set of accented letters") << "cant[ùú]"
                                             << "CANTÙ" << true;
    // A [ with no closing bracket is a literal [, and the rest still folds case, so a[b matches
    // A[B.
    QTest::newRow("unclosed bracket is itself") << "a[b"
                                                << "A[B" << true;
    QTest::newRow("unclosed bracket with star") << "[*"
                                                << "[abc" << true;
    QTest::newRow("unclosed bracket is not a set") << "[*"
                                                   << "abc" << false;
    // Every unmatched [ is literal, however many there are.
    QTest::newRow("many unclosed brackets") << "[[[[*"
                                            << "[[[[x" << true;
    // % and _ are wildcards in SQL LIKE but here stand only for themselves.
    QTest::newRow("percent is itself") << "a%"
                                       << "a%" << true;
    QTest::newRow("percent is not a run") << "a%"
                                          << "abc" << false;
    QTest::newRow("underscore is itself") << "a_c"
                                          << "abc" << false;
    // The apostrophe has no pattern meaning.
    QTest::newRow("apostrophe is itself") << "l'aquila"
                                          << "L'Aquila" << true;
    // The pattern's own letters are case-folded too, Ì included.
    QTest::newRow("unicode case in pattern") << "FORLÌ*"
                                             << "forlì" << true;
    // There is no b, so the match must fail; the 49 a's give the three stars many ways to divide
    // the text before that is settled.
    QTest::newRow("backtracking star") << "*a*a*b"
                                       << "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" << false;
}

void tst_TextComparison::pattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // The pattern is built from a QString and matched against one.
    QCOMPARE(dao::Pattern(pattern).matches(text), matches);
}

void tst_TextComparison::utf8AndUtf16Agree()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // The same rows, with UTF-8 text on both sides.
    QCOMPARE(dao::Pattern::fromUtf8(pattern.toStdString()).matchesUtf8(text.toStdString()), matches);
}

// Three files whose own column declarations would change comparisons if SQLite applied its rules
// for them.
void tst_TextComparison::queriesIgnoreDeclaredCollationsAndTypes_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("rows");
    // A user's own file: NOCASE and BINARY collations, untyped columns, a CAP
    // stored as text in a numeric column, extra columns.
    QTest::newRow("nocase columns")
        << "CREATE TABLE tab_comuni (idComuni INTEGER, ComuneoStato TEXT COLLATE NOCASE, provinciaostato,"
           " taragoiso2, codicecap TEXT COLLATE NOCASE, prefisso TEXT COLLATE NOCASE, codiceASL, capoluogo,"
           " codiceregione, iso3);"
        << "";
    // The extra first column shifts every comuni column one place to the right, and no column has
    // a declared type.
    QTest::newRow("untyped columns and an extra one")
        << "CREATE TABLE tab_comuni (extra, idComuni, ComuneoStato, provinciaostato, taragoiso2, codicecap,"
           " prefisso, codiceASL, capoluogo, codiceregione, iso3);"
        << "";
    // RTRIM on the name makes SQLite ignore trailing blanks in its own comparisons. NUMERIC on
    // codicecap makes SQLite store '22063' as the integer 22063.
    QTest::newRow("numeric columns for codes")
        << "CREATE TABLE tab_comuni (idComuni INTEGER PRIMARY KEY, ComuneoStato VARCHAR(50) COLLATE RTRIM,"
           " provinciaostato TEXT, taragoiso2 TEXT, codicecap NUMERIC, prefisso TEXT, codiceASL TEXT,"
           " capoluogo INTEGER, codiceregione INTEGER, iso3 TEXT);"
        << "";
}

// Three rows: Cantù, Forlì, and CANTU without its accent. Row 3's prefisso '031 ' ends in a blank.
void tst_TextComparison::queriesIgnoreDeclaredCollationsAndTypes()
{
    QFETCH(QString, schema);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.db"));
    QString error;
    QVERIFY2(
        testsupport::createDatabase(
            path,
            schema
                + QStringLiteral(
                    "INSERT INTO tab_comuni (idComuni, ComuneoStato, codicecap, prefisso) VALUES"
                    " (1, 'Cantù', '22063', '031'), (2, 'Forlì', '47121', '0543'), (3, 'CANTU', '12345', '031 ');"),
            &error),
        qPrintable(error));
    dao::DatabaseRef db = dao::DBEngine().OpenDatabase(path);

    // Counts a query's rows by walking it to Eof.
    auto count = [&](const dao::Query& query) {
        dao::RecordsetRef rs = db->OpenRecordset(query);
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext())
            ++n;
        return n;
    };
    using dao::SearchMode;
    namespace q = dao::queries;
    // Finds only Cantù: folding covers the capitals, but CANTU lacks the accent. SQLite's NOCASE
    // folds only ASCII letters, so under it Ù would not match ù.
    QCOMPARE(count(q::comuneSearch(SearchMode::norm, QStringLiteral("CANTÙ"))), 1);
    QCOMPARE(count(q::comuneSearch(SearchMode::norm, QStringLiteral("forlì"))), 1);
    // Neither RTRIM nor NOCASE of the file may change the program's rules.
    QCOMPARE(count(q::comuneSearch(SearchMode::norm, QStringLiteral("Cantù "))), 0);
    // Cantù and CANTU both begin with "cant" once case is folded.
    QCOMPARE(count(q::comuneSearch(SearchMode::meta, QStringLiteral("cant*"))), 2);
    // ? takes the ì of Forlì.
    QCOMPARE(count(q::comuneSearch(SearchMode::meta, QStringLiteral("FORL?"))), 1);
    // Finds row 2's CAP even in the file where NUMERIC stored it as a number.
    QCOMPARE(count(q::capSearch(SearchMode::norm, QStringLiteral("47121"), false)), 1);
    // # takes the final 1.
    QCOMPARE(count(q::capSearch(SearchMode::meta, QStringLiteral("4712#"), false)), 1);
    QCOMPARE(count(q::prefissoSearch(SearchMode::norm, QStringLiteral("0543"))), 1);
}

void tst_TextComparison::nullMatchesNothing()
{
    // Builds its own file: row 1's name is NULL and row 2's is Roma.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.db"));
    QVERIFY(testsupport::createDatabase(
        path, QString::fromLatin1(testsupport::kPlainSchema)
                  + QStringLiteral("INSERT INTO tab_comuni (idComuni, ComuneoStato) VALUES (1, NULL), (2, 'Roma');")));
    dao::DatabaseRef db = dao::DBEngine().OpenDatabase(path);
    // "*" matches any text, even an empty one, but not a NULL.
    dao::RecordsetRef rs = db->OpenRecordset(dao::queries::comuneSearch(dao::SearchMode::meta, QStringLiteral("*")));
    // So the first row is id 2, and the integer id reads as "2".
    QCOMPARE(rs->Fields(u"idComuni").Value.toText(), QStringLiteral("2"));
    rs->MoveNext();
    QVERIFY(rs->Eof());
    // No prefix is stored anywhere: even "*" finds nothing.
    rs = db->OpenRecordset(dao::queries::prefissoSearch(dao::SearchMode::meta, QStringLiteral("*")));
    // No row at all, so Eof and Bof hold together.
    QVERIFY(rs->Eof() && rs->Bof());
}

QTEST_GUILESS_MAIN(tst_TextComparison)
#include "tst_textcomparison.moc"
