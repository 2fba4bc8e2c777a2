// The three searches typed into the real window: prompt, not found, one row,
// several rows and the refused result set, with the exact texts; the scan
// position and the result set they leave; a search repeated in the same field.
#include "tests/support/ExpectedWindow.h"
#include "tests/support/WindowFixture.h"

#include "data/DaoError.h"
#include "state/Module1.h"
#include "ui/CommandButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

const QString kRomaLine = QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100"
                                         " Prefisso telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> ");
const QString kFranciaLine = QStringLiteral("Stato Francia  < Europa >  (FRA) Z110");

// A fresh start in `field`: the focus enters it from elsewhere, which clears the window.
void startIn(frmCAP_PREF& window, QLineEdit* field)
{
    window.Combo1->setFocus(Qt::OtherFocusReason);
    clickInto(field);
}

} // namespace

class tst_Searches : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();
    void promptRunsNoQuery();
    void repeatedSearchListsOnlyItsOwnRows();
    void refusalKeepsTheEarlierList();
    void firstEntrySelectedWhateverWasTyped();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_Searches::initTestCase()
{
    QString error;
    m_window = showWindowOnFixture(m_dir, &error);
    QVERIFY2(m_window, qPrintable(error));
    QCOMPARE(stateOf(*m_window), emptyWindow());
}

void tst_Searches::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

void tst_Searches::search_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<WindowState>("shown");
    QTest::addColumn<int>("posCar");

    const QStringList pom{"12   - Pomarance", "13   - Pomaretto", "14   - Pombia"};

    // Comune
    QTest::newRow("comune: empty field prompts") << 1 << "" << true << promptShown("Inserisci il comune!") << -1;
    QTest::newRow("comune: exact name in other letter case")
        << 1 << "ROMA" << false << detailShown(kRomaLine, {"1    - Roma"}) << 34;
    QTest::newRow("comune: accented name in other letter case")
        << 1 << "FORLÌ" << false
        << detailShown("Comune di Forlì, Provincia di Forlì-Cesena (FC)  Regione: Emilia-Romagna CAP: 47121"
                       " Prefisso telefonico: 0543  - Codice ASL: 080102 <CAPOLUOGO> ",
                       {"7    - Forlì"})
        << 34;
    QTest::newRow("comune: leading pattern, comuni only")
        << 1 << "pom*" << false << summaryShown("3 COMUNI TROVATI con i parametri inseriti.", pom) << 34;
    QTest::newRow("comune: inner pattern")
        << 1 << "*OMAR*" << false << summaryShown("2 COMUNI TROVATI con i parametri inseriti.", pom.mid(0, 2)) << 34;
    QTest::newRow("comune: capitals count as comuni")
        << 1 << "[mr]*" << false
        << summaryShown("2 COMUNI TROVATI con i parametri inseriti.", {"1    - Roma", "20   - Milano"}) << 34;
    QTest::newRow("comune: comuni and one state")
        << 1 << "po*" << false
        << summaryShown("3 COMUNI e 1 STATO trovati con i parametri inseriti.", pom + QStringList{"9035 - Polonia"})
        << 34;
    QTest::newRow("comune: states only") << 1 << "[fs]*a" << false
                                         << summaryShown("2 STATI trovati con i parametri inseriti.",
                                                         {"9033 - Francia", "9034 - Svizzera"})
                                         << 34;
    QTest::newRow("comune: one state gives the state form")
        << 1 << "fr*" << false << detailShown(kFranciaLine, {"9033 - Francia"}) << 34;
    QTest::newRow("comune: apostrophe typed finds the name")
        << 1 << "sant'angelo lodigiano" << false
        << detailShown("Comune di Sant'Angelo Lodigiano, Provincia di Lodi (LO)  Regione: Lombardia CAP: 26866"
                       " Prefisso telefonico: 0371  - Codice ASL: 030321",
                       {"15   - Sant'Angelo Lodigiano"})
        << 34;
    QTest::newRow("comune: not found, exact")
        << 1 << "Roma Capitale" << true << notFoundShown("Nessun comune trovato con comune = 'Roma Capitale', riprova!")
        << 34;
    QTest::newRow("comune: not found, pattern from an apostrophe shows it as typed")
        << 1 << "l'aquila" << true << notFoundShown("Nessun comune trovato con comune 'l'aquila', riprova!") << 34;
    QTest::newRow("comune: blanks only are a value")
        << 1 << "   " << true << notFoundShown("Nessun comune trovato con comune = '   ', riprova!") << 34;
    QTest::newRow("comune: star apostrophe ends the scan")
        << 1 << "ro*'zzz" << false << detailShown(kRomaLine, {"1    - Roma"}) << 4;
    QTest::newRow("comune: 301 rows refused") << 1 << "borgo*" << false << refusalShown(301) << 34;
    QTest::newRow("comune: lone star refused with the full count")
        << 1 << "*" << false << refusalShown(kNamedRows) << 34;
    QTest::newRow("comune: lone apostrophe refused with the full count")
        << 1 << "'" << false << refusalShown(kNamedRows) << 34;

    // CAP
    QTest::newRow("CAP: empty field prompts") << 2 << "" << true << promptShown("Inserisci il CAP!") << -1;
    QTest::newRow("CAP: exact") << 2 << "00100" << false << detailShown(kRomaLine, {"1    - Roma"}) << 34;
    QTest::newRow("CAP: pattern") << 2 << "2*" << false
                                  << summaryShown("4 COMUNI TROVATI con i parametri inseriti.",
                                                  {"14   - Pombia", "15   - Sant'Angelo Lodigiano",
                                                   "16   - Campione d'Italia", "20   - Milano"})
                                  << 2;
    QTest::newRow("CAP: exactly 300 rows listed")
        << 2 << "70000" << false << summaryShown("300 COMUNI TROVATI con i parametri inseriti.", borgoEntries(1, 300))
        << 34;
    QTest::newRow("CAP: 301 rows refused") << 2 << "7000*" << false << refusalShown(301) << 5;
    // Counted in the index before any row is read: 300 are still listed.
    QTest::newRow("CAP: exactly 300 rows of a pattern listed")
        << 2 << "70000*" << false << summaryShown("300 COMUNI TROVATI con i parametri inseriti.", borgoEntries(1, 300))
        << 6;
    QTest::newRow("CAP: Null name")
        << 2 << "99999" << false
        << detailShown("Comune di , Provincia di Ignota (XX)  Regione: - CAP: 99999 Prefisso telefonico: 0999"
                       "  - Codice ASL: ",
                       {"99   - "})
        << 34;
    QTest::newRow("CAP: not found, exact, question mark is itself")
        << 2 << "0010?" << true << notFoundShown("Nessun comune trovato con C.A.P. = '0010?', riprova!") << 34;
    QTest::newRow("CAP: not found, pattern")
        << 2 << "001*9" << true << notFoundShown("Nessun comune trovato con C.A.P. '001*9', riprova!") << 4;

    // Prefix
    QTest::newRow("prefix: empty field prompts") << 3 << "" << true << promptShown("Inserisci il prefisso!") << -1;
    QTest::newRow("prefix: exact state") << 3 << "0033" << false << detailShown(kFranciaLine, {"9033 - Francia"}) << 34;
    QTest::newRow("prefix: pattern, one comune and states")
        << 3 << "004*" << false
        << summaryShown("1 COMUNE e 2 STATI trovati con i parametri inseriti.",
                        {"16   - Campione d'Italia", "9034 - Svizzera", "9035 - Polonia"})
        << 4;
    QTest::newRow("prefix: 301 rows of a pattern refused") << 3 << "08*" << false << refusalShown(301) << 3;
    QTest::newRow("prefix: not found, exact")
        << 3 << "0039" << true << notFoundShown("Nessun comune trovato con prefisso = '0039', riprova!") << 34;
    QTest::newRow("prefix: not found, pattern")
        << 3 << "9*" << true << notFoundShown("Nessun comune trovato con prefisso '9*', riprova!") << 2;
}

void tst_Searches::search()
{
    QFETCH(int, field);
    QFETCH(QString, input);
    QFETCH(bool, waits);
    QFETCH(WindowState, shown);
    QFETCH(int, posCar);

    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[static_cast<std::size_t>(field)];
    startIn(window, edit);
    QCOMPARE(stateOf(window), emptyWindow());
    typeText(edit, input);
    QCOMPARE(edit->text(), input);
    Module1::pos_car = -1;
    const dao::RecordsetRef before = Module1::rs_ricerca;

    const Outcome outcome = watch(window, [&] { pressEnter(edit); });

    QVERIFY2(window.isVisible(), "an error ended the program");
    QCOMPARE(outcome.waited, waits);
    QCOMPARE(outcome.shown, shown);
    QCOMPARE(outcome.after, waits ? emptyWindow() : shown);
    QCOMPARE(Module1::pos_car, posCar);
    // The prompt runs no query; every other search replaces the result set:
    // empty when nothing was found, closed when refused, else walked to its end.
    if (input.isEmpty()) {
        QCOMPARE(Module1::rs_ricerca, before);
    } else {
        QVERIFY(Module1::rs_ricerca != before);
        if (shown.text1.startsWith(QStringLiteral("Non è permesso"))) {
            QVERIFY_THROWS_EXCEPTION(dao::Error, Module1::rs_ricerca->Eof());
        } else {
            QVERIFY(Module1::rs_ricerca->Eof());
            QCOMPARE(Module1::rs_ricerca->Bof(), waits);
        }
    }
}

void tst_Searches::promptRunsNoQuery()
{
    frmCAP_PREF& window = *m_window;
    startIn(window, window.txtfields[1]);
    typeText(window.txtfields[1], QStringLiteral("roma"));
    pressEnter(window.txtfields[1]);
    const dao::RecordsetRef found = Module1::rs_ricerca;
    QVERIFY(found && !found->Bof());

    startIn(window, window.txtfields[2]);
    const Outcome outcome = watch(window, [&] { pressEnter(window.txtfields[2]); });
    QVERIFY(outcome.waited);
    QCOMPARE(outcome.shown, promptShown(QStringLiteral("Inserisci il CAP!")));
    QCOMPARE(Module1::rs_ricerca, found);
}

// Enter pressed again in the same field, with no clearing in between, lists
// the new rows alone; a single row then shows its own details.
void tst_Searches::repeatedSearchListsOnlyItsOwnRows()
{
    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[1];
    startIn(window, edit);
    typeText(edit, QStringLiteral("pom*"));
    pressEnter(edit);
    QCOMPARE(window.Combo1->count(), 3);

    edit->selectAll();
    typeText(edit, QStringLiteral("roma"));
    QCOMPARE(edit->text(), QStringLiteral("roma"));
    pressEnter(edit);
    QCOMPARE(stateOf(window).entries, QStringList{QStringLiteral("1    - Roma")});
    QCOMPARE(window.Combo1->currentText(), QStringLiteral("1    - Roma"));
    QCOMPARE(stateOf(window).label3, kRomaLine);

    // The same search twice lists its rows once.
    pressEnter(edit);
    QCOMPARE(stateOf(window).entries, QStringList{QStringLiteral("1    - Roma")});
}

// The refusal says why and leaves the list, the label and DETTAGLI as they were.
void tst_Searches::refusalKeepsTheEarlierList()
{
    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[1];
    startIn(window, edit);
    typeText(edit, QStringLiteral("pom*"));
    pressEnter(edit);
    WindowState expected = stateOf(window);
    QVERIFY(expected.dettagliEnabled);

    edit->selectAll();
    typeText(edit, QStringLiteral("borgo*"));
    const Outcome outcome = watch(window, [&] { pressEnter(edit); });
    QVERIFY(!outcome.waited);
    expected.text1 = refusalText(301);
    expected.text1Shown = true;
    expected.red = true;
    expected.green = false;
    QCOMPARE(outcome.shown, expected);
    QCOMPARE(Module1::num_risultati, 0);
    QCOMPARE(Module1::num_comuni, 0);
    QCOMPARE(Module1::num_stati, 0);
    QVERIFY_THROWS_EXCEPTION(dao::Error, Module1::rs_ricerca->Eof()); // closed
}

void tst_Searches::firstEntrySelectedWhateverWasTyped()
{
    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[3];
    startIn(window, edit);
    typeText(edit, QStringLiteral("004*"));
    window.Combo1->setEditText(QStringLiteral("9034 - Svizzera"));
    pressEnter(edit);
    QCOMPARE(window.Combo1->currentIndex(), 0);
    QCOMPARE(window.Combo1->currentText(), QStringLiteral("16   - Campione d'Italia"));
    QCOMPARE(Module1::num_risultati, 3);
    QCOMPARE(Module1::num_comuni, 1);
    QCOMPARE(Module1::num_stati, 2);
    QCOMPARE(Module1::id_scelto.text(), QStringLiteral("9035"));
}

QTEST_MAIN(tst_Searches)
#include "tst_searches.moc"
