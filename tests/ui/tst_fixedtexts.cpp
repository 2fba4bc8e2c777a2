// The help text, character for character, and the shape of the About text:
// its pieces, the runs of blanks between them and its length.
#include "ui/FixedTexts.h"

#include "tarvosil_version.h"

#include <QRegularExpression>
#include <QTest>

class FixedTextsTest final : public QObject {
    Q_OBJECT

private slots:
    void helpText();
    void aboutText();
    void addressesComeFromTheBuild();
};

void FixedTextsTest::helpText()
{
    const QString expected = QString::fromUtf8(
        "Inserire il Comune o il C.a.p. o il prefisso telefonico e premere il pulsante di ricerca corrispondente , i "
        "comuni trovati verranno inseriti nel campo 'Risultati'. E' attivo il metacarattere di ricerca * : ad esempio "
        "inserendo *pom* nel campo 'Comune', e premendo il pulsante, nei 'Risultati' avremo 20 comuni, invece pom* "
        "dar\xC3\xA0 13 comuni IMPORTANTE non usare l'accento, per comuni con accento usare * .");
    const QString help = ui::helpText();
    QCOMPARE(help, expected);
    QCOMPARE(help.size(), 402);
    QCOMPARE(help.count(QChar(0x00E0)), 1);
    QVERIFY(!help.contains(QLatin1String("  ")));
    QVERIFY(!help.contains(QLatin1Char('\n')));
}

void FixedTextsTest::aboutText()
{
    const QString about = ui::aboutText();
    QVERIFY(!about.contains(QLatin1Char('\n')));
    QVERIFY(!about.startsWith(QLatin1Char(' ')));
    QVERIFY(!about.endsWith(QLatin1Char(' ')));
    QCOMPARE(about.size(), 444 + ui::contactEmail().size() + ui::webAddress().size());

    // Six pieces apart by runs of 99, 71, 20, 12 and 2 blanks, and no other
    // run of two or more blanks.
    QList<int> runs;
    QStringList pieces;
    qsizetype start = 0;
    const QRegularExpression blanks(QStringLiteral(" {2,}"));
    for (auto match = blanks.globalMatch(about); match.hasNext();) {
        const auto run = match.next();
        pieces.append(about.mid(start, run.capturedStart() - start));
        runs.append(int(run.capturedLength()));
        start = run.capturedEnd();
    }
    pieces.append(about.mid(start));
    QCOMPARE(runs, (QList<int>{99, 71, 20, 12, 2}));
    QCOMPARE(pieces.size(), 6);
    QCOMPARE(pieces.at(0), QStringLiteral("---[ Tarvosil2 ]---"));
    QCOMPARE(pieces.at(1), QStringLiteral("e-mail: ") + ui::contactEmail());
    QCOMPARE(pieces.at(2), QStringLiteral("WEB: ") + ui::webAddress());
    QCOMPARE(pieces.at(3).size() + pieces.at(4).size() + pieces.at(5).size(), 208);
    for (const QString& piece : pieces) {
        QVERIFY(!piece.isEmpty());
        QVERIFY(!piece.startsWith(QLatin1Char(' ')));
        QVERIFY(!piece.endsWith(QLatin1Char(' ')));
    }
    QVERIFY(pieces.at(3).contains(QLatin1String("versione " TARVOSIL_VERSION)));
}

void FixedTextsTest::addressesComeFromTheBuild()
{
    QCOMPARE(ui::contactEmail(), QStringLiteral(EXPECTED_CONTACT_EMAIL));
    QCOMPARE(ui::webAddress(), QStringLiteral(EXPECTED_WEB_ADDRESS));
    QVERIFY(!ui::contactEmail().contains(QLatin1Char(' ')));
    QVERIFY(!ui::webAddress().contains(QLatin1Char(' ')));
}

QTEST_MAIN(FixedTextsTest)
#include "tst_fixedtexts.moc"
