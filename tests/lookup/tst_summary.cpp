// The summary of a result set of several rows.
#include "lookup/Summary.h"

#include <QTest>

namespace {

const QString kSelection
    = QStringLiteral("  ...Seleziona qui sopra quello che vuoi visualizzare e premi il pulsante 'DETTAGLI'. ");

} // namespace

class tst_Summary : public QObject {
    Q_OBJECT

private slots:
    void summaryText_data();
    void summaryText();
};

void tst_Summary::summaryText_data()
{
    QTest::addColumn<int>("comuni");
    QTest::addColumn<int>("stati");
    QTest::addColumn<QString>("countSentence");

    QTest::newRow("comuni only") << 2 << 0 << "2 COMUNI TROVATI con i parametri inseriti.";
    QTest::newRow("300 comuni, no leading blank") << 300 << 0 << "300 COMUNI TROVATI con i parametri inseriti.";
    QTest::newRow("several of each") << 12 << 3 << "12 COMUNI e 3 STATI trovati con i parametri inseriti.";
    QTest::newRow("comuni and one state") << 4 << 1 << "4 COMUNI e 1 STATO trovati con i parametri inseriti.";
    QTest::newRow("one comune and states") << 1 << 3 << "1 COMUNE e 3 STATI trovati con i parametri inseriti.";
    QTest::newRow("one of each") << 1 << 1 << "1 COMUNE e 1 STATO trovati con i parametri inseriti.";
    QTest::newRow("states only") << 0 << 7 << "7 STATI trovati con i parametri inseriti.";
    QTest::newRow("300 states") << 0 << 300 << "300 STATI trovati con i parametri inseriti.";
}

void tst_Summary::summaryText()
{
    QFETCH(int, comuni);
    QFETCH(int, stati);
    QFETCH(QString, countSentence);

    QCOMPARE(lookup::countSentence(comuni + stati, comuni, stati), countSentence);
    QCOMPARE(lookup::summaryText(comuni + stati, comuni, stati), countSentence + kSelection);
}

QTEST_GUILESS_MAIN(tst_Summary)
#include "tst_summary.moc"
