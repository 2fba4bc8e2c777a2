// What the display procedures and the handlers that call them leave on the
// window, and the timed reset: its two seconds, nested waits, and the window
// closed while a wait is running.
#include "tests/support/WindowFixture.h"

#include "ui/CommandButton.h"
#include "ui/FixedTexts.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace {

const QString kPrompt = QStringLiteral("Inserisci il comune!");

// Records the window's display at given moments of a wait started now.
class Observer final {
public:
    explicit Observer(frmCAP_PREF* window)
        : m_window(window)
    {
        m_clock.start();
    }

    void at(int ms, std::function<void()> action = {})
    {
        QTimer::singleShot(ms, Qt::PreciseTimer, m_window, [this, ms, action] {
            if (action)
                action();
            else
                m_seen[ms] = testsupport::displayOf(*m_window);
        });
    }
    std::optional<testsupport::Display> seen(int ms) const
    {
        const auto found = m_seen.find(ms);
        return found == m_seen.end() ? std::nullopt : std::optional(found->second);
    }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QPointer<frmCAP_PREF> m_window;
    QElapsedTimer m_clock;
    std::map<int, testsupport::Display> m_seen;
};

// DETTAGLI with nothing in the list's text field: the prompt and its wait.
void pressDettagliWithEmptyList(frmCAP_PREF& window)
{
    window.Command6->setEnabled(true);
    window.Combo1->setEditText(QString());
    QTest::mouseClick(window.Command6, Qt::LeftButton);
}

// Counts the Enter presses a field handles, notes what the message area shows
// once the last one has been handled, and when the area is cleared, counted
// from the moment the last press arrived.
class PressRecorder final : public QObject {
public:
    PressRecorder(QLineEdit* field, QPlainTextEdit* messages, int presses)
        : m_messages(messages)
        , m_presses(presses)
    {
        field->installEventFilter(this);
        messages->installEventFilter(this);
    }

    int count() const { return m_count; }
    QString messageAtLastPress() const { return m_messageAtLastPress; }
    const QList<qint64>& clearings() const { return m_clearings; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_messages) {
            if (event->type() == QEvent::Hide)
                m_clearings.append(m_sinceLastPress.elapsed());
        } else if (event->type() == QEvent::KeyPress) {
            m_sinceLastPress.start();
            // Counted once the field's handler has run, which may itself run
            // the presses still queued inside its wait.
            QTimer::singleShot(0, this, [this] { noteHandled(); });
        }
        return false;
    }

private:
    void noteHandled()
    {
        if (++m_count == m_presses)
            m_messageAtLastPress = m_messages->isVisible() ? m_messages->toPlainText() : QString();
    }

    QPlainTextEdit* m_messages;
    int m_presses;
    int m_count = 0;
    QString m_messageAtLastPress;
    QElapsedTimer m_sinceLastPress;
    QList<qint64> m_clearings;
};

} // namespace

class DisplayTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void commands_data();
    void commands();
    void azzeraEmptiesTypedListText();
    void notFoundShowsRedLampThenEmptiesTheWindow();
    void timedResetWaitsTwoSeconds();
    void commandsDuringTheWaitAreClearedAtItsEnd();
    void nestedWaitsClearAfterTheLastMessage();
    void heldEnterKeepsOneWait_data();
    void heldEnterKeepsOneWait();
    void closingDuringAWaitEndsIt_data();
    void closingDuringAWaitEndsIt();
    void destroyingTheWindowDuringAWait();
    void clearedOnTimeWhileAScrollBarMenuIsOpen();
};

void DisplayTest::cleanup()
{
    testsupport::resetShared();
}

void DisplayTest::commands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text"); // what Text1 then shows; null: the window is emptied

    QTest::newRow("Azzera empties the window") << "Command7" << QString();
    QTest::newRow("About replaces the message, puts the lamp out, keeps list and DETTAGLI")
        << "Command1" << ui::aboutText();
    QTest::newRow("Aiuto replaces the message, puts the lamp out, keeps list and DETTAGLI")
        << "Command2" << ui::helpText();
}

void DisplayTest::commands()
{
    QFETCH(QString, button);
    QFETCH(QString, text);

    auto window = testsupport::showWindow();
    testsupport::fillDisplay(*window);
    // A detail line on show, with the green lamp.
    window->Text1->hide();
    window->Label3->show();
    const testsupport::Display before = testsupport::displayOf(*window);

    QTest::mouseClick(testsupport::control(*window, button), Qt::LeftButton);
    testsupport::Display expected = testsupport::emptyDisplay();
    if (!text.isNull()) {
        expected = before;
        expected.text1 = text;
        expected.text1Shown = true;
        expected.label3Shown = false;
        expected.red = false;
        expected.green = false;
    }
    QCOMPARE(testsupport::displayOf(*window), expected);
    // A text is shown from its beginning.
    QCOMPARE(window->Text1->verticalScrollBar()->value(), 0);
}

void DisplayTest::azzeraEmptiesTypedListText()
{
    auto window = testsupport::showWindow();
    window->Combo1->setEditText(QStringLiteral("12"));
    QCOMPARE(window->Combo1->currentIndex(), -1);
    QTest::mouseClick(window->Command7, Qt::LeftButton);
    QCOMPARE(window->Combo1->currentText(), QString());
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
}

void DisplayTest::notFoundShowsRedLampThenEmptiesTheWindow()
{
    auto window = testsupport::showWindow();
    testsupport::fillDisplay(*window);
    window->Label3->show();
    testsupport::Display during = testsupport::displayOf(*window);
    during.comboText.clear();
    during.text1 = kPrompt;
    during.text1Shown = true;
    during.label3Shown = false;
    during.red = true;
    during.green = false;

    Observer observer(window.get());
    observer.at(500);
    pressDettagliWithEmptyList(*window);
    QVERIFY(observer.seen(500).has_value());
    QCOMPARE(*observer.seen(500), during);
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
}

void DisplayTest::timedResetWaitsTwoSeconds()
{
    auto window = testsupport::showWindow();
    Observer observer(window.get());
    observer.at(1500);
    observer.at(2600);
    pressDettagliWithEmptyList(*window);
    // Never before the full two seconds.
    QVERIFY2(observer.elapsed() >= 2000, qPrintable(QString::number(observer.elapsed())));
    QTRY_VERIFY(observer.seen(2600).has_value());

    const testsupport::Display at1500 = *observer.seen(1500);
    QCOMPARE(at1500.text1, kPrompt);
    QVERIFY(at1500.text1Shown);
    QVERIFY(at1500.red);
    QCOMPARE(*observer.seen(2600), testsupport::emptyDisplay());
}

void DisplayTest::commandsDuringTheWaitAreClearedAtItsEnd()
{
    auto window = testsupport::showWindow();
    Observer observer(window.get());
    // The window stays live: About is shown at once, typed text goes in.
    observer.at(400, [&] { QTest::mouseClick(window->Command1, Qt::LeftButton); });
    observer.at(600, [&] { window->txtfields[2]->setText(QStringLiteral("00100")); });
    observer.at(900);
    pressDettagliWithEmptyList(*window);
    const testsupport::Display at900 = *observer.seen(900);
    QCOMPARE(at900.text1, ui::aboutText());
    QVERIFY(!at900.red);
    QCOMPARE(at900.fields.at(1), QStringLiteral("00100"));
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
}

void DisplayTest::nestedWaitsClearAfterTheLastMessage()
{
    auto window = testsupport::showWindow();
    Observer observer(window.get());
    const QString second = QStringLiteral("Nessun comune trovato con C.A.P. = '99999', riprova!");
    std::optional<qint64> secondShown;
    std::optional<qint64> secondReturned;
    observer.at(1000, [&] {
        secondShown = observer.elapsed();
        window->Text1->setPlainText(second);
        window->non_trovato();
        secondReturned = observer.elapsed();
    });
    observer.at(2300);
    observer.at(3600);
    pressDettagliWithEmptyList(*window);
    const qint64 waitEnded = observer.elapsed();

    // The second message moves the running wait's end; its own call does not
    // start a wait inside the first one.
    QVERIFY(secondShown.has_value() && secondReturned.has_value());
    QVERIFY2(*secondReturned - *secondShown < 500, qPrintable(QString::number(*secondReturned - *secondShown)));
    QVERIFY2(waitEnded >= *secondShown + 2000, qPrintable(QString::number(waitEnded)));
    QTRY_VERIFY(observer.seen(3600).has_value());

    // The first message's two seconds are over, the second's are not.
    const testsupport::Display at2300 = *observer.seen(2300);
    QCOMPARE(at2300.text1, second);
    QVERIFY(at2300.text1Shown);
    QVERIFY(at2300.red);
    QCOMPARE(*observer.seen(3600), testsupport::emptyDisplay());
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
}

void DisplayTest::heldEnterKeepsOneWait_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("failing search") << "qqqq"
                                    << "Nessun comune trovato con comune = 'qqqq', riprova!";
    QTest::newRow("empty field, the prompt") << ""
                                             << "Inserisci il comune!";
}

void DisplayTest::heldEnterKeepsOneWait()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString error;
    QVERIFY2(testsupport::openGazetteer(
                 dir.filePath(QStringLiteral("g.db")),
                 QStringLiteral("INSERT INTO tab_comuni (idComuni, ComuneoStato) VALUES (1, 'Roma');"), &error),
             qPrintable(error));
    auto window = testsupport::showWindow();
    QLineEdit* field = window->txtfields[1];
    field->setText(typed);

    // A held key: the repeats arrive while the first one's message waits.
    constexpr int kPresses = 6000;
    PressRecorder presses(field, window->Text1, kPresses);
    for (int press = 0; press < kPresses; ++press) {
        QCoreApplication::postEvent(
            field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), press > 0));
    }
    QTRY_VERIFY_WITH_TIMEOUT(presses.count() == kPresses, 120000);
    QCOMPARE(presses.messageAtLastPress(), message);
    // Cleared once, two seconds after the last press and never before.
    QTRY_VERIFY_WITH_TIMEOUT(!presses.clearings().isEmpty(), 10000);
    QCOMPARE(presses.clearings().size(), 1);
    const qint64 cleared = presses.clearings().front();
    QVERIFY2(cleared >= 2000 && cleared < 4000, qPrintable(QString::number(cleared)));
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
}

void DisplayTest::closingDuringAWaitEndsIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("nested");
    QTest::newRow("Esci") << "Esci" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("hidden by the error path") << "hide" << false;
    QTest::newRow("Esci inside a nested wait") << "Esci" << true;
    QTest::newRow("close box inside a nested wait") << "close" << true;
}

void DisplayTest::closingDuringAWaitEndsIt()
{
    QFETCH(QString, how);
    QFETCH(bool, nested);

    auto window = testsupport::showWindow();
    Observer observer(window.get());
    std::optional<qint64> innerEnded;
    if (nested) {
        observer.at(200, [&] {
            window->Text1->setPlainText(QStringLiteral("secondo"));
            window->non_trovato();
            innerEnded = observer.elapsed();
        });
    }
    observer.at(500, [&] {
        if (how == QLatin1String("Esci"))
            QTest::mouseClick(window->Commandesci, Qt::LeftButton);
        else if (how == QLatin1String("close"))
            window->close();
        else
            window->hide();
    });
    pressDettagliWithEmptyList(*window);

    // Back well before the two seconds were over, with nothing cleared.
    QVERIFY2(observer.elapsed() < 1900, qPrintable(QString::number(observer.elapsed())));
    if (nested)
        QVERIFY(innerEnded.has_value() && *innerEnded < 1900);
    QVERIFY(!window->isVisible());
    const testsupport::Display left = testsupport::displayOf(*window);
    QVERIFY(left.text1Shown);
    QVERIFY(left.red);
    QCOMPARE(left.text1, nested ? QStringLiteral("secondo") : kPrompt);

    // Past the time the waits would have ended: the window stays closed.
    QTest::qWait(2500);
    QVERIFY(!window->isVisible());
    QCOMPARE(testsupport::displayOf(*window), left);
}

void DisplayTest::destroyingTheWindowDuringAWait()
{
    auto window = testsupport::showWindow();
    frmCAP_PREF* raw = window.get();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(300, QCoreApplication::instance(), [&window] { window.reset(); });
    raw->Text1->setPlainText(kPrompt);
    raw->non_trovato();
    QVERIFY(!window);
    QVERIFY2(clock.elapsed() < 1900, qPrintable(QString::number(clock.elapsed())));
}

// The context menu of a scroll bar runs an event loop of its own, inside the
// wait when it is opened during one; the clearing must not wait for it to close.
void DisplayTest::clearedOnTimeWhileAScrollBarMenuIsOpen()
{
    auto window = testsupport::showWindow();
    QElapsedTimer clock;
    bool menuOpen = false;
    qint64 clearedAt = -1;
    bool clearedWhileMenuOpen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
        if (clearedAt < 0 && window->Text1->isHidden()) {
            clearedAt = clock.elapsed();
            clearedWhileMenuOpen = menuOpen;
        }
        if (clearedAt >= 0 || clock.elapsed() > 8000) {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        }
    });
    QTimer::singleShot(300, window.get(), [&] {
        poll.start(10);
        QScrollBar* bar = window->Text1->verticalScrollBar();
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
        menuOpen = true;
        QCoreApplication::sendEvent(bar, &open);
        menuOpen = false;
    });
    clock.start();
    window->Text1->setPlainText(kPrompt);
    window->non_trovato();
    QVERIFY2(clearedWhileMenuOpen,
             qPrintable(QStringLiteral("cleared after %1 ms, with the menu closed").arg(clearedAt)));
    QVERIFY2(clearedAt >= 2000, qPrintable(QString::number(clearedAt)));
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
}

QTEST_MAIN(DisplayTest)
#include "tst_display.moc"
