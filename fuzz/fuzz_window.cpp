// Whole searches through the real window, its event handlers and its
// gazetteer, with any text in any field and in the result list's text field.
// No input may crash the program or end it with an error; the not-found text
// must show the field exactly as typed; rows found must show as the details
// of the one entry listed, or as a summary whose counts add up to the entries,
// or as the refusal of more than 300; and the gazetteer's file must stay as it
// was, with no journal beside it.
//
// The two-second wait. The prompt and the not-found paths end in `tempo`,
// which waits two seconds while it handles events, and ends at once when the
// window is hidden. Before each command a zero-delay timer is started: it can
// only fire inside that wait, since nothing else yields to the event loop.
// When it fires it records what the window shows and hides the window, which
// ends the wait without the clearing; the window is shown again before the next
// command. When the command returns without having waited, the timer is
// stopped and the window is read as the command left it.
//
// A fatal error also hides the window (and prints "tarvosil2: Errore" on
// standard error); a window found hidden that the timer did not hide is
// therefore an error report, and stops the run.
//
// Input: up to four commands, each a selector (comune, CAP, prefix search, or
// DETTAGLI with a text in the result list) and a text, read as UTF-8 or as
// UTF-16 units.
#include "data/SqlFunctions.h"
#include "fuzz/OffscreenQt.h"
#include "lookup/Summary.h"
#include "state/Module1.h"
#include "tests/support/FileState.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/WindowState.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A few rows of every kind, texts that look like patterns, Null fields, a
// comune whose region is missing, CAPs of the CAP table, and enough rows for
// the refusal of more than 300. Indexed like the shipped gazetteer.
constexpr const char* kGazetteer
    = "CREATE TABLE tab_comuni (idComuni INTEGER, ComuneoStato TEXT, provinciaostato TEXT, taragoiso2 TEXT,"
      " codicecap TEXT, prefisso TEXT, codiceASL TEXT, capoluogo INTEGER, codiceregione INTEGER, iso3 TEXT);"
      "CREATE TABLE tab_regioni (CodiceRegione INTEGER, nomeregione TEXT);"
      "CREATE TABLE tab_cap (idComuni INTEGER, codicecap TEXT);"
      "INSERT INTO tab_regioni VALUES (12, 'Lazio'), (8, 'Emilia-Romagna'), (3, 'Lombardia'), (16, 'Puglia'),"
      " (4, NULL);"
      "INSERT INTO tab_comuni VALUES (1, 'Roma', 'Roma', 'RM', '00100', '06', '120201', 1, 12, NULL),"
      " (7, 'Forlì', 'Forlì-Cesena', 'FC', '47121', '0543', '080102', 1, 8, NULL),"
      " (13, 'Pomaretto', 'Torino', 'TO', '10063', '0121', '010301', NULL, NULL, NULL),"
      " (15, 'Sant''Angelo Lodigiano', 'Lodi', 'LO', '26866', '0371', '030321', 0, 3, NULL),"
      " (16, 'Campione d''Italia', 'Como', 'CO', '22061', '004191', '030318', 0, 3, NULL),"
      " (20, 'Milano', 'Milano', 'MI', '20100', '02', '030201', 1, 3, NULL),"
      " (21, 'Città di Castello', 'Perugia', 'PG', '06012', '075', '100201', 0, 99, NULL),"
      " (22, 'Stella*Ricerca?', '#', '[a', '[0-9]', '*', '''', 0, 4, NULL),"
      " (23, 'ΣΊΣΥΦΟΣ', 'Ελλάδα', 'GR', 100, 30, NULL, 0, 3.5, NULL),"
      " (24, '\U0001D53Dorlì ☺ \U00020000', 'Piano', 'P1', '99999', '0999', 'x', 0, 8, NULL),"
      " (25, '', '', '', '', '', '', 0, 12, NULL),"
      " (99, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
      " (9033, 'Francia', 'Europa', 'FR', NULL, '0033', 'Z110', 2, NULL, 'FRA'),"
      " (9034, 'Svizzera', 'Europa', 'CH', NULL, '0041', 'Z133', 2, 3, 'CHE'),"
      " (9999, 'Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz', 'Lunga', 'LL', '1', '2', '3', 2, NULL, NULL);"
      "INSERT INTO tab_cap VALUES (20, '20121'), (20, '20123'), (1, '00118'), (77, '00118');"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 305)"
      " INSERT INTO tab_comuni SELECT 999 + i, printf('Borgo %03d', i), 'Bari', 'BA',"
      " CASE WHEN i <= 300 THEN '70000' ELSE '70001' END, '080', '160101', i % 3, 16, NULL FROM n;"
      "CREATE INDEX tab_comuni_ComuneoStato ON tab_comuni (fold_case(ComuneoStato));"
      "CREATE INDEX tab_comuni_codicecap ON tab_comuni (fold_case(codicecap));"
      "CREATE INDEX tab_comuni_prefisso ON tab_comuni (fold_case(prefisso));"
      "CREATE INDEX tab_cap_codicecap ON tab_cap (fold_case(codicecap));";

std::set<std::int64_t> identifiersInGazetteer()
{
    std::set<std::int64_t> identifiers{1, 7, 13, 15, 16, 20, 21, 22, 23, 24, 25, 99, 9033, 9034, 9999};
    for (std::int64_t i = 1; i <= 305; ++i)
        identifiers.insert(999 + i);
    return identifiers;
}

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz_window: %s %s\n", what, qPrintable(detail));
    std::abort();
}

using Shown = testsupport::WindowState;
using testsupport::fileHash;

class Harness {
public:
    Harness()
    {
        if (!m_dir.isValid())
            fail("no temporary directory");
        m_path = m_dir.filePath(QStringLiteral("comuni1.MDB"));
        createGazetteer();
        m_hash = fileHash(m_path);
        m_info = QFileInfo(m_path);
        testsupport::openExistingGazetteer(m_path);
        m_window = testsupport::showWindow();
    }

    // One command; `selector` 0 to 2 is the search of field 1 to 3, 3 is DETTAGLI.
    void run(int selector, const QString& text)
    {
        frmCAP_PREF& window = *m_window;
        const Shown before = testsupport::stateOf(window);
        std::optional<Shown> duringWait;
        QTimer probe;
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, &window, [&] {
            duringWait = testsupport::stateOf(window);
            window.hide();
        });

        QString typed;
        if (selector < 3) {
            QLineEdit* field = window.txtfields[static_cast<std::size_t>(selector + 1)];
            field->setText(text);
            typed = field->text();
            probe.start(0);
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            window.Combo1->setEditText(text);
            typed = window.Combo1->currentText();
            // DETTAGLI as it stands after a summary.
            window.Command6->setEnabled(true);
            probe.start(0);
            window.Command6->click();
        }
        probe.stop();

        if (!duringWait && !window.isVisible())
            fail("an error report ended the program; input:", typed);
        const Shown shown = duringWait.value_or(testsupport::stateOf(window));
        if (duringWait)
            showAgain();

        if (selector < 3)
            checkSearch(selector + 1, typed, shown, duringWait.has_value());
        else
            checkDettagli(typed, before, shown, duringWait.has_value());
        checkGazetteerUntouched();
    }

private:
    void createGazetteer()
    {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open(m_path.toUtf8().constData(), &db);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
        char* message = nullptr;
        if (rc != SQLITE_OK || dao::registerComparisonFunctions(db) != SQLITE_OK
            || sqlite3_exec(db, kGazetteer, nullptr, nullptr, &message) != SQLITE_OK)
            fail("cannot create the gazetteer:", QString::fromUtf8(message ? message : sqlite3_errmsg(db)));
    }

    void showAgain()
    {
        m_window->show();
        // Activation and the focus entering the first field, which clears the
        // window, happen here and not in the middle of the next command.
        QCoreApplication::processEvents();
        if (!m_window->isVisible())
            fail("the window did not come back");
    }

    static bool isDetailLine(const QString& text)
    {
        return text.startsWith(QStringLiteral("Comune di ")) || text.startsWith(QStringLiteral("Stato "));
    }

    // The message box shows line breaks of every kind as one, and a no-break
    // space as a blank; the text is compared as it reads it back.
    static QString asShownByText1(const QString& text)
    {
        QTextDocument document;
        document.setPlainText(text);
        return document.toPlainText();
    }

    static bool metaFor(int field, const QString& typed)
    {
        // The first 33 characters, a pair of surrogates being one.
        int characters = 0;
        for (qsizetype i = 0; i < typed.size() && characters < 33; ++i, ++characters) {
            if (typed[i] == u'*' || (field == 1 && typed[i] == u'\''))
                return true;
            if (typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate())
                ++i;
        }
        return false;
    }

    static void checkSearch(int field, const QString& typed, const Shown& shown, bool waited)
    {
        static const std::array<const char*, 4> prompts{"", "Inserisci il comune!", "Inserisci il CAP!",
                                                        "Inserisci il prefisso!"};
        static const std::array<const char*, 4> subjects{"", "comune", "C.A.P.", "prefisso"};
        if (typed.isEmpty()) {
            if (!waited || shown.text1 != QString::fromUtf8(prompts[static_cast<std::size_t>(field)]))
                fail("no prompt for an empty field:", shown.text1);
            return;
        }
        if (waited) {
            const QString expected
                = asShownByText1(QStringLiteral("Nessun comune trovato con %1%2 '")
                                     .arg(QString::fromUtf8(subjects[static_cast<std::size_t>(field)]),
                                          metaFor(field, typed) ? QString() : QStringLiteral(" ="))
                                 + typed + QStringLiteral("', riprova!"));
            if (shown.text1 != expected || !shown.text1Shown || shown.label3Shown || !shown.red || shown.green)
                fail("not-found text is not the input as typed:",
                     shown.text1 + QStringLiteral(" | ") + typed
                         + QStringLiteral(" | Text1 %1 Label3 %2 red %3 green %4")
                               .arg(shown.text1Shown)
                               .arg(shown.label3Shown)
                               .arg(shown.red)
                               .arg(shown.green));
            return;
        }
        static const QRegularExpression refusal(
            QStringLiteral("^Non è permesso avere più di 300 risultati, la tua ricerca ne ha trovati (\\d+), "));
        if (const QRegularExpressionMatch m = refusal.match(shown.text1); shown.text1Shown && m.hasMatch()) {
            if (m.captured(1).toInt() <= 300 || !shown.red || shown.green)
                fail("refusal of 300 rows or fewer, or without the red lamp:", shown.text1);
            return;
        }
        if (shown.entries.size() < 1 || shown.entries.size() > 300 || !shown.green || shown.red)
            fail("a search found rows but the list is not filled:", shown.comboText);
        if (shown.entries.size() == 1) {
            // The details of the one entry listed, under its own name.
            const QString name = shown.comboText.mid(7);
            const bool detail
                = shown.label3Shown && !shown.text1Shown
                  && (shown.label3.startsWith(QStringLiteral("Comune di ") + name + QStringLiteral(", Provincia di "))
                      || shown.label3.startsWith(QStringLiteral("Stato ") + name + QStringLiteral("  < ")));
            if (!detail)
                fail("one row found but not its detail line:", shown.comboText + QStringLiteral(" | ") + shown.label3);
            return;
        }
        // The counts of the summary add up to the entries listed.
        static const QRegularExpression counts(
            QStringLiteral("^(\\d+) (?:COMUNI TROVATI|COMUN[EI] e (\\d+) STAT[OI] trovati|STATI trovati) "));
        const QRegularExpressionMatch m = counts.match(shown.text1);
        const int total = m.captured(1).toInt() + m.captured(2).toInt();
        if (!shown.text1Shown || shown.label3Shown || !shown.dettagliEnabled || !m.hasMatch()
            || total != shown.entries.size() || !shown.text1.endsWith(lookup::kSelectionSentence))
            fail("rows found but no summary that counts them:", shown.text1);
    }

    void checkDettagli(const QString& typed, const Shown& before, const Shown& shown, bool waited) const
    {
        if (typed.isEmpty()) {
            if (!waited || shown.text1 != QStringLiteral("Inserisci il comune!"))
                fail("DETTAGLI on an empty list text does not ask for a comune");
            return;
        }
        if (waited)
            fail("DETTAGLI waited with text in the list:", typed);
        // The first four characters, blanks around them dropped, as digits.
        const QString first = [&] {
            QString four;
            int characters = 0;
            for (qsizetype i = 0; i < typed.size() && characters < 4; ++i, ++characters) {
                four += typed[i];
                if (typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate())
                    four += typed[++i];
            }
            while (four.startsWith(u' '))
                four.remove(0, 1);
            while (four.endsWith(u' '))
                four.chop(1);
            return four;
        }();
        bool digits = !first.isEmpty();
        for (const QChar c : first)
            digits = digits && c >= u'0' && c <= u'9';
        const bool known = digits && m_identifiers.count(first.toLongLong()) == 1;
        if (known) {
            if (!shown.label3Shown || shown.text1Shown || !isDetailLine(shown.label3))
                fail("DETTAGLI of a listed identifier shows no detail line:", typed);
        } else {
            Shown unchanged = before;
            unchanged.comboText = shown.comboText;
            unchanged.dettagliEnabled = shown.dettagliEnabled;
            if (shown != unchanged)
                fail("DETTAGLI without a known identifier changed the window:", typed);
        }
    }

    void checkGazetteerUntouched()
    {
        QFileInfo now(m_path);
        if (now.size() != m_info.size() || now.lastModified() != m_info.lastModified())
            fail("the gazetteer was written to");
        if (++m_commands % 256 == 0) {
            if (fileHash(m_path) != m_hash)
                fail("the gazetteer's bytes changed");
            if (const QString journal = testsupport::journalBeside(m_path); !journal.isEmpty())
                fail("a journal appeared beside the gazetteer:", journal);
        }
    }

    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_hash;
    QFileInfo m_info;
    std::unique_ptr<frmCAP_PREF> m_window;
    std::set<std::int64_t> m_identifiers = identifiersInGazetteer();
    std::uint64_t m_commands = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzcheck::harness<Harness>("fuzz_window");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    for (int command = 0; command < 4 && input.remaining_bytes() > 0; ++command) {
        const int selector = input.ConsumeIntegralInRange<int>(0, 3);
        const bool utf16 = input.ConsumeBool();
        const std::string bytes = input.ConsumeRandomLengthString(600);
        const QString text
            = utf16 ? QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2))
                    : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        fuzzcheck::harness<Harness>().run(selector, text);
    }
    return 0;
}
