// What the comune search says of a code or a former comune: the shape of a
// code, the Italian date and list, and the notes built from the facts.
#include "lookup/FormerPlaces.h"

#include <QTest>

using lookup::CodeKind;
using lookup::FormerPlace;
using lookup::FormerRow;

Q_DECLARE_METATYPE(std::optional<CodeKind>)
Q_DECLARE_METATYPE(std::vector<FormerRow>)

namespace {

FormerRow row(const char* name, const char* province, const char* since, std::optional<QString> successor,
              bool renamed = false, const char* istat = "", const char* cadastral = "")
{
    return {QString::fromUtf8(name),      QString::fromUtf8(province), QString::fromUtf8(istat),
            QString::fromUtf8(cadastral), QString::fromUtf8(since),    renamed,
            std::move(successor)};
}

const FormerRow kTrivero = row("Trivero", "BI", "2019-01-01", QStringLiteral("Valdilana"), false, "096072", "L436");

} // namespace

class tst_FormerPlaces : public QObject {
    Q_OBJECT

private slots:
    void codeKind_data();
    void codeKind();
    void italianDate_data();
    void italianDate();
    void italianList_data();
    void italianList();
    void notes_data();
    void notes();
    void rowsOfOnePlaceMakeOne();
};

void tst_FormerPlaces::codeKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<CodeKind>>("kind");

    const std::optional<CodeKind> none;
    QTest::newRow("cadastral, capital") << "H501" << std::optional(CodeKind::cadastral);
    QTest::newRow("cadastral, small letter") << "z110" << std::optional(CodeKind::cadastral);
    QTest::newRow("ISTAT of a comune") << "058091" << std::optional(CodeKind::istat);
    QTest::newRow("ISTAT of a state") << "215" << std::optional(CodeKind::istat);
    QTest::newRow("five digits, a CAP") << "00100" << none;
    QTest::newRow("four digits") << "0033" << none;
    QTest::newRow("two letters") << "HH01" << none;
    QTest::newRow("letter outside ASCII") << "È501" << none;
    QTest::newRow("digits outside ASCII") << "H٥٠١" << none;
    QTest::newRow("blank after") << "H501 " << none;
    QTest::newRow("a name") << "Roma" << none;
    QTest::newRow("empty") << "" << none;
}

void tst_FormerPlaces::codeKind()
{
    QFETCH(QString, text);
    QFETCH(std::optional<CodeKind>, kind);

    QCOMPARE(lookup::codeKind(text), kind);
}

void tst_FormerPlaces::italianDate_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("italian");

    QTest::newRow("first of the month") << "2019-01-01"
                                        << "1° gennaio 2019";
    QTest::newRow("any other day") << "1956-05-24"
                                   << "24 maggio 1956";
    QTest::newRow("December") << "1927-12-31"
                              << "31 dicembre 1927";
    QTest::newRow("no such day") << "2019-02-30"
                                 << "";
    QTest::newRow("time after the date") << "2019-01-01T00:00"
                                         << "";
    QTest::newRow("another order") << "01/01/2019"
                                   << "";
    QTest::newRow("empty, unknown") << ""
                                    << "";
}

void tst_FormerPlaces::italianDate()
{
    QFETCH(QString, iso);
    QFETCH(QString, italian);

    QCOMPARE(lookup::italianDate(iso), italian);
}

void tst_FormerPlaces::italianList_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("list");

    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("one") << QStringList{"A"} << "A";
    QTest::newRow("two") << QStringList{"A", "B"} << "A e B";
    QTest::newRow("three") << QStringList{"A", "B", "C"} << "A, B e C";
}

void tst_FormerPlaces::italianList()
{
    QFETCH(QStringList, items);
    QFETCH(QString, list);

    QCOMPARE(lookup::italianList(items), list);
}

void tst_FormerPlaces::notes_data()
{
    QTest::addColumn<std::vector<FormerRow>>("rows");
    QTest::addColumn<QString>("nameNote");
    QTest::addColumn<QString>("codeNote"); // for the code L436
    QTest::addColumn<QString>("unknownMessage");

    const std::optional<QString> unknown;
    QTest::newRow("merger") << std::vector{kTrivero} << "Trivero (BI) dal 1° gennaio 2019 fa parte di Valdilana"
                            << "L436 era il codice catastale di Trivero (BI), che dal 1° gennaio 2019 fa parte di"
                               " Valdilana"
                            << "Trivero (BI), codice ISTAT 096072, codice catastale L436: comune cessato dal 1°"
                               " gennaio 2019, e non si sa quale comune di oggi ne abbia preso il posto";
    QTest::newRow("rename") << std::vector{row("Acqui", "AL", "1956-05-24", QStringLiteral("Acqui Terme"), true)}
                            << "Acqui (AL) dal 24 maggio 1956 si chiama Acqui Terme"
                            << "L436 era il codice catastale di Acqui (AL), che dal 24 maggio 1956 si chiama Acqui"
                               " Terme"
                            << "Acqui (AL): comune cessato dal 24 maggio 1956, e non si sa quale comune di oggi ne"
                               " abbia preso il posto";
    QTest::newRow("new code under the same name")
        << std::vector{row("Sassari", "SS", "2026-01-01", QStringLiteral("Sassari"), true)}
        << "Sassari (SS) dal 1° gennaio 2026 ha un altro codice"
        << "L436 era il codice catastale di Sassari (SS), che dal 1° gennaio 2026 ne ha un altro"
        << "Sassari (SS): comune cessato dal 1° gennaio 2026, e non si sa quale comune di oggi ne abbia preso il"
           " posto";
    QTest::newRow("split, date unknown, no province")
        << std::vector{row("Castello", "", "", QStringLiteral("A")), row("Castello", "", "", QStringLiteral("B")),
                       row("Castello", "", "", QStringLiteral("C"))}
        << "Castello è diviso tra A, B e C"
        << "L436 era il codice catastale di Castello, che è diviso tra A, B e C"
        << "Castello: comune cessato, e non si sa quale comune di oggi ne abbia preso il posto";
    QTest::newRow("two former comuni of one name")
        << std::vector{row("San Lorenzo", "VI", "1928-03-01", QStringLiteral("Sovizzo")),
                       row("San Lorenzo", "PI", "1929-01-01", QStringLiteral("Pomarance"))}
        << "San Lorenzo (VI) dal 1° marzo 1928 fa parte di Sovizzo; San Lorenzo (PI) dal 1° gennaio 1929 fa parte di"
           " Pomarance"
        << "L436 era il codice catastale di San Lorenzo (VI), che dal 1° marzo 1928 fa parte di Sovizzo; L436 era il"
           " codice catastale di San Lorenzo (PI), che dal 1° gennaio 1929 fa parte di Pomarance"
        << "San Lorenzo (VI): comune cessato dal 1° marzo 1928, e non si sa quale comune di oggi ne abbia preso il"
           " posto; San Lorenzo (PI): comune cessato dal 1° gennaio 1929, e non si sa quale comune di oggi ne abbia"
           " preso il posto";
    QTest::newRow("successor unknown, beside a known one")
        << std::vector{row("Ronco", "BI", "", unknown), row("Ronco", "TO", "1928-01-01", QStringLiteral("Pombia"))}
        << "Ronco (BI) è cessato, e non si sa quale comune di oggi ne abbia preso il posto; Ronco (TO) dal 1° gennaio"
           " 1928 fa parte di Pombia"
        << "L436 era il codice catastale di Ronco (BI), che è cessato, e non si sa quale comune di oggi ne abbia"
           " preso il posto; L436 era il codice catastale di Ronco (TO), che dal 1° gennaio 1928 fa parte di Pombia"
        << "Ronco (BI): comune cessato, e non si sa quale comune di oggi ne abbia preso il posto; Ronco (TO): comune"
           " cessato dal 1° gennaio 1928, e non si sa quale comune di oggi ne abbia preso il posto";
    QTest::newRow("a code changed before the merger: the merger")
        << std::vector{row("Trivero", "VC", "1992-04-06", QStringLiteral("Valdilana"), true), kTrivero}
        << "Trivero (BI) dal 1° gennaio 2019 fa parte di Valdilana"
        << "L436 era il codice catastale di Trivero (BI), che dal 1° gennaio 2019 fa parte di Valdilana"
        << "Trivero (VC): comune cessato dal 6 aprile 1992, e non si sa quale comune di oggi ne abbia preso il posto;"
           " Trivero (BI), codice ISTAT 096072, codice catastale L436: comune cessato dal 1° gennaio 2019, e non si"
           " sa quale comune di oggi ne abbia preso il posto";
    QTest::newRow("more former comuni than a note names")
        << std::vector{row("A", "", "", QStringLiteral("X")), row("B", "", "", QStringLiteral("X")),
                       row("C", "", "", QStringLiteral("X")), row("D", "", "", QStringLiteral("X")),
                       row("E", "", "", QStringLiteral("X"))}
        << "A fa parte di X; B fa parte di X; C fa parte di X; e altri 2 comuni cessati"
        << "L436 era il codice catastale di A, che fa parte di X; L436 era il codice catastale di B, che fa parte di"
           " X; L436 era il codice catastale di C, che fa parte di X; e altri 2 comuni cessati"
        << "A: comune cessato, e non si sa quale comune di oggi ne abbia preso il posto; B: comune cessato, e non si"
           " sa quale comune di oggi ne abbia preso il posto; C: comune cessato, e non si sa quale comune di oggi ne"
           " abbia preso il posto; e altri 2 comuni cessati";
    QTest::newRow("no name, a date that is none")
        << std::vector{row("", "BI", "ieri", QStringLiteral("Valdilana"))} << "un comune (BI) fa parte di Valdilana"
        << "L436 era il codice catastale di un comune (BI), che fa parte di Valdilana"
        << "un comune (BI): comune cessato, e non si sa quale comune di oggi ne abbia preso il posto";
}

void tst_FormerPlaces::notes()
{
    QFETCH(std::vector<FormerRow>, rows);
    QFETCH(QString, nameNote);
    QFETCH(QString, codeNote);
    QFETCH(QString, unknownMessage);

    std::vector<FormerPlace> places = lookup::formerPlaces(rows);
    QCOMPARE(lookup::formerNameNote(places), nameNote);
    QCOMPARE(lookup::formerCodeNote(u"l436", CodeKind::cadastral, places), codeNote);
    // What the window shows when none of them has a successor today.
    for (FormerPlace& place : places)
        place.successors.clear();
    QCOMPARE(lookup::unknownSuccessorMessage(places), unknownMessage);
}

void tst_FormerPlaces::rowsOfOnePlaceMakeOne()
{
    // One row per successor, and a successor named twice, as a file may hold it.
    const std::vector<FormerPlace> places
        = lookup::formerPlaces({kTrivero, row("Mosso", "BI", "2019-01-01", QStringLiteral("Valdilana")), kTrivero,
                                row("Trivero", "VC", "1992-04-06", QStringLiteral("Valdilana"))});
    QCOMPARE(places.size(), std::size_t{3});
    QCOMPARE(places[0].successors, QStringList{"Valdilana"});
    QVERIFY(lookup::anySuccessor(places));
    QVERIFY(!lookup::anySuccessor(lookup::formerPlaces({row("Ronco", "BI", "", std::nullopt)})));

    QCOMPARE(lookup::currentCodeNote(u"h501", CodeKind::cadastral, {"Roma"}), "H501 è il codice catastale di Roma");
    QCOMPARE(lookup::currentCodeNote(u"058091", CodeKind::istat, {"Roma", "Roma", "Nemi"}),
             "058091 è il codice ISTAT di Roma e Nemi");
    QCOMPARE(lookup::withNote(QString(), QStringLiteral("riga")), "riga");
    QCOMPARE(lookup::withNote(QStringLiteral("nota"), QStringLiteral("riga")), "nota.\nriga");
}

QTEST_GUILESS_MAIN(tst_FormerPlaces)
#include "tst_formerplaces.moc"
