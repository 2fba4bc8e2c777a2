// The former comuni derived from small copies of ANPR's archive and ISTAT's
// list of abolished comuni, one case of each kind, real facts all; then the
// sources' faults refused at their line, and the committed file checked to be
// what the committed sources give.
#include "gazetteer/mkgazetteer/AnprArchive.h"
#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/FormerComuni.h"
#include "gazetteer/mkgazetteer/FormerComuniUpdate.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/IstatImport.h"
#include "gazetteer/mkgazetteer/PlaceNames.h"
#include "gazetteer/mkgazetteer/SoppressiList.h"
#include "tests/gazetteer/IstatFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mkgazetteer::ComuneRow;
using mkgazetteer::GeneratorError;

namespace {

const QString kGazetteerSource = QStringLiteral(GAZETTEER_SOURCE_DIR);

const QByteArray kAnprHeader
    = "\xEF\xBB\xBF\"ID\",\"DATAISTITUZIONE\",\"DATACESSAZIONE\",\"CODISTAT\",\"CODCATASTALE\",\"DENOMINAZIONE_IT\","
      "\"DENOMTRASLITTERATA\",\"ALTRADENOMINAZIONE\",\"ALTRADENOMTRASLITTERATA\",\"ID_PROVINCIA\",\"IDPROVINCIAISTAT\","
      "\"IDREGIONE\",\"IDPREFETTURA\",\"STATO\",\"SIGLAPROVINCIA\",\"FONTE\",\"DATAULTIMOAGG\",\"COD_DENOM\"\n";

// One record of ANPR's archive as ANPR writes it; `to` empty: still holds.
QByteArray anpr(const char* from, const char* to, const char* istat, const char* cadastral, const char* name,
                const char* other, const char* plate)
{
    static int id = 0;
    const bool holds = QByteArray(to).isEmpty();
    return QByteArray::number(++id) + ",\"" + from + "\",\"" + (holds ? "9999-12-31" : to) + "\",\"" + istat + "\",\""
           + cadastral + "\",\"" + name + "\",\"" + name + "\",\"" + other + "\",\"" + other
           + "\",1,\"001\",\"01\",\"\",\"" + (holds ? "A" : "C") + "\",\"" + plate + "\",\"\",\"2016-06-17\",\"\"\n";
}

const QByteArray kSoppressiHeader
    = "Anno;Sigla Automobilistica;Codice Unità territoriale sovracomunale (Uts);Codice Comune;Denominazione Comune;"
      "Comune soppresso per scorporo;Data evento;Codice del Comune associato alla variazione;Denominazione Comune "
      "associato alla variazione;Codice Unità territoriale sovracomunale associato alla variazione;Sigla "
      "Automobilistica associata alla variazione;;;;;\r\n";

// One row of ISTAT's list as ISTAT writes it, names padded with blanks.
QByteArray soppresso(const char* plate, const char* istat, const char* name, const char* date, const char* successor,
                     const char* successorName)
{
    return QByteArray(date).right(4) + ';' + plate + ';' + QByteArray(istat).left(3) + ';' + istat + ';' + name + "  ;;"
           + date + ';' + successor + ';' + successorName + "  ;" + QByteArray(successor).left(3) + ';' + plate
           + ";;;;;\r\n";
}

ComuneRow comune(std::int64_t id, const char* istat, const char* name, const char* plate, const char* cadastral)
{
    ComuneRow row;
    row.id = id;
    row.istat = QString::fromLatin1(istat);
    row.nome = QString::fromUtf8(name);
    row.sigla = QString::fromLatin1(plate);
    row.codiceCatastale = QString::fromLatin1(cadastral);
    return row;
}

// The archive ends in 2023; ISTAT's list in January 2024; today's list is of 2026.
QByteArray archive()
{
    return kAnprHeader
           // A rename: the same cadastral code under a new name.
           + anpr("1861-03-17", "1956-05-23", "006001", "A052", "ACQUI", "", "AL")
           + anpr("1956-05-24", "", "006001", "A052", "ACQUI TERME", "", "AL")
           // A merger, one of whose comuni had absorbed another before.
           + anpr("1927-01-12", "1992-04-15", "002149", "L436", "TRIVERO", "", "VC")
           + anpr("1992-04-16", "2018-12-31", "096070", "L436", "TRIVERO", "", "BI")
           + anpr("1992-04-16", "1998-12-31", "096036", "F769", "MOSSO SANTA MARIA", "", "BI")
           + anpr("1999-01-01", "2018-12-31", "096084", "M304", "MOSSO", "", "BI")
           + anpr("2019-01-01", "", "096088", "M417", "VALDILANA", "", "BI")
           // An absorption, of a comune absorbed once before and formed again.
           + anpr("1861-03-17", "1928-05-02", "004048", "C140", "CASTELLAR", "", "CN")
           + anpr("1946-11-12", "2018-12-31", "004048", "C140", "CASTELLAR", "", "CN")
           + anpr("1861-03-17", "", "004203", "H727", "SALUZZO", "", "CN")
           // A name two former comuni shared.
           + anpr("1861-03-17", "1928-01-26", "003855", "D722", "FORNO", "", "NO")
           + anpr("1928-01-26", "1992-05-22", "003151", "L651", "VALSTRONA", "", "NO")
           + anpr("1992-05-23", "", "103069", "L651", "VALSTRONA", "", "VB")
           + anpr("1923-02-14", "1928-10-06", "022842", "D723", "FORNO", "", "TN")
           + anpr("1923-02-14", "", "022118", "F263", "MOENA", "MOENA", "TN")
           // A split among three, two of which merged later.
           + anpr("1928-06-14", "1956-11-10", "013891", "E582", "LIETO COLLE", "", "CO")
           + anpr("1956-11-10", "2016-12-31", "013061", "C374", "CAVALLASCA", "", "CO")
           + anpr("1912-01-07", "", "013206", "H840", "SAN FERMO DELLA BATTAGLIA", "", "CO")
           + anpr("1956-11-10", "2014-02-03", "013093", "D369", "DREZZO", "", "CO")
           + anpr("1956-11-10", "2014-02-03", "013175", "G329", "PARÈ", "", "CO")
           + anpr("2014-02-04", "", "013251", "M336", "COLVERDE", "", "CO")
           // A second-language name.
           + anpr("1927-01-12", "1928-04-12", "021846", "E943", "MARETA", "MAREIT", "BZ")
           + anpr("1928-04-12", "", "021070", "H152", "RACINES", "RATSCHINGS", "BZ")
           // In no ISTAT event: the comune formed the next day in the province.
           + anpr("1861-03-17", "1923-11-28", "008031", "G918", "PORTO MAURIZIO", "", "IM")
           + anpr("1923-11-29", "", "008031", "E290", "IMPERIA", "", "IM")
           // Ceded abroad.
           + anpr("1923-11-15", "1977-04-03", "702709", "B665", "CAPODISTRIA", "", "PL")
           // Gone after the archive, as ISTAT's list says.
           + anpr("1906-05-07", "", "024044", "D902", "GAMBUGLIANO", "", "VI")
           + anpr("1866-11-19", "", "024103", "I879", "SOVIZZO", "", "VI")
           // Gone after the archive and after ISTAT's list: only today's list tells.
           + anpr("1866-11-19", "", "024027", "C056", "CASTEGNERO", "", "VI")
           + anpr("1866-11-19", "", "024071", "F838", "NANTO", "", "VI")
           // Absorbed after both lists into a comune that kept its name: nothing tells.
           + anpr("1861-03-17", "", "018082", "E608", "LIRIO", "", "PV")
           + anpr("1939-02-05", "", "018094", "F417", "MONTALTO PAVESE", "", "PV")
           // Today's comune under a new ISTAT code, and one renamed after the archive.
           + anpr("1861-03-17", "", "090003", "A192", "ALGHERO", "", "SS")
           + anpr("1861-03-17", "", "008063", "L599", "VALLECROSIA", "", "IM");
}

QByteArray soppressiList()
{
    return kSoppressiHeader + soppresso("VI", "024044", "Gambugliano", "22/01/2024", "024128", "Sovizzo")
           + soppresso("VI", "024103", "Sovizzo", "22/01/2024", "024128", "Sovizzo")
           + soppresso("BI", "096070", "Trivero", "01/01/2019", "096088", "Valdilana")
           + soppresso("BI", "096084", "Mosso", "01/01/2019", "096088", "Valdilana")
           + soppresso("CN", "004048", "Castellar", "01/01/2019", "004203", "Saluzzo")
           + soppresso("CO", "013093", "Drezzo", "04/02/2014", "013251", "Colverde")
           + soppresso("CO", "013175", "Parè", "04/02/2014", "013251", "Colverde")
           + soppresso("CO", "013061", "Cavallasca", "01/01/2017", "013206", "San Fermo della Battaglia")
           + soppresso("BI", "096036", "Mosso Santa Maria", "01/01/1999", "096084", "Mosso")
           + soppresso("CO", "013891", "Lieto Colle", "10/11/1956", "013061", "Cavallasca")
           + soppresso("CO", "013891", "Lieto Colle", "10/11/1956", "013093", "Drezzo")
           + soppresso("CO", "013891", "Lieto Colle", "10/11/1956", "013175", "Parè")
           + soppresso("PL", "702709", "Capodistria", "16/09/1947", "", "Stato estero")
           + soppresso("BZ", "021846", "Mareta/Mareit", "15/06/1929", "021070", "Racines/Ratschings")
           + soppresso("TN", "022842", "Forno", "07/10/1928", "022118", "Moena")
           + soppresso("NO", "003855", "Forno", "26/01/1928", "003151", "Valstrona");
}

std::vector<ComuneRow> comuniOfToday()
{
    return {comune(682, "004203", "Saluzzo", "CN", "H727"),
            comune(846, "006001", "Acqui Terme", "AL", "A052"),
            comune(1136, "008031", "Imperia", "IM", "E290"),
            comune(1167, "008063", "Vallecrosia al mare", "IM", "L599"),
            comune(1594, "013206", "San Fermo della Battaglia", "CO", "H840"),
            comune(1618, "013251", "Colverde", "CO", "M336"),
            comune(2368, "018094", "Montalto Pavese", "PV", "F417"),
            comune(2712, "021070", "Racines/Ratschings", "BZ", "H152"),
            comune(2832, "022118", "Moena", "TN", "F263"),
            comune(3133, "024128", "Sovizzo", "VI", "M436"),
            comune(3134, "024129", "Castegnero Nanto", "VI", "M439"),
            comune(7083, "096088", "Valdilana", "BI", "M417"),
            comune(7403, "103069", "Valstrona", "VB", "L651"),
            comune(7518, "112001", "Alghero", "SS", "A192")};
}

} // namespace

class tst_FormerComuni : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void derivesFormerNames_data();
    void derivesFormerNames();
    void sameSourcesGiveSameBytes();
    void spellsNames_data();
    void spellsNames();
    void refusesBrokenSources_data();
    void refusesBrokenSources();
    void importRefreshesTheFormerComuni_data();
    void importRefreshesTheFormerComuni();
    void committedFileIsWhatTheSourcesGive();

private:
    QStringList m_lines; // comuni_cessati.csv as derived from the fixture
};

void tst_FormerComuni::initTestCase()
{
    try {
        const auto derived = mkgazetteer::deriveFormerComuni(
            mkgazetteer::parseAnprArchive(archive(), QStringLiteral("anpr.csv")),
            mkgazetteer::parseSoppressiList(soppressiList(), QStringLiteral("soppressi.csv")), comuniOfToday(), {});
        m_lines = QString::fromUtf8(mkgazetteer::formatCessati(derived.rows)).split(u'\n', Qt::SkipEmptyParts);
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(m_lines.value(0), QStringLiteral("nome,sigla,istat,codice_catastale,dal,successori,rinominato"));
}

void tst_FormerComuni::derivesFormerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows"); // every row of that name: sigla,istat,cadastral,dal,successors,renamed

    QTest::newRow("a rename") << "Acqui" << QStringList{"AL,006001,A052,1956-05-24,846,1"};
    QTest::newRow("a merger, one code a row, each since the merger")
        << "Trivero" << QStringList{"BI,096070,L436,2019-01-01,7083,0", "VC,002149,L436,2019-01-01,7083,0"};
    QTest::newRow("a merger's part") << "Mosso" << QStringList{"BI,096084,M304,2019-01-01,7083,0"};
    QTest::newRow("absorbed by a comune merged later, since that merger")
        << "Mosso Santa Maria" << QStringList{"BI,096036,F769,2019-01-01,7083,0"};
    QTest::newRow("an absorption") << "Castellar" << QStringList{"CN,004048,C140,2019-01-01,682,0"};
    QTest::newRow("a name two former comuni shared")
        << "Forno" << QStringList{"NO,003855,D722,1928-01-27,7403,0", "TN,022842,D723,1928-10-07,2832,0"};
    QTest::newRow("a split among three, two merged later")
        << "Lieto Colle" << QStringList{"CO,013891,E582,2017-01-01,1594 1618,0"};
    QTest::newRow("a second-language name") << "Mareit" << QStringList{"BZ,021846,E943,1928-04-13,2712,0"};
    QTest::newRow("in no ISTAT event, formed the next day")
        << "Porto Maurizio" << QStringList{"IM,008031,G918,1923-11-29,1136,0"};
    QTest::newRow("ceded abroad") << "Capodistria" << QStringList{"PL,702709,B665,1977-04-04,,0"};
    QTest::newRow("after the archive, from ISTAT's list")
        << "Gambugliano" << QStringList{"VI,024044,D902,2024-01-22,3133,0"};
    QTest::newRow("after the archive, a comune of the name under a new code")
        << "Sovizzo" << QStringList{"VI,024103,I879,2024-01-22,3133,0"};
    QTest::newRow("after ISTAT's list, a new comune of the province sharing a word")
        << "Castegnero" << QStringList{"VI,024027,C056,,3134,0"};
    QTest::newRow("after ISTAT's list, absorbed: unresolved") << "Lirio" << QStringList{"PV,018082,E608,,,0"};
    QTest::newRow("today's comune under a former ISTAT code") << "Alghero" << QStringList{"SS,090003,A192,,7518,1"};
    QTest::newRow("renamed after the archive") << "Vallecrosia" << QStringList{"IM,008063,L599,,1167,1"};
    QTest::newRow("today's second-language name is no former one") << "Ratschings" << QStringList{};
    QTest::newRow("today's name under today's code is no former one") << "Valdilana" << QStringList{};
}

void tst_FormerComuni::derivesFormerNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);

    QStringList found;
    for (const QString& line : std::as_const(m_lines)) {
        if (line.startsWith(name + u','))
            found.append(line.sliced(name.size() + 1));
    }
    QCOMPARE(found, rows);
}

void tst_FormerComuni::sameSourcesGiveSameBytes()
{
    const auto derive = [] {
        return mkgazetteer::formatCessati(
            mkgazetteer::deriveFormerComuni(mkgazetteer::parseAnprArchive(archive(), QStringLiteral("anpr.csv")),
                                            mkgazetteer::parseSoppressiList(soppressiList(), QStringLiteral("s.csv")),
                                            comuniOfToday(), {})
                .rows);
    };
    QCOMPARE(derive(), derive());
}

void tst_FormerComuni::spellsNames_data()
{
    QTest::addColumn<QString>("anpr");
    QTest::addColumn<QString>("spelt");

    QTest::newRow("ISTAT's spelling, from its list") << "MOSSO SANTA MARIA"
                                                     << "Mosso Santa Maria";
    QTest::newRow("ISTAT's spelling, an accent") << "PARÈ" << QStringLiteral("Parè");
    QTest::newRow("title case, small words") << "CASTEL SANT'ANGELO SUL NERA"
                                             << "Castel Sant'Angelo sul Nera";
    QTest::newRow("title case, elided words") << "CORTE DE' CORTESI CON CIGNONE"
                                              << "Corte de' Cortesi con Cignone";
    QTest::newRow("title case, elision at the start") << "D'ARIA"
                                                      << "D'Aria";
    QTest::newRow("title case, hyphens") << "PONT-SAINT-MARTIN"
                                         << "Pont-Saint-Martin";
    QTest::newRow("title case, German") << "ST. ULRICH IN GRÖDEN" << QStringLiteral("St. Ulrich in Gröden");
    QTest::newRow("title case, a Roman numeral") << "SOTTO IL MONTE GIOVANNI XXIII"
                                                 << "Sotto il Monte Giovanni XXIII";
}

void tst_FormerComuni::spellsNames()
{
    QFETCH(QString, anpr);
    QFETCH(QString, spelt);

    mkgazetteer::NameSpeller speller;
    speller.learn(QStringLiteral("Mosso Santa Maria  "));
    speller.learn(QStringLiteral("Parè"));
    QCOMPARE(speller.spell(anpr), spelt);
}

void tst_FormerComuni::refusesBrokenSources_data()
{
    QTest::addColumn<bool>("fromIstat");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("problem");

    QTest::newRow("archive: a day that is not")
        << false << QByteArray("\"1956-05-23\"") << QByteArray("\"1956-02-30\"") << 2 << "is not a date yyyy-mm-dd";
    QTest::newRow("archive: ceased but active")
        << false << QByteArray("\"C\",\"AL\"") << QByteArray("\"A\",\"AL\"") << 2 << "STATO \"A\" does not agree";
    QTest::newRow("archive: a cadastral code of two letters")
        << false << QByteArray("\"L436\"") << QByteArray("\"LL36\"") << 4 << "is not a capital letter and 3 digits";
    QTest::newRow("list: a date not as ISTAT writes it")
        << true << QByteArray("22/01/2024") << QByteArray("2024-01-22") << 2 << "is not a date dd/mm/yyyy";
    QTest::newRow("list: a successor code of five digits")
        << true << QByteArray(";096088;") << QByteArray(";96088;") << 4 << "\"96088\" is not 6 digits";
}

void tst_FormerComuni::refusesBrokenSources()
{
    QFETCH(bool, fromIstat);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, line);
    QFETCH(QString, problem);

    QByteArray bytes = fromIstat ? soppressiList() : archive();
    const qsizetype at = bytes.indexOf(from);
    QVERIFY2(at >= 0, "the fixture lacks the text to replace");
    bytes.replace(at, from.size(), to);
    try {
        if (fromIstat)
            mkgazetteer::parseSoppressiList(bytes, QStringLiteral("soppressi.csv"));
        else
            mkgazetteer::parseAnprArchive(bytes, QStringLiteral("anpr.csv"));
        QFAIL("accepted");
    } catch (const GeneratorError& error) {
        QCOMPARE(error.line(), line);
        QVERIFY2(error.problem().contains(problem), qPrintable(error.message()));
    }
}

// The one import command brings the former comuni along with the comuni:
// Castegnero and Nanto give way to Castegnero Nanto, whose new number the
// former names must name; a dry run writes neither.
void tst_FormerComuni::importRefreshesTheFormerComuni_data()
{
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("import") << false;
    QTest::newRow("dry run") << true;
}

void tst_FormerComuni::importRefreshesTheFormerComuni()
{
    QFETCH(bool, dryRun);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir gazetteer(dir.path());
    QVERIFY(gazetteertest::writeGazetteer(
        dir.path(), {QStringLiteral("3100,024027,Castegnero,Vicenza,VI,05,36020,36020,0444,050508,0,C056"),
                     QStringLiteral("3101,024071,Nanto,Vicenza,VI,05,36024,36024,0444,050508,0,F838"),
                     QStringLiteral("3133,024128,Sovizzo,Vicenza,VI,05,36050,36050,0444,050508,0,M436")}));
    QVERIFY(gazetteer.mkpath(QStringLiteral("anpr")) && gazetteer.mkpath(QStringLiteral("istat")));
    QVERIFY(gazetteertest::writeBytes(gazetteer.filePath(QStringLiteral("anpr/ANPR_archivio_comuni.csv")), archive()));
    QVERIFY(gazetteertest::writeBytes(gazetteer.filePath(QStringLiteral("istat/Elenco-comuni-soppressi.csv")),
                                      soppressiList()));
    const QString istatFile = dir.filePath(QStringLiteral("Elenco-comuni-italiani.csv"));
    QVERIFY(gazetteertest::writeBytes(
        istatFile, gazetteertest::istatFile({{"024128", "Sovizzo", "Vicenza", "VI", "05", "0", "M436"},
                                             {"024129", "Castegnero Nanto", "Vicenza", "VI", "05", "0", "M439"}})));
    const QString cessati = gazetteer.filePath(QStringLiteral("comuni_cessati.csv"));

    QString report;
    try {
        report = mkgazetteer::runIstatImport(
            {.istatFile = istatFile, .gazetteerDirectory = dir.path(), .dryRun = dryRun, .replacements = {}});
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QVERIFY2(report.contains(QStringLiteral("Former comuni (comuni_cessati.csv): ")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("Castegnero (VI) [ISTAT 024027, cadastral C056] -> 3134 Castegnero Nanto")),
             qPrintable(report));
    if (dryRun) {
        QVERIFY(!QFile::exists(cessati));
        QVERIFY(gazetteertest::readBytes(gazetteer.filePath(QStringLiteral("comuni.csv"))).contains("Nanto,Vicenza"));
        return;
    }
    const QByteArray written = gazetteertest::readBytes(cessati);
    QVERIFY2(written.contains("\nCastegnero,VI,024027,C056,,3134,0\n"), written.constData());
    QVERIFY2(written.contains("\nGambugliano,VI,024044,D902,2024-01-22,3133,0\n"), written.constData());
    // Derived alone, against the comuni just written: the same file.
    try {
        const QString again = mkgazetteer::runFormerComuni(dir.path(), false);
        QVERIFY2(again.contains(QStringLiteral("Nothing to write")), qPrintable(again));
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

// The file the build reads is what the committed sources and comuni give now:
// no one edited it by hand, and no change to the derivation went uncommitted.
void tst_FormerComuni::committedFileIsWhatTheSourcesGive()
{
    try {
        const mkgazetteer::EditableGazetteer gazetteer = mkgazetteer::readEditableGazetteer(kGazetteerSource);
        const mkgazetteer::FormerComuniUpdate update
            = mkgazetteer::planFormerComuni(kGazetteerSource, gazetteer.comuni, gazetteer.soppressi);
        QVERIFY2(!update.changed, "comuni_cessati.csv is stale: run mkgazetteer former-comuni gazetteer");
        QVERIFY(update.derived.rows.size() > 7000);
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

QTEST_APPLESS_MAIN(tst_FormerComuni)
#include "tst_formercomuni.moc"
