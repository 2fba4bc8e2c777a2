// How the searches read their input: the comune search text with its mode and
// final scan position, and the wildcard scan of the CAP and prefix fields.
#include "lookup/SearchText.h"

#include <QTest>

using dao::SearchMode;

Q_DECLARE_METATYPE(dao::SearchMode)

namespace {

// A text of `count` characters "a" followed by `tail`.
QString padded(int count, const QString& tail = {})
{
    return QString(count, QLatin1Char('a')) + tail;
}

const QString kEmoji = QStringLiteral("\U0001F600"); // one character, two UTF-16 units

} // namespace

class tst_SearchText : public QObject {
    Q_OBJECT

private slots:
    void comuneSearchText_data();
    void comuneSearchText();
    void wildcardScan_data();
    void wildcardScan();
};

void tst_SearchText::comuneSearchText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<int>("posCar");

    QTest::newRow("plain name is compared exactly") << "roma"
                                                    << "roma" << SearchMode::norm << 34;
    QTest::newRow("star makes a pattern") << "pom*"
                                          << "pom*" << SearchMode::meta << 34;
    QTest::newRow("star on both sides") << "*pom*"
                                        << "*pom*" << SearchMode::meta << 34;
    QTest::newRow("lone star") << "*"
                               << "*" << SearchMode::meta << 34;
    QTest::newRow("lone apostrophe becomes star") << "'"
                                                  << "*" << SearchMode::meta << 34;
    QTest::newRow("apostrophe inside a name") << "Sant'Angelo"
                                              << "Sant*Angelo" << SearchMode::meta << 34;
    QTest::newRow("every apostrophe replaced") << "l'a'b''"
                                               << "l*a*b**" << SearchMode::meta << 34;
    QTest::newRow("star apostrophe at 1 and 2 goes on") << "*'ab"
                                                        << "**ab" << SearchMode::meta << 34;
    QTest::newRow("star apostrophe at 2 and 3 ends the text") << "a*'bc"
                                                              << "a*" << SearchMode::meta << 3;
    QTest::newRow("star apostrophe at 3 and 4 ends the text") << "ab*'cd"
                                                              << "ab*" << SearchMode::meta << 4;
    QTest::newRow("two apostrophes do not end the text") << "ab''cd"
                                                         << "ab**cd" << SearchMode::meta << 34;
    QTest::newRow("star apostrophe at 33 and 34 is past the scan")
        << padded(32, "*'x") << padded(32, "*") << SearchMode::meta << 34;
    QTest::newRow("star apostrophe at 32 and 33 ends at 33")
        << padded(31, "*'x") << padded(31, "*") << SearchMode::meta << 33;
    QTest::newRow("blanks only") << "   "
                                 << "   " << SearchMode::norm << 34;
    QTest::newRow("33 characters kept whole") << padded(33) << padded(33) << SearchMode::norm << 34;
    QTest::newRow("34 characters cut to 33") << padded(34) << padded(33) << SearchMode::norm << 34;
    QTest::newRow("star at 34 is ignored") << padded(33, "*") << padded(33) << SearchMode::norm << 34;
    QTest::newRow("apostrophe at 34 is ignored") << padded(33, "'") << padded(33) << SearchMode::norm << 34;
    QTest::newRow("star at 33 is taken") << padded(32, "*") << padded(32, "*") << SearchMode::meta << 34;
    QTest::newRow("question mark without star stays exact") << "r?ma"
                                                            << "r?ma" << SearchMode::norm << 34;
    QTest::newRow("hash without star stays exact") << "r#ma"
                                                   << "r#ma" << SearchMode::norm << 34;
    QTest::newRow("bracket without star stays exact") << "[[[["
                                                      << "[[[[" << SearchMode::norm << 34;
    QTest::newRow("bracket with star") << "[[[[*"
                                       << "[[[[*" << SearchMode::meta << 34;
    QTest::newRow("accented letter is one character") << "Forlì"
                                                      << "Forlì" << SearchMode::norm << 34;
    QTest::newRow("accented names fill 33 characters")
        << QString(40, QChar(0x00EC)) << QString(33, QChar(0x00EC)) << SearchMode::norm << 34;
    QTest::newRow("emoji at 33 is kept whole")
        << padded(32, kEmoji + "b") << padded(32, kEmoji) << SearchMode::norm << 34;
    QTest::newRow("emoji at 34 is left out whole") << padded(33, kEmoji) << padded(33) << SearchMode::norm << 34;
    QTest::newRow("emojis count one each")
        << QString(kEmoji).repeated(40) << QString(kEmoji).repeated(33) << SearchMode::norm << 34;
    QTest::newRow("emoji before star apostrophe") << kEmoji + "*'x" << kEmoji + "*" << SearchMode::meta << 3;
}

void tst_SearchText::comuneSearchText()
{
    QFETCH(QString, field);
    QFETCH(QString, searchText);
    QFETCH(SearchMode, mode);
    QFETCH(int, posCar);

    const lookup::ComuneSearchText result = lookup::comuneSearchText(field);
    QCOMPARE(result.searchText, searchText);
    QCOMPARE(result.mode, mode);
    QCOMPARE(result.posCar, posCar);
}

void tst_SearchText::wildcardScan_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<int>("posCar");

    QTest::newRow("digits only") << "00100" << SearchMode::norm << 34;
    QTest::newRow("star stops the scan on it") << "001*" << SearchMode::meta << 4;
    QTest::newRow("first star counts") << "*0*" << SearchMode::meta << 1;
    QTest::newRow("star at 33") << padded(32, "*") << SearchMode::meta << 33;
    QTest::newRow("star at 34 is an ordinary character") << padded(33, "*") << SearchMode::norm << 34;
    QTest::newRow("apostrophe is an ordinary character") << "00'1" << SearchMode::norm << 34;
    QTest::newRow("question mark without star") << "001?0" << SearchMode::norm << 34;
    QTest::newRow("hash without star") << "001#0" << SearchMode::norm << 34;
    QTest::newRow("emojis before the star count one each")
        << QString(kEmoji).repeated(32) + "*" << SearchMode::meta << 33;
    QTest::newRow("emojis push the star past 33") << QString(kEmoji).repeated(33) + "*" << SearchMode::norm << 34;
    QTest::newRow("empty") << "" << SearchMode::norm << 34;
}

void tst_SearchText::wildcardScan()
{
    QFETCH(QString, field);
    QFETCH(SearchMode, mode);
    QFETCH(int, posCar);

    const lookup::WildcardScan result = lookup::wildcardScan(field);
    QCOMPARE(result.mode, mode);
    QCOMPARE(result.posCar, posCar);
}

QTEST_GUILESS_MAIN(tst_SearchText)
#include "tst_searchtext.moc"
