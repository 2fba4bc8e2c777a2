// Input that would break a query pasted together from text: quotes, SQL
// comment and statement marks, LIKE wildcards, brackets, characters of every
// plane, the longest field. Each must end in a list, a summary, a detail line,
// a refusal or a not-found text that shows the input as typed, never an error.
#include "tests/lookup/ExpectedWindow.h"
#include "tests/lookup/WindowFixture.h"

#include "app/Module1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace lookuptest;

namespace {

const QString kRomaLine = QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100"
                                         " Prefisso telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> ");

} // namespace

class tst_HostileInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostileInput_data();
    void hostileInput();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_HostileInput::initTestCase()
{
    QString error;
    QVERIFY2(openGazetteer(m_dir.filePath(QStringLiteral("g.db")), QString::fromUtf8(kFixtureRows), &error),
             qPrintable(error));
    m_window = showWindow();
}

void tst_HostileInput::cleanupTestCase()
{
    // The gazetteer still answers as before.
    m_window->txtfields[1]->setText(QStringLiteral("roma"));
    m_window->ceRca1();
    QCOMPARE(m_window->Combo1->currentText(), QStringLiteral("1    - Roma"));
    m_window.reset();
    resetShared();
}

void tst_HostileInput::hostileInput_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<WindowState>("shown");

    const QString longest = QString(39, QLatin1Char('a')) + "*" + QString(215, QLatin1Char('b'));
    const QString planes = QStringLiteral("\U0001D53Dorl\u00EC \U0001F600 \u5317\u4EAC \U00020000");

    QTest::newRow("comune: quote, semicolon, comment")
        << 1 << "x'; DROP TABLE tab_comuni; --"
        << notFoundShown("Nessun comune trovato con comune 'x'; DROP TABLE tab_comuni; --', riprova!");
    QTest::newRow("comune: double quotes and LIKE wildcards, exact")
        << 1 << "\"Rom_%[\"" << notFoundShown("Nessun comune trovato con comune = '\"Rom_%[\"', riprova!");
    QTest::newRow("comune: underscore is no wildcard in a pattern")
        << 1 << "Rom_*" << notFoundShown("Nessun comune trovato con comune 'Rom_*', riprova!");
    QTest::newRow("comune: unclosed brackets")
        << 1 << "[[[[*" << notFoundShown("Nessun comune trovato con comune '[[[[*', riprova!");
    QTest::newRow("comune: bracketed set in a pattern")
        << 1 << "[r]oma*" << detailShown(kRomaLine, {"1    - Roma"});
    QTest::newRow("comune: characters of every plane")
        << 1 << planes << notFoundShown("Nessun comune trovato con comune = '" + planes + "', riprova!");
    QTest::newRow("comune: 255 characters, star past the scan")
        << 1 << longest << notFoundShown("Nessun comune trovato con comune = '" + longest + "', riprova!");
    QTest::newRow("comune: lone star") << 1 << "*" << refusalShown(kNamedRows);
    QTest::newRow("comune: lone apostrophe") << 1 << "'" << refusalShown(kNamedRows);
    QTest::newRow("CAP: lone apostrophe is itself")
        << 2 << "'" << notFoundShown("Nessun comune trovato con C.A.P. = ''', riprova!");
    QTest::newRow("CAP: LIKE wildcards, quote and comment")
        << 2 << "0010%_'; --" << notFoundShown("Nessun comune trovato con C.A.P. = '0010%_'; --', riprova!");
    QTest::newRow("CAP: bracketed set in a pattern")
        << 2 << "[0]0100*" << detailShown(kRomaLine, {"1    - Roma"});
    QTest::newRow("prefix: always-true condition")
        << 3 << "0033' OR '1'='1" << notFoundShown("Nessun comune trovato con prefisso = '0033' OR '1'='1', riprova!");
    QTest::newRow("prefix: digit wildcard in a pattern")
        << 3 << "#033*" << detailShown("Stato Francia  < Europa >  (FRA) Z110", {"9033 - Francia"});
}

void tst_HostileInput::hostileInput()
{
    QFETCH(int, field);
    QFETCH(QString, input);
    QFETCH(WindowState, shown);

    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[static_cast<std::size_t>(field)];
    window.Combo1->setFocus(Qt::OtherFocusReason);
    clickInto(edit);
    typeText(edit, input);
    QCOMPARE(edit->text(), input);

    const Outcome outcome = watch(window, [&] { pressEnter(edit); });

    QVERIFY2(window.isVisible(), "an error ended the program");
    QCOMPARE(outcome.shown, shown);
    QCOMPARE(outcome.waited, shown.red && shown.entries.isEmpty() && !shown.text1.startsWith("Non è"));
}

QTEST_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
