// The driver's rules of what the window may show, on the texts that the comune
// search's further steps bring: a window the program shows must pass, a
// broken one must not.
#include "tests/driver/Situation.h"

#include <QTest>

using driver::Situation;

namespace {

const QString kNote = QStringLiteral("Trivero (BI) dal 1° gennaio 2019 fa parte di Valdilana.");
const QString kLine = QStringLiteral("Comune di Valdilana, Provincia di Biella (BI)  Regione: Piemonte CAP: 13835 "
                                     "Prefisso telefonico: 015  - Codice ASL: 010207");
const QString kSummary = QStringLiteral("2 COMUNI TROVATI con i parametri inseriti.  ...Seleziona qui sopra quello "
                                        "che vuoi visualizzare e premi il pulsante 'DETTAGLI'. ");
const QString kFacts = QStringLiteral("Lirio (PV), codice ISTAT 018081, codice catastale E601: comune cessato dal "
                                      "1° gennaio 2026, e non si sa quale comune di oggi ne abbia preso il posto");

driver::Observation inLabel3(const QString& label3)
{
    driver::Observation seen;
    seen.shown.label3 = label3;
    seen.shown.label3Shown = true;
    seen.shown.green = true;
    seen.shown.entries = {QStringLiteral("7218 - Valdilana")};
    return seen;
}

driver::Observation inText1(const QString& text1, const QString& label3, bool green, int entries)
{
    driver::Observation seen;
    seen.shown.text1 = text1;
    seen.shown.text1Shown = true;
    seen.shown.label3 = label3;
    seen.shown.green = green;
    seen.shown.red = !green;
    for (int i = 0; i < entries; ++i)
        seen.shown.entries.append(QStringLiteral("%1 - Comune").arg(1000 + i));
    seen.shown.dettagliEnabled = entries > 1;
    seen.waitRunning = !green;
    return seen;
}

} // namespace

class tst_Situation : public QObject {
    Q_OBJECT

private slots:
    void noted_data();
    void noted();
};

void tst_Situation::noted_data()
{
    QTest::addColumn<driver::Observation>("observation");
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<bool>("holds");

    const QString noted = kNote + QLatin1Char('\n') + kLine;
    QTest::newRow("a note above the detail line in Label3") << inLabel3(noted) << Situation::Detail << true;
    QTest::newRow("a note and a long line in Text1, the line kept in Label3")
        << inText1(noted, kLine, true, 1) << Situation::Detail << true;
    QTest::newRow("a note and a line in Text1, Label3 keeping another")
        << inText1(noted, QString(), true, 1) << Situation::Detail << false;
    QTest::newRow("a note above a summary")
        << inText1(kNote + QLatin1Char('\n') + kSummary, QString(), true, 2) << Situation::Summary << true;
    QTest::newRow("a noted summary whose count is not the list's")
        << inText1(kNote + QLatin1Char('\n') + kSummary, QString(), true, 3) << Situation::Summary << false;
    QTest::newRow("a former comune's facts, its successor unknown")
        << inText1(kFacts, QString(), false, 0) << Situation::NotFound << true;
    QTest::newRow("a note that is no sentence")
        << inLabel3(QStringLiteral("Trivero\n") + kLine) << Situation::Detail << false;
}

void tst_Situation::noted()
{
    QFETCH(driver::Observation, observation);
    QFETCH(Situation, situation);
    QFETCH(bool, holds);

    const driver::Verdict verdict = driver::judge(observation);
    QCOMPARE(verdict.situation, situation);
    QCOMPARE(verdict.faults.isEmpty(), holds);
}

QTEST_GUILESS_MAIN(tst_Situation)
#include "tst_situation.moc"
