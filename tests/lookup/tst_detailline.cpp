// The detail line of one row: the comune form, the capital mark, the state
// form, and the empty places of Null fields.
#include "lookup/DetailLine.h"

#include <QTest>

using dao::FieldValue;
using lookup::DetailRow;

Q_DECLARE_METATYPE(lookup::DetailRow)

namespace {

FieldValue text(const char* value)
{
    return FieldValue(QString::fromUtf8(value));
}

DetailRow comune(FieldValue capoluogo)
{
    return {text("Forlì"), text("Forlì-Cesena"), text("FC"), text("47121"),
            text("0543"),  text("080102"),       capoluogo,  FieldValue()};
}

} // namespace

class tst_DetailLine : public QObject {
    Q_OBJECT

private slots:
    void detailLine_data();
    void detailLine();
    void copiedLine_data();
    void copiedLine();
};

void tst_DetailLine::detailLine_data()
{
    QTest::addColumn<DetailRow>("row");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("line");

    const QString forli = QStringLiteral("Comune di Forlì, Provincia di Forlì-Cesena (FC)  Regione: Emilia-Romagna"
                                         " CAP: 47121 Prefisso telefonico: 0543  - Codice ASL: 080102");

    QTest::newRow("ordinary comune") << comune(FieldValue(std::int64_t(0))) << "Emilia-Romagna" << forli;
    QTest::newRow("Null capoluogo has no mark") << comune(FieldValue()) << "Emilia-Romagna" << forli;
    QTest::newRow("capital ends with the mark")
        << comune(FieldValue(std::int64_t(1))) << "Emilia-Romagna" << forli + " <CAPOLUOGO> ";
    QTest::newRow("capital stored as text") << comune(text("1")) << "Emilia-Romagna" << forli + " <CAPOLUOGO> ";
    QTest::newRow("other capoluogo values are ordinary")
        << comune(FieldValue(std::int64_t(3))) << "Emilia-Romagna" << forli;
    QTest::newRow("no region")
        << comune(FieldValue()) << "-"
        << "Comune di Forlì, Provincia di Forlì-Cesena (FC)  Regione: - CAP: 47121 Prefisso telefonico: 0543"
           "  - Codice ASL: 080102";
    QTest::newRow("Null fields leave their places empty")
        << DetailRow{FieldValue(), FieldValue(), FieldValue(), FieldValue(),
                     FieldValue(), FieldValue(), FieldValue(), FieldValue()}
        << ""
        << "Comune di , Provincia di  ()  Regione:  CAP:  Prefisso telefonico:   - Codice ASL: ";
    QTest::newRow("numbers in text fields")
        << DetailRow{text("Roma"),
                     text("Roma"),
                     text("RM"),
                     FieldValue(std::int64_t(100)),
                     FieldValue(std::int64_t(6)),
                     FieldValue(std::int64_t(120201)),
                     FieldValue(std::int64_t(1)),
                     FieldValue()}
        << "Lazio"
        << "Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 100 Prefisso telefonico: 6"
           "  - Codice ASL: 120201 <CAPOLUOGO> ";
    QTest::newRow("values that look like the line's placeholders stay as they are")
        << DetailRow{text("%2%1"), text("%8"), text("%%"),   text("%1"),
                     text("%7"),   text("%3"), FieldValue(), FieldValue()}
        << "%9"
        << "Comune di %2%1, Provincia di %8 (%%)  Regione: %9 CAP: %1 Prefisso telefonico: %7  - Codice ASL: %3";
    QTest::newRow("state") << DetailRow{text("Francia"),
                                        text("Europa"),
                                        text(""),
                                        FieldValue(),
                                        text("0033"),
                                        text("Z110"),
                                        FieldValue(std::int64_t(2)),
                                        text("FRA")}
                           << "-"
                           << "Stato Francia  < Europa >  (FRA) Z110";
    QTest::newRow("state with Null fields") << DetailRow{text("Kosovo"),
                                                         FieldValue(),
                                                         FieldValue(),
                                                         FieldValue(),
                                                         FieldValue(),
                                                         FieldValue(),
                                                         FieldValue(std::int64_t(2)),
                                                         FieldValue()}
                                            << "Europa"
                                            << "Stato Kosovo  <  >  () ";
}

void tst_DetailLine::detailLine()
{
    QFETCH(DetailRow, row);
    QFETCH(QString, region);
    QFETCH(QString, line);

    QCOMPARE(lookup::detailLine(row, region), line);
}

void tst_DetailLine::copiedLine_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copied");

    const QString roma = "Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100 Prefisso telefonico: 06"
                         "  - Codice ASL: 120201 <CAPOLUOGO> ";
    QTest::newRow("a capoluogo's line: single blanks, none at the end")
        << roma
        << "Comune di Roma, Provincia di Roma (RM) Regione: Lazio CAP: 00100 Prefisso telefonico: 06 - Codice ASL: "
           "120201 <CAPOLUOGO>";
    QTest::newRow("a state's line: single blanks") << "Stato Francia  < Europa >  (FRA) Z110"
                                                   << "Stato Francia < Europa > (FRA) Z110";
    QTest::newRow("a piece of a line") << "00100"
                                       << "00100";
    QTest::newRow("a piece with blanks at its ends") << "  Regione: Lazio "
                                                     << "Regione: Lazio";
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("line feed") << "Comune di Nuova\nCittà, Provincia"
                               << "Comune di Nuova Città, Provincia";
    QTest::newRow("carriage return and line feed make one blank") << "Nuova\r\nCittà"
                                                                  << "Nuova Città";
    QTest::newRow("carriage return alone") << "Nuova\rCittà"
                                           << "Nuova Città";
    QTest::newRow("two line feeds make one blank") << "Nuova\n\nCittà"
                                                   << "Nuova Città";
    QTest::newRow("paragraph separator of a selection") << "Nuova\u2029Città"
                                                        << "Nuova Città";
    QTest::newRow("line separator") << "Nuova\u2028Città"
                                    << "Nuova Città";
    QTest::newRow("a line break beside a blank makes one blank") << "Nuova \nCittà"
                                                                 << "Nuova Città";
    QTest::newRow("a tab makes one blank") << "Nuova\tCittà"
                                           << "Nuova Città";
}

void tst_DetailLine::copiedLine()
{
    QFETCH(QString, shown);
    QFETCH(QString, copied);

    QCOMPARE(lookup::copiedLine(shown), copied);
}

QTEST_GUILESS_MAIN(tst_DetailLine)
#include "tst_detailline.moc"
