// What a screen reader is told of the window's messages: the notification
// shown with each one and the lines inside it, which Orca speaks, puts on the
// braille display and keeps in its history; the way to the list when found
// entries wait there; the About text without its decoration; the short
// notices when the program itself clears away what the user typed or heard;
// and each announcement once on the channels that speak it elsewhere
// (UI Automation on Windows).
#include "tests/support/WindowFixture.h"

#include "ui/CommandButton.h"
#include "ui/FixedTexts.h"
#include "ui/accessibility/MessageAnnouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Each time the notification is shown, the lines it shows then; an empty
// entry each time it is hidden.
QList<QStringList> g_notifications;
// Each time the notification is shown or hidden, what its static text says then.
QStringList g_notificationTexts;

// The report follows the change once the event loop has turned.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

const QString kSummary = QStringLiteral("3 COMUNI TROVATI con i parametri inseriti.  ...Seleziona qui sopra quello che "
                                        "vuoi visualizzare e premi il pulsante 'DETTAGLI'. ");
const QString kRoma = QStringLiteral("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100 Prefisso "
                                     "telefonico: 06  - Codice ASL: 120201 <CAPOLUOGO> ");
const QString kPomarance = QStringLiteral("Comune di Pomarance, Provincia di Pisa (PI)  Regione: Toscana CAP: 56045 "
                                          "Prefisso telefonico: 0588  - Codice ASL: 090501");
const QString kFrancia = QStringLiteral("Stato Francia  < Europa >  (FRA) Z110");
const QString kNotFound = QStringLiteral("Nessun comune trovato con comune = 'zzzz', riprova!");

// Records what it is told to announce, as UI Automation would be.
class RecordingChannel final : public ui::AnnouncementChannel {
public:
    explicit RecordingChannel(QList<QStringList>* heard)
        : m_heard(heard)
    {
    }
    void announce(const QStringList& lines) override { m_heard->append(lines); }

private:
    QList<QStringList>* m_heard;
};

} // namespace

class AnnouncementsTest final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void messages_data();
    void messages();
    void notices_data();
    void notices();
    void routeOncePerSearch_data();
    void routeOncePerSearch();
    void eachMessageAnnouncedOnce_data();
    void eachMessageAnnouncedOnce();
    void aboutIsSpokenWithoutDecoration();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
    QList<QStringList> m_channelHeard;
    QAccessibleInterface* notification() const;
    // The steps a row names, as the user takes them, apart by ";".
    void run(const QString& steps);
};

void AnnouncementsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QString error;
    m_window = testsupport::showWindowOnFixture(*m_dir, &error);
    QVERIFY2(m_window, qPrintable(error));
    auto* announcer = m_window->findChild<ui::MessageAnnouncer*>();
    QVERIFY(announcer);
    connect(announcer, &ui::MessageAnnouncer::announced, m_window.get(), [this](const QStringList& lines) {
        g_notifications.append(lines);
        g_notificationTexts.append(notification()->child(0)->text(QAccessible::Name));
    });
    announcer->addChannel(std::make_unique<RecordingChannel>(&m_channelHeard));
    settle();
    g_notifications.clear();
    g_notificationTexts.clear();
    m_channelHeard.clear();
}

void AnnouncementsTest::cleanup()
{
    m_window.reset();
    testsupport::resetShared();
    m_dir.reset();
}

QAccessibleInterface* AnnouncementsTest::notification() const
{
    auto* shown = m_window->findChild<ui::MessageNotification*>();
    return shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
}

void AnnouncementsTest::run(const QString& steps)
{
    for (const QString& step : steps.split(QLatin1Char(';'))) {
        const QString argument = step.section(QLatin1Char(' '), 1);
        if (step.startsWith(QLatin1String("search "))) {
            testsupport::clickInto(m_window->txtfields[1]);
            testsupport::typeText(m_window->txtfields[1], argument == QLatin1String("-") ? QString() : argument);
            testsupport::pressEnter(m_window->txtfields[1]);
        } else if (step == QLatin1String("Enter")) {
            testsupport::pressEnter(m_window->txtfields[1]);
        } else if (step.startsWith(QLatin1String("type "))) {
            testsupport::typeText(m_window->txtfields[1], argument);
        } else if (step.startsWith(QLatin1String("later type "))) {
            // Half a second on, inside the timed wait that the next step starts.
            QTimer::singleShot(500, m_window.get(), [this, argument] {
                testsupport::typeText(m_window->txtfields[1], argument.section(QLatin1Char(' '), 1));
            });
        } else if (step == QLatin1String("Tab") || step == QLatin1String("Shift+Tab")) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key_Tab, step == QLatin1String("Tab") ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (step == QLatin1String("visit CAP")) {
            testsupport::clickInto(m_window->txtfields[2]);
        } else if (step == QLatin1String("About")) {
            QTest::mouseClick(m_window->Command1, Qt::LeftButton);
        } else if (step == QLatin1String("Aiuto")) {
            QTest::mouseClick(m_window->Command2, Qt::LeftButton);
        } else if (step == QLatin1String("DETTAGLI")) {
            QTest::mouseClick(m_window->Command6, Qt::LeftButton);
        } else if (step == QLatin1String("Azzera")) {
            QTest::mouseClick(m_window->Command7, Qt::LeftButton);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        settle();
    }
}

void AnnouncementsTest::messages_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("lines");
    // What the notification's one static text says, which Orca speaks and brailles.
    QTest::addColumn<QString>("text");

    const QString route = QString::fromUtf8(ui::kResultListRoute);
    const QString listRoute = QString::fromUtf8(ui::kResultListOnlyRoute);
    QTest::newRow("a summary, and the way to the list")
        << "search pom*" << QStringList{kSummary, route} << kSummary.trimmed() + u' ' + route;
    // The single entry waits in the list too; DETTAGLI stays disabled. The
    // blank that ends a capoluogo's line is not doubled.
    QTest::newRow("a capoluogo's detail line, and the way to its list entry")
        << "search roma" << QStringList{kRoma, listRoute} << kRoma.trimmed() + u' ' + listRoute;
    // Its line ends in a digit: one blank keeps the way to the list apart.
    QTest::newRow("a comune's detail line, and the way to its list entry")
        << "search pomarance" << QStringList{kPomarance, listRoute}
        << QStringLiteral("Comune di Pomarance, Provincia di Pisa (PI)  Regione: Toscana CAP: 56045 Prefisso "
                          "telefonico: 0588  - Codice ASL: 090501 Freccia giù nel campo di ricerca apre l'elenco "
                          "Risultati.");
    QTest::newRow("a state's detail line, and the way to its list entry")
        << "search francia" << QStringList{kFrancia, listRoute}
        << QStringLiteral("Stato Francia  < Europa >  (FRA) Z110 Freccia giù nel campo di ricerca apre l'elenco "
                          "Risultati.");
    QTest::newRow("a not-found message") << "search zzzz" << QStringList{kNotFound} << kNotFound;
    QTest::newRow("the About text, as speech says it")
        << "About" << QStringList{ui::aboutSpokenText()} << ui::aboutSpokenText();
}

void AnnouncementsTest::messages()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);

    run(steps);
    QVERIFY(!g_notifications.isEmpty());
    // The first showing; a not-found message is cleared again later.
    QCOMPARE(g_notifications.front(), lines);

    // One static text; the notification has no name of its own, which Orca
    // would take for a line and leave the line out of braille.
    QAccessibleInterface* shown = notification();
    QCOMPARE(shown->role(), QAccessible::Notification);
    QCOMPARE(shown->text(QAccessible::Name), QString());
    QCOMPARE(shown->childCount(), 1);
    QAccessibleInterface* line = shown->child(0);
    QCOMPARE(line->role(), QAccessible::StaticText);
    QCOMPARE(line->parent()->object(), shown->object());
    QCOMPARE(shown->indexOfChild(line), 0);
    QCOMPARE(g_notificationTexts.front(), text);
}

void AnnouncementsTest::notices_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("clearing");
    QTest::addColumn<QList<QStringList>>("heard"); // from the clearing on

    const QStringList window{QString::fromUtf8(ui::kWindowClearedNotice)};
    const QStringList field{QString::fromUtf8(ui::kFieldClearedNotice)};
    QTest::newRow("the timed reset of a not-found message")
        << QString() << "search zzzz" << QList<QStringList>{{kNotFound}, window};
    QTest::newRow("the timed reset of a prompt")
        << QString() << "search -" << QList<QStringList>{{QStringLiteral("Inserisci il comune!")}, window};
    QTest::newRow("the timed reset of letters typed meanwhile")
        << QString() << "later type abc;search zzzz" << QList<QStringList>{{kNotFound}, window};
    QTest::newRow("a field's first visit after a summary") << "search pom*"
                                                           << "visit CAP" << QList<QStringList>{window};
    QTest::newRow("Shift+Tab back to the comune field after a detail line")
        << "search roma;Tab"
        << "Shift+Tab" << QList<QStringList>{window};
    QTest::newRow("Shift+Tab back to the comune field after typing alone") << "type abc;Tab"
                                                                           << "Shift+Tab" << QList<QStringList>{field};
    QTest::newRow("a field's first visit after typing alone") << "type abc"
                                                              << "visit CAP" << QList<QStringList>{field};
    QTest::newRow("a field's first visit with nothing to clear") << QString() << "visit CAP" << QList<QStringList>{};
    // A clearing with nothing to clear says nothing; the notice before it goes, unheard.
    QTest::newRow("a visit with nothing to clear after a notice")
        << "type abc;visit CAP"
        << "search -;visit CAP" << QList<QStringList>{{QStringLiteral("Inserisci il comune!")}, window, QStringList()};
    // The focus stays on the button, and nothing else says what it did.
    QTest::newRow("Azzera after a summary") << "search pom*"
                                            << "Azzera" << QList<QStringList>{window};
    QTest::newRow("Azzera with nothing to clear") << QString() << "Azzera" << QList<QStringList>{window};
}

void AnnouncementsTest::notices()
{
    QFETCH(QString, setup);
    QFETCH(QString, clearing);
    QFETCH(QList<QStringList>, heard);

    if (!setup.isEmpty())
        run(setup);
    g_notifications.clear();
    m_channelHeard.clear();
    run(clearing);
    QCOMPARE(g_notifications, heard);
    // Each notice reaches the channels once too.
    heard.removeAll(QStringList());
    QCOMPARE(m_channelHeard, heard);
}

void AnnouncementsTest::routeOncePerSearch_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("lines"); // of the step's announcement

    const QString listRoute = QString::fromUtf8(ui::kResultListOnlyRoute);
    // The first entry of pom* in the fixture.
    QTest::newRow("DETTAGLI after a summary: the details alone") << "search pom*"
                                                                 << "DETTAGLI" << QStringList{kPomarance};
    QTest::newRow("DETTAGLI again") << "search pom*;DETTAGLI"
                                    << "DETTAGLI" << QStringList{kPomarance};
    QTest::newRow("a search again: the way again") << "search roma"
                                                   << "Enter" << QStringList{kRoma, listRoute};
    QTest::newRow("a search after DETTAGLI") << "search pom*;DETTAGLI"
                                             << "search francia" << QStringList{kFrancia, listRoute};
}

// The way to the list is said with the outcome of the search that filled it,
// and not again for what is later shown of the same entries.
void AnnouncementsTest::routeOncePerSearch()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(QStringList, lines);

    run(before);
    g_notifications.clear();
    m_channelHeard.clear();
    run(step);
    QCOMPARE(g_notifications, QList<QStringList>{lines});
    QCOMPARE(m_channelHeard, QList<QStringList>{lines});
}

void AnnouncementsTest::aboutIsSpokenWithoutDecoration()
{
    const QString spoken = ui::aboutSpokenText();
    QVERIFY(!spoken.contains(QLatin1String("--")));
    QVERIFY(!spoken.contains(QLatin1Char('[')));
    QVERIFY(!spoken.contains(QLatin1String("  ")));
    QVERIFY(spoken.startsWith(QLatin1String("Tarvosil2. e-mail: ") + ui::contactEmail() + QLatin1String(". WEB: ")
                              + ui::webAddress() + QLatin1String(". tarvosil 2 versione ")));
    QVERIFY(spoken.endsWith(QLatin1String("Poste Italiane. Programma senza garanzie.")));
    // Every word of the screen's text is spoken.
    QStringList shownWords = ui::aboutText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    shownWords.removeAll(QStringLiteral("---["));
    shownWords.removeAll(QStringLiteral("]---"));
    for (const QString& word : shownWords)
        QVERIFY2(spoken.contains(word), qPrintable(word));
}

void AnnouncementsTest::eachMessageAnnouncedOnce_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message"); // as it is spoken

    QTest::newRow("prompt") << "search -" << QStringLiteral("Inserisci il comune!");
    QTest::newRow("not found") << "search zzzz" << kNotFound;
    QTest::newRow("summary") << "search pom*" << kSummary;
    QTest::newRow("detail line") << "search roma" << kRoma;
    QTest::newRow("About") << "About" << ui::aboutSpokenText();
    QTest::newRow("Aiuto") << "Aiuto" << ui::helpText();
    QTest::newRow("the same search twice") << "search roma;Enter" << kRoma;
}

// Each message the window shows reaches the channels once, with its text,
// however many controls the procedure that showed it changed; a timed
// message is followed by the notice of the reset, and by nothing else.
void AnnouncementsTest::eachMessageAnnouncedOnce()
{
    QFETCH(QString, steps);
    QFETCH(QString, message);

    for (const QString& step : steps.split(QLatin1Char(';'))) {
        m_channelHeard.clear();
        g_notifications.clear();
        run(step);
        QVERIFY(!m_channelHeard.isEmpty());
        QCOMPARE(m_channelHeard.front().front(), message);
        for (const QStringList& later : m_channelHeard.mid(1))
            QCOMPARE(later, QStringList{QString::fromUtf8(ui::kWindowClearedNotice)});
        // What the channels hear is what the notification shows.
        g_notifications.removeAll(QStringList());
        QCOMPARE(m_channelHeard, g_notifications);
    }
}

QTEST_MAIN(AnnouncementsTest)
#include "tst_announcements.moc"
