// A city with several CAPs: the gazetteer keeps one in codicecap and every one
// in the CAP table. A CAP written on a letter finds the city once, and its
// detail line still shows the one CAP of codicecap. Without the table only
// codicecap is compared.
#include "tests/support/ExpectedWindow.h"
#include "tests/support/WindowFixture.h"

#include "state/Module1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

const QString kMilanoLine = QStringLiteral("Comune di Milano, Provincia di Milano (MI)  Regione: Lombardia CAP: 20100"
                                           " Prefisso telefonico: 02  - Codice ASL: 030201 <CAPOLUOGO> ");

} // namespace

class tst_CapTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withCapTable_data();
    void withCapTable();
    void withoutCapTable();

private:
    void searchCap(const QString& cap);

    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_CapTable::initTestCase()
{
    m_window = showWindow();
}

void tst_CapTable::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

void tst_CapTable::searchCap(const QString& cap)
{
    searchAfresh(*m_window, 2, cap);
}

void tst_CapTable::withCapTable_data()
{
    QTest::addColumn<QString>("cap");
    QTest::addColumn<WindowState>("shown");

    QTest::newRow("zone CAP finds the city") << "20123" << detailShown(kMilanoLine, {"20   - Milano"});
    QTest::newRow("generic CAP still finds it") << "20100" << detailShown(kMilanoLine, {"20   - Milano"});
    QTest::newRow("several matching CAPs list the city once") << "201*" << detailShown(kMilanoLine, {"20   - Milano"});
    QTest::newRow("pattern over both columns")
        << "[02]01*" << summaryShown("2 COMUNI TROVATI con i parametri inseriti.", {"1    - Roma", "20   - Milano"});
}

void tst_CapTable::withCapTable()
{
    QFETCH(QString, cap);
    QFETCH(WindowState, shown);

    QString error;
    QVERIFY2(openGazetteer(m_dir.filePath(QStringLiteral("cap.db")),
                           QString::fromUtf8(kFixtureRows) + QString::fromUtf8(kCapTableRows), &error),
             qPrintable(error));
    searchCap(cap);
    QCOMPARE(stateOf(*m_window), shown);
}

void tst_CapTable::withoutCapTable()
{
    QString error;
    QVERIFY2(openGazetteer(m_dir.filePath(QStringLiteral("plain.db")), QString::fromUtf8(kFixtureRows), &error),
             qPrintable(error));
    const Outcome outcome = watch(*m_window, [&] { searchCap(QStringLiteral("20123")); });
    QVERIFY(outcome.waited);
    QCOMPARE(outcome.shown, notFoundShown(QStringLiteral("Nessun comune trovato con C.A.P. = '20123', riprova!")));
}

QTEST_MAIN(tst_CapTable)
#include "tst_captable.moc"
