// Input that would break a query pasted together from text: quotes, SQL
// comment and statement marks, LIKE wildcards, brackets, characters of every
// plane, the longest field; and text no one types on purpose: control
// characters (pasted, since a field takes them no other way), right-to-left
// marks and overrides, a field full of stars. Each must end in a list, a
// summary, a detail line, a refusal or a not-found text that shows the input
// as typed, never an error; and the gazetteer's bytes stay as they were, with
// no journal beside them.
#include "tests/support/ExpectedWindow.h"
#include "tests/support/WindowFixture.h"

#include "state/Module1.h"
#include "tests/support/FileState.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

const QString kRomaLine = QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100"
                                         " Prefisso telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> ");

// Rows of the fixture with a CAP, and with a prefix: what a field of stars finds.
constexpr int kRowsWithCap = 8 + 1 + 301;
constexpr int kRowsWithPrefix = 8 + 1 + 3 + 301;

} // namespace

class tst_HostileInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostileInput_data();
    void hostileInput();
    void wholeCharactersAtTheLimit_data();
    void wholeCharactersAtTheLimit();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_hash;
    QStringList m_files;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_HostileInput::initTestCase()
{
    m_path = m_dir.filePath(QStringLiteral("comuni1.MDB"));
    QString error;
    QVERIFY2(openGazetteer(m_path, QString::fromUtf8(kFixtureRows), &error), qPrintable(error));
    m_hash = testsupport::fileHash(m_path);
    m_files = testsupport::directoryListing(m_dir.path());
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
    QCOMPARE(testsupport::fileHash(m_path), m_hash);
    QCOMPARE(testsupport::directoryListing(m_dir.path()), m_files);
}

void tst_HostileInput::hostileInput_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<WindowState>("shown");

    const QString longest = QString(39, QLatin1Char('a')) + "*" + QString(215, QLatin1Char('b'));
    const QString planes = QStringLiteral("\U0001D53Dorl\u00EC \U0001F600 \u5317\u4EAC \U00020000");

    QTest::newRow("comune: quote, semicolon, comment")
        << 1 << "x'; DROP TABLE tab_comuni; --" << false
        << notFoundShown("Nessun comune trovato con comune 'x'; DROP TABLE tab_comuni; --', riprova!");
    QTest::newRow("comune: double quotes and LIKE wildcards, exact")
        << 1 << "\"Rom_%[\"" << false << notFoundShown("Nessun comune trovato con comune = '\"Rom_%[\"', riprova!");
    QTest::newRow("comune: underscore is no wildcard in a pattern")
        << 1 << "Rom_*" << false << notFoundShown("Nessun comune trovato con comune 'Rom_*', riprova!");
    QTest::newRow("comune: unclosed brackets")
        << 1 << "[[[[*" << false << notFoundShown("Nessun comune trovato con comune '[[[[*', riprova!");
    QTest::newRow("comune: bracketed set in a pattern")
        << 1 << "[r]oma*" << false << detailShown(kRomaLine, {"1    - Roma"});
    QTest::newRow("comune: characters of every plane")
        << 1 << planes << false << notFoundShown("Nessun comune trovato con comune = '" + planes + "', riprova!");
    QTest::newRow("comune: 255 characters, star past the scan")
        << 1 << longest << false << notFoundShown("Nessun comune trovato con comune = '" + longest + "', riprova!");
    QTest::newRow("comune: lone star") << 1 << "*" << false << refusalShown(kNamedRows);
    QTest::newRow("comune: lone apostrophe") << 1 << "'" << false << refusalShown(kNamedRows);
    QTest::newRow("CAP: lone apostrophe is itself")
        << 2 << "'" << false << notFoundShown("Nessun comune trovato con C.A.P. = ''', riprova!");
    QTest::newRow("CAP: LIKE wildcards, quote and comment")
        << 2 << "0010%_'; --" << false << notFoundShown("Nessun comune trovato con C.A.P. = '0010%_'; --', riprova!");
    QTest::newRow("CAP: bracketed set in a pattern")
        << 2 << "[0]0100*" << false << detailShown(kRomaLine, {"1    - Roma"});
    QTest::newRow("prefix: always-true condition")
        << 3 << "0033' OR '1'='1" << false
        << notFoundShown("Nessun comune trovato con prefisso = '0033' OR '1'='1', riprova!");
    QTest::newRow("prefix: digit wildcard in a pattern")
        << 3 << "#033*" << false << detailShown("Stato Francia  < Europa >  (FRA) Z110", {"9033 - Francia"});

    const QString controls = QStringLiteral("Ro\tma\x01\x02\x07\x08\x1b\x1f\x7f\u0080\u009f");
    QTest::newRow("comune: control characters, pasted")
        << 1 << controls << true << notFoundShown("Nessun comune trovato con comune = '" + controls + "', riprova!");
    QTest::newRow("comune: control characters around a pattern, pasted")
        << 1 << "\x1bRo*\x7f" << true << notFoundShown("Nessun comune trovato con comune '\x1bRo*\x7f', riprova!");
    QTest::newRow("CAP: control characters, pasted")
        << 2 << "00\t100\x1b" << true << notFoundShown("Nessun comune trovato con C.A.P. = '00\t100\x1b', riprova!");
    QTest::newRow("prefix: control characters in a pattern, pasted")
        << 3
        << "0\x01"
           "6*"
        << true
        << notFoundShown("Nessun comune trovato con prefisso '0\x01"
                         "6*', riprova!");

    const QString marked = QStringLiteral("\u200FRoma\u200E");
    const QString overridden = QStringLiteral("\u202Eam*\u202C");
    const QString capMarked = QStringLiteral("\u200F00100");
    const QString arabic = QStringLiteral("\u061C\u0660\u0666\u200F");
    QTest::newRow("comune: right-to-left and left-to-right marks")
        << 1 << marked << false << notFoundShown("Nessun comune trovato con comune = '" + marked + "', riprova!");
    QTest::newRow("comune: right-to-left override in a pattern")
        << 1 << overridden << false << notFoundShown("Nessun comune trovato con comune '" + overridden + "', riprova!");
    QTest::newRow("CAP: right-to-left mark before the digits")
        << 2 << capMarked << false << notFoundShown("Nessun comune trovato con C.A.P. = '" + capMarked + "', riprova!");
    QTest::newRow("prefix: Arabic letter mark and Arabic digits")
        << 3 << arabic << false << notFoundShown("Nessun comune trovato con prefisso = '" + arabic + "', riprova!");

    const QString stars(255, QLatin1Char('*'));
    QTest::newRow("comune: 255 stars") << 1 << stars << false << refusalShown(kNamedRows);
    QTest::newRow("CAP: 255 stars") << 2 << stars << false << refusalShown(kRowsWithCap);
    QTest::newRow("prefix: 255 stars") << 3 << stars << false << refusalShown(kRowsWithPrefix);
}

void tst_HostileInput::hostileInput()
{
    QFETCH(int, field);
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(WindowState, shown);

    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[static_cast<std::size_t>(field)];
    window.Combo1->setFocus(Qt::OtherFocusReason);
    clickInto(edit);
    if (pasted) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(edit, input);
    }
    QCOMPARE(edit->text(), input);

    const Outcome outcome = watch(window, [&] { pressEnter(edit); });

    QVERIFY2(window.isVisible(), "an error ended the program");
    QCOMPARE(outcome.shown, shown);
    QCOMPARE(outcome.waited, shown.red && shown.entries.isEmpty() && !shown.text1.startsWith("Non è"));
    QCOMPARE(testsupport::fileHash(m_path), m_hash);
}

// A field holds 255 UTF-16 units. Text cut there loses a character written
// as two units whole, never half of it: the field, the search and the
// message hold only whole characters.
void tst_HostileInput::wholeCharactersAtTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");

    const QString emoji = QStringLiteral("\U0001F600");
    const QString a254(254, QLatin1Char('a'));
    QTest::newRow("pasted across the limit") << QString() << a254 + emoji + "b" << true << a254;
    QTest::newRow("typed at the limit") << a254 << emoji << false << a254;
    QTest::newRow("ending at the limit") << QString() << a254.left(253) + emoji + "b" << true << a254.left(253) + emoji;
    QTest::newRow("pasted before text") << QString(250, QLatin1Char('a')) << "bbbb" + emoji << true
                                        << "bbbb" + QString(250, QLatin1Char('a'));
}

void tst_HostileInput::wholeCharactersAtTheLimit()
{
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);

    frmCAP_PREF& window = *m_window;
    QLineEdit* edit = window.txtfields[1];
    clickInto(edit);
    edit->setText(before);
    if (pasted) {
        edit->home(false);
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(edit, input);
    }
    QCOMPARE(edit->text(), kept);
    QVERIFY(QStringView(edit->text()).isValidUtf16());

    const Outcome outcome = watch(window, [&] { pressEnter(edit); });
    QCOMPARE(outcome.shown, notFoundShown("Nessun comune trovato con comune = '" + kept + "', riprova!"));
}

QTEST_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
