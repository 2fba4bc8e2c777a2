// A few searches against the gazetteer that ships with the program.
#include "tests/support/ExpectedWindow.h"
#include "tests/support/WindowFixture.h"

#include "state/Module1.h"
#include "tests/support/FixtureDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;

class tst_RealGazetteer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();
    void romaIsACapital();

private:
    void run(int field, const QString& input);

    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_RealGazetteer::initTestCase()
{
    if (!QFile::exists(testsupport::gazetteerFile()))
        QSKIP("the gazetteer has not been built");
    openExistingGazetteer(testsupport::gazetteerFile());
    m_window = showWindow();
}

void tst_RealGazetteer::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

void tst_RealGazetteer::run(int field, const QString& input)
{
    searchAfresh(*m_window, field, input);
}

void tst_RealGazetteer::search_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text1"); // the summary or refusal, when one is expected
    QTest::addColumn<QString>("firstEntry"); // the entry in the list's text, when one is expected
    QTest::addColumn<QString>("lineStart"); // the start of the detail line, when one is expected

    QTest::newRow("comuni beginning with pom")
        << 1 << "pom*"
        << "13 COMUNI TROVATI con i parametri inseriti." + QString(lookup::kSelectionSentence) << QString()
        << QString();
    QTest::newRow("lone star refused with the full count")
        << 1 << "*" << refusalText(7894 + 196) << QString() << QString();
    QTest::newRow("lone apostrophe refused with the full count")
        << 1 << "'" << refusalText(7894 + 196) << QString() << QString();
    QTest::newRow("a Milan postal zone finds Milano")
        << 2 << "20123" << QString() << "1772 - Milano"
        << "Comune di Milano, Provincia di Milano (MI)  Regione: Lombardia CAP: 20100 Prefisso telefonico: 02 ";
    QTest::newRow("prefix of France") << 3 << "0033" << QString() << "9008 - Francia"
                                      << "Stato Francia  < Europa >  (FRA) ";
}

void tst_RealGazetteer::search()
{
    QFETCH(int, field);
    QFETCH(QString, input);
    QFETCH(QString, text1);
    QFETCH(QString, firstEntry);
    QFETCH(QString, lineStart);

    run(field, input);
    const WindowState state = stateOf(*m_window);
    if (!text1.isNull())
        QCOMPARE(state.text1, text1);
    if (!firstEntry.isNull()) {
        QCOMPARE(state.entries, QStringList{firstEntry});
        QVERIFY2(state.label3.startsWith(lineStart), qPrintable(state.label3));
        QVERIFY(state.label3Shown);
    }
}

void tst_RealGazetteer::romaIsACapital()
{
    run(1, QStringLiteral("roma"));
    const WindowState state = stateOf(*m_window);
    QCOMPARE(state.entries, QStringList{QStringLiteral("4718 - Roma")});
    QCOMPARE(state.label3, QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100"
                                          " Prefisso telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> "));
}

QTEST_MAIN(tst_RealGazetteer)
#include "tst_realgazetteer.moc"
