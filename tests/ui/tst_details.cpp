// The details of the entry named by the list's text: the identifier read back
// from it, the row and its region, and the silent end when nothing matches.
#include "tests/support/ExpectedWindow.h"
#include "tests/support/WindowFixture.h"

#include "data/Database.h"
#include "lookup/ListEntry.h"
#include "state/Module1.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/CommandButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class tst_Details : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void detailsOfTheListText_data();
    void detailsOfTheListText();
    void dettagliButtonShowsTheChosenEntry();
    void formReadsOnlyItsOwnFields_data();
    void formReadsOnlyItsOwnFields();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_Details::initTestCase()
{
    QString error;
    m_window = showWindowOnFixture(m_dir, &error);
    QVERIFY2(m_window, qPrintable(error));
}

void tst_Details::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

// Every case starts from the summary of "pom*".
void tst_Details::init()
{
    frmCAP_PREF& window = *m_window;
    searchAfresh(window, 1, QStringLiteral("pom*"));
    QVERIFY(stateOf(window).dettagliEnabled);
}

void tst_Details::detailsOfTheListText_data()
{
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("line"); // null: the window stays as it was
    QTest::addColumn<bool>("regionLookup");

    const QString unchanged;
    QTest::newRow("entry of a capital, name not read")
        << "7   - X"
        << "Comune di Forlì, Provincia di Forlì-Cesena (FC)  Regione: Emilia-Romagna CAP: 47121"
           " Prefisso telefonico: 0543  - Codice ASL: 080102 <CAPOLUOGO> "
        << true;
    QTest::newRow("typed digits")
        << "12"
        << "Comune di Pomarance, Provincia di Pisa (PI)  Regione: Toscana CAP: 56045 Prefisso telefonico: 0588"
           "  - Codice ASL: 090501"
        << true;
    QTest::newRow("leading blanks; Null region and Null capoluogo")
        << "  13"
        << "Comune di Pomaretto, Provincia di Torino (TO)  Regione: - CAP: 10063 Prefisso telefonico: 0121"
           "  - Codice ASL: 010301"
        << false;
    QTest::newRow("region code without a region")
        << "14  - Pombia"
        << "Comune di Pombia, Provincia di Novara (NO)  Regione: - CAP: 28050 Prefisso telefonico: 0321"
           "  - Codice ASL: 010213"
        << true;
    QTest::newRow("five digits, the first four count")
        << "12345"
        << "Comune di Borgo 235, Provincia di Bari (BA)  Regione: Puglia CAP: 70000 Prefisso telefonico: 080"
           "  - Codice ASL: 160101"
        << true;
    QTest::newRow("state") << "9033 - Francia"
                           << "Stato Francia  < Europa >  (FRA) Z110" << false;
    QTest::newRow("Null name")
        << "99   - "
        << "Comune di , Provincia di Ignota (XX)  Regione: - CAP: 99999 Prefisso telefonico: 0999  - Codice ASL: "
        << false;
    QTest::newRow("no such row") << "5" << unchanged << false;
    QTest::newRow("letters") << "abc" << unchanged << false;
    QTest::newRow("sign") << "-12" << unchanged << false;
    QTest::newRow("inner blank") << "1 2" << unchanged << false;
    QTest::newRow("blanks only") << "    " << unchanged << false;
    QTest::newRow("empty") << "" << unchanged << false;
}

void tst_Details::detailsOfTheListText()
{
    QFETCH(QString, listText);
    QFETCH(QString, line);
    QFETCH(bool, regionLookup);

    frmCAP_PREF& window = *m_window;
    window.Combo1->setEditText(listText);
    QCOMPARE(window.Combo1->currentText(), listText);

    const WindowState before = stateOf(window);
    const dao::RecordsetRef detailBefore = Module1::rs_dettaglio;
    const dao::RecordsetRef regionBefore = Module1::rs_regione;
    Module1::num_risultati = 1;
    window.dettagli();

    WindowState expected = before;
    if (!line.isNull()) {
        expected.text1Shown = false;
        expected.label3 = line;
        expected.label3Shown = true;
        expected.red = false;
        expected.green = true;
    }
    QCOMPARE(stateOf(window), expected);
    QCOMPARE(Module1::num_risultati, 1);
    QCOMPARE(Module1::rs_regione != regionBefore, regionLookup);
    const bool named = lookup::identifierFromEntry(listText).has_value();
    QCOMPARE(Module1::rs_dettaglio != detailBefore, named);
}

void tst_Details::dettagliButtonShowsTheChosenEntry()
{
    frmCAP_PREF& window = *m_window;
    window.Combo1->setCurrentIndex(2);
    QTest::mouseClick(window.Command6, Qt::LeftButton);

    const WindowState state = stateOf(window);
    QCOMPARE(state.label3, QStringLiteral("Comune di Pombia, Provincia di Novara (NO)  Regione: - CAP: 28050"
                                          " Prefisso telefonico: 0321  - Codice ASL: 010213"));
    QVERIFY(state.label3Shown);
    QVERIFY(!state.text1Shown);
    QVERIFY(state.green);
    QVERIFY(state.dettagliEnabled);
    QCOMPARE(state.entries.size(), 3);
    QCOMPARE(Module1::num_risultati, 1);
}

void tst_Details::formReadsOnlyItsOwnFields_data()
{
    QTest::addColumn<QString>("missing"); // the column the gazetteer lacks
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("line");
    QTest::newRow("comune, no iso3")
        << "iso3"
        << "1"
        << "Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100 Prefisso telefonico: 06"
           "  - Codice ASL: 120201 <CAPOLUOGO> ";
    QTest::newRow("state, no taragoiso2") << "taragoiso2"
                                          << "9033"
                                          << "Stato Francia  < Europa >  (FRA) Z110";
    QTest::newRow("state, no codicecap") << "codicecap"
                                         << "9033"
                                         << "Stato Francia  < Europa >  (FRA) Z110";
}

void tst_Details::formReadsOnlyItsOwnFields()
{
    QFETCH(QString, missing);
    QFETCH(QString, listText);
    QFETCH(QString, line);

    // A gazetteer of one's own without a column that only the other form shows.
    const dao::DatabaseRef fixture = Module1::db_comuni;
    const QString path = m_dir.filePath(QStringLiteral("without-%1.db").arg(missing));
    QString error;
    QVERIFY2(testsupport::createDatabase(path,
                                         QString::fromLatin1(testsupport::kPlainSchema)
                                             + QString::fromUtf8(kFixtureRows)
                                             + QStringLiteral("ALTER TABLE tab_comuni DROP COLUMN %1;").arg(missing),
                                         &error),
             qPrintable(error));
    Module1::db_comuni = dao::DBEngine().OpenDatabase(path);

    frmCAP_PREF& window = *m_window;
    window.Combo1->setEditText(listText);
    QTest::mouseClick(window.Command6, Qt::LeftButton);
    Module1::db_comuni = fixture;
    QCOMPARE(stateOf(window).label3, line);
    QVERIFY(stateOf(window).label3Shown);
}

QTEST_MAIN(tst_Details)
#include "tst_details.moc"
