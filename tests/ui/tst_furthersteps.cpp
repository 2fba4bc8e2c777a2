// The comune search beyond today's names, typed as a user types: codes held
// today, former codes and former names, listed with a note that the window
// shows and a screen reader hears; the facts of a former comune whose
// successor is unknown; and everything a search finds today, untouched, in
// gazetteers with both optional tables, either one or none.
#include "tests/support/ExpectedWindow.h"
#include "tests/support/WindowFixture.h"

#include "data/Database.h"
#include "lookup/FormerPlaces.h"
#include "state/Module1.h"
#include "ui/CommandButton.h"
#include "ui/accessibility/MessageAnnouncer.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace testsupport;

namespace {

enum class Tables { both, none, codesOnly, formerOnly };

const QString kRomaLine = QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100"
                                         " Prefisso telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> ");
const QString kFranciaLine = QStringLiteral("Stato Francia  < Europa >  (FRA) Z110");
const QString kValdilanaLine = QStringLiteral("Comune di Valdilana, Provincia di Biella (BI)  Regione: Piemonte"
                                              " CAP: 13835 Prefisso telefonico: 015  - Codice ASL: 010212");
const QString kSovizzoLine = QStringLiteral("Comune di Sovizzo, Provincia di Vicenza (VI)  Regione: Veneto CAP: 36050"
                                            " Prefisso telefonico: 0444  - Codice ASL: 050108");
const QString kTriveroNote = QStringLiteral("Trivero (BI) dal 1° gennaio 2019 fa parte di Valdilana");
const QString kSanLorenzoNote = QStringLiteral("San Lorenzo (VI) dal 1° marzo 1928 fa parte di Sovizzo; San Lorenzo"
                                               " (PI) dal 1° gennaio 1929 fa parte di Pomarance");

// A former comune whose successor has a name long enough that the note and
// the detail line do not fit the label together.
const char* const kLongRows
    = "INSERT INTO tab_comuni VALUES (34, 'Borgoratto Alessandrino', 'Alessandria', 'AL', '15013', '0131', '010213',"
      " 0, 1, NULL);"
      "INSERT INTO tab_cessati VALUES ('Castelnuovo Bozzente Inferiore', 'AL', NULL, NULL, '2019-09-24', 34, 0);";
const QString kBorgorattoLine = QStringLiteral("Comune di Borgoratto Alessandrino, Provincia di Alessandria (AL)"
                                               "  Regione: Piemonte CAP: 15013 Prefisso telefonico: 0131"
                                               "  - Codice ASL: 010213");
const QString kBorgorattoNote
    = QStringLiteral("Castelnuovo Bozzente Inferiore (AL) dal 24 settembre 2019 fa parte di Borgoratto Alessandrino");

WindowState notedDetail(const QString& note, const QString& line, const QStringList& entries)
{
    return detailShown(lookup::withNote(note, line), entries);
}

// The same, shown by the text face: the note and the line there, the line
// alone in the hidden label.
WindowState inTextFace(const WindowState& noted)
{
    WindowState s = noted;
    s.text1 = noted.label3;
    s.text1Shown = true;
    s.label3 = noted.label3.section(QLatin1Char('\n'), 1);
    s.label3Shown = false;
    return s;
}

WindowState notedSummary(const QString& note, const QString& countSentence, const QStringList& entries)
{
    WindowState s = summaryShown(countSentence, entries);
    s.text1 = lookup::withNote(note, s.text1);
    return s;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(Tables)

class tst_FurtherSteps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();
    void noteStaysWithItsList();
    void noteAndLongLineGoToTheTextFace();

private:
    void use(Tables tables);
    void searchFor(const QString& input);

    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
    std::map<Tables, QString> m_files;
    QStringList m_heard;
};

void tst_FurtherSteps::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const std::map<Tables, std::pair<bool, bool>> tables{{Tables::both, {true, true}},
                                                         {Tables::none, {false, false}},
                                                         {Tables::codesOnly, {true, false}},
                                                         {Tables::formerOnly, {false, true}}};
    for (const auto& [kind, withTables] : tables) {
        const QString path = m_dir.filePath(QStringLiteral("comuni%1.MDB").arg(int(kind)));
        QString sql = QString::fromUtf8(kFixtureRows) + furtherTablesSql(withTables.first, withTables.second);
        if (kind == Tables::both)
            sql += QString::fromUtf8(kLongRows);
        QString error;
        QVERIFY2(openGazetteer(path, sql, &error), qPrintable(error));
        m_files[kind] = path;
    }
    m_window = showWindow();
    auto* announcer = m_window->findChild<ui::MessageAnnouncer*>();
    QVERIFY(announcer);
    connect(announcer, &ui::MessageAnnouncer::announced, this, [this](const QStringList& lines) {
        if (!lines.isEmpty())
            m_heard = lines;
    });
}

void tst_FurtherSteps::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

void tst_FurtherSteps::use(Tables tables)
{
    Module1::db_comuni = dao::DBEngine().OpenDatabase(m_files.at(tables));
}

// A fresh visit to the comune field, the text typed, Enter.
void tst_FurtherSteps::searchFor(const QString& input)
{
    searchAfresh(*m_window, 1, input);
}

void tst_FurtherSteps::search_data()
{
    QTest::addColumn<Tables>("tables");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<WindowState>("shown");
    // A note and a line that take four lines of the label's three and a
    // fraction: the fonts of the platform decide the face, so either will do.
    QTest::addColumn<bool>("eitherFace");

    const QStringList valdilana{"30   - Valdilana"};
    const QStringList roma{"1    - Roma"};
    const QStringList francia{"9033 - Francia"};
    const auto notFound = [](const QString& input) {
        return notFoundShown(QStringLiteral("Nessun comune trovato con comune = '%1', riprova!").arg(input));
    };

    QTest::newRow("rename") << Tables::both << "acqui" << false
                            << notedDetail("Acqui (AL) dal 24 maggio 1956 si chiama Acqui Terme",
                                           "Comune di Acqui Terme, Provincia di Alessandria (AL)  Regione: Piemonte"
                                           " CAP: 15011 Prefisso telefonico: 0144  - Codice ASL: 010213",
                                           {"31   - Acqui Terme"})
                            << false;
    QTest::newRow("merger") << Tables::both << "trivero" << false
                            << notedDetail(kTriveroNote, kValdilanaLine, valdilana) << false;
    QTest::newRow("merger, in capitals") << Tables::both << "TRIVERO" << false
                                         << notedDetail(kTriveroNote, kValdilanaLine, valdilana) << false;
    QTest::newRow("merger, the other comune")
        << Tables::both << "Mosso" << false
        << notedDetail("Mosso (BI) dal 1° gennaio 2019 fa parte di Valdilana", kValdilanaLine, valdilana) << false;
    QTest::newRow("absorption") << Tables::both << "monteciccardo" << false
                                << notedDetail("Monteciccardo (PU) dal 1° gennaio 2020 fa parte di Pesaro",
                                               "Comune di Pesaro, Provincia di Pesaro e Urbino (PU)  Regione: Marche"
                                               " CAP: 61121 Prefisso telefonico: 0721  - Codice ASL: 110101",
                                               {"33   - Pesaro"})
                                << false;
    QTest::newRow("a name two former comuni shared")
        << Tables::both << "san lorenzo" << false
        << notedSummary(kSanLorenzoNote, "2 COMUNI TROVATI con i parametri inseriti.",
                        {"12   - Pomarance", "32   - Sovizzo"})
        << false;
    QTest::newRow("pattern over former names")
        << Tables::both << "trive*" << false << notedDetail(kTriveroNote, kValdilanaLine, valdilana) << false;
    QTest::newRow("newest merger, its date unknown")
        << Tables::both << "gambugliano" << false
        << notedDetail("Gambugliano (VI) fa parte di Sovizzo", kSovizzoLine, {"32   - Sovizzo"}) << false;
    QTest::newRow("cadastral code of a comune")
        << Tables::both << "h501" << false << notedDetail("H501 è il codice catastale di Roma", kRomaLine, roma)
        << false;
    QTest::newRow("cadastral code of a state")
        << Tables::both << "Z110" << false
        << notedDetail("Z110 è il codice catastale di Francia", kFranciaLine, francia) << false;
    QTest::newRow("ISTAT code of a comune")
        << Tables::both << "058091" << false << notedDetail("058091 è il codice ISTAT di Roma", kRomaLine, roma)
        << false;
    QTest::newRow("ISTAT code of a state")
        << Tables::both << "215" << false << notedDetail("215 è il codice ISTAT di Francia", kFranciaLine, francia)
        << false;
    QTest::newRow("cadastral code of a former comune")
        << Tables::both << "L436" << false
        << notedDetail("L436 era il codice catastale di Trivero (BI), che dal 1° gennaio 2019 fa parte di Valdilana",
                       kValdilanaLine, valdilana)
        << true;
    QTest::newRow("ISTAT code of a former comune")
        << Tables::both << "096072" << false
        << notedDetail("096072 era il codice ISTAT di Trivero (BI), che dal 1° gennaio 2019 fa parte di Valdilana",
                       kValdilanaLine, valdilana)
        << true;
    QTest::newRow("a code that exists nowhere") << Tables::both << "Z999" << true << notFound("Z999") << false;
    QTest::newRow("nothing anywhere") << Tables::both << "zzzz" << true << notFound("zzzz") << false;
    QTest::newRow("a pattern that matches nothing anywhere")
        << Tables::both << "trivx*" << true
        << notFoundShown(QStringLiteral("Nessun comune trovato con comune 'trivx*', riprova!")) << false;
    QTest::newRow("former comune, successor unknown: its facts")
        << Tables::both << "castelvecchio" << true
        << notFoundShown("Castelvecchio (SV), codice ISTAT 009020, codice catastale C276: comune cessato dal 27 giugno"
                         " 1929, e non si sa quale comune di oggi ne abbia preso il posto")
        << false;
    QTest::newRow("today's name wins over a former one")
        << Tables::both << "roma" << false << detailShown(kRomaLine, roma) << false;
    QTest::newRow("today's pattern, as today")
        << Tables::both << "pom*" << false
        << summaryShown("3 COMUNI TROVATI con i parametri inseriti.",
                        {"12   - Pomarance", "13   - Pomaretto", "14   - Pombia"})
        << false;
    QTest::newRow("no optional table: former name")
        << Tables::none << "trivero" << true << notFound("trivero") << false;
    QTest::newRow("no optional table: code") << Tables::none << "H501" << true << notFound("H501") << false;
    QTest::newRow("codes only: code") << Tables::codesOnly << "H501" << false
                                      << notedDetail("H501 è il codice catastale di Roma", kRomaLine, roma) << false;
    QTest::newRow("codes only: former name") << Tables::codesOnly << "trivero" << true << notFound("trivero") << false;
    QTest::newRow("former comuni only: code of today")
        << Tables::formerOnly << "H501" << true << notFound("H501") << false;
    QTest::newRow("former comuni only: former code")
        << Tables::formerOnly << "l436" << false
        << notedDetail("L436 era il codice catastale di Trivero (BI), che dal 1° gennaio 2019 fa parte di Valdilana",
                       kValdilanaLine, valdilana)
        << true;
    QTest::newRow("former comuni only: former name")
        << Tables::formerOnly << "trivero" << false << notedDetail(kTriveroNote, kValdilanaLine, valdilana) << false;
}

void tst_FurtherSteps::search()
{
    QFETCH(Tables, tables);
    QFETCH(QString, input);
    QFETCH(bool, waits);
    QFETCH(WindowState, shown);
    QFETCH(bool, eitherFace);

    use(tables);
    m_heard.clear();
    const Outcome outcome = watch(*m_window, [&] { searchFor(input); });
    settle();

    QVERIFY2(m_window->isVisible(), "an error ended the program");
    if (eitherFace && outcome.shown.text1Shown)
        shown = inTextFace(shown);
    QCOMPARE(outcome.waited, waits);
    QCOMPARE(outcome.shown, shown);
    QCOMPARE(outcome.after, waits ? emptyWindow() : shown);
    if (!waits) {
        // What the message area shows, note and all, is what a screen reader hears.
        QVERIFY(!m_heard.isEmpty());
        QCOMPARE(m_heard.front(), shown.text1Shown ? shown.text1 : shown.label3);
    }
}

void tst_FurtherSteps::noteStaysWithItsList()
{
    use(Tables::both);
    frmCAP_PREF& window = *m_window;
    auto* announcer = window.findChild<ui::MessageAnnouncer*>();
    const auto shown = [announcer] { return announcer->shownMessage(); };
    searchFor(QStringLiteral("san lorenzo"));
    window.Combo1->setCurrentIndex(1);
    QTest::mouseClick(window.Command6, Qt::LeftButton);
    QCOMPARE(shown(), lookup::withNote(kSanLorenzoNote, kSovizzoLine));

    // Ctrl+C in the field takes the detail line, with single blanks as every
    // copy has them, never the note above it.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.txtfields[1], Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), kSovizzoLine.simplified());

    // Help over the list, then DETTAGLI on the other entry: still the same search's note.
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    window.Combo1->setCurrentIndex(0);
    QTest::mouseClick(window.Command6, Qt::LeftButton);
    QVERIFY2(shown().startsWith(kSanLorenzoNote + QLatin1String(".\nComune di Pomarance")), qPrintable(shown()));

    // A number typed into the list's text field names a row the note is not about.
    window.Combo1->setEditText(QStringLiteral("1"));
    QTest::mouseClick(window.Command6, Qt::LeftButton);
    QCOMPARE(shown(), kRomaLine);

    // A clearing drops it: the details of the same entry after Azzera
    // (which disables the button) have their line alone.
    QTest::mouseClick(window.Command7, Qt::LeftButton);
    window.Combo1->setEditText(QStringLiteral("32"));
    window.Command6_Click();
    QCOMPARE(shown(), kSovizzoLine);

    // So does the next search, typed over the last one without a new visit.
    searchFor(QStringLiteral("san lorenzo"));
    window.txtfields[1]->setText(QStringLiteral("Sovizzo"));
    pressEnter(window.txtfields[1]);
    QCOMPARE(shown(), kSovizzoLine);
}

void tst_FurtherSteps::noteAndLongLineGoToTheTextFace()
{
    use(Tables::both);
    frmCAP_PREF& window = *m_window;
    searchFor(QStringLiteral("castelnuovo bozzente inferiore"));

    // The label shows three lines; note and line take five: both go to the
    // text face, which scrolls, and the hidden label keeps the line alone.
    WindowState expected = detailShown(kBorgorattoLine, {"34   - Borgoratto Alessandrino"});
    expected.label3Shown = false;
    expected.text1 = lookup::withNote(kBorgorattoNote, kBorgorattoLine);
    expected.text1Shown = true;
    QCOMPARE(stateOf(window), expected);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.txtfields[1], Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), kBorgorattoLine.simplified());

    // Help in the text face is no detail line: the key copies nothing.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    QTest::keyClick(window.txtfields[1], Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

QTEST_MAIN(tst_FurtherSteps)
#include "tst_furthersteps.moc"
