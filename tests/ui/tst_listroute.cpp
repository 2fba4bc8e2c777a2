// The keyboard's way from an input field to the result list and DETTAGLI.
// Tab from a field passes through another field, whose first visit clears the
// list; Down or Alt+Down in a field goes to the filled list and opens it, Tab
// from the open list takes the entry it points at and goes on to DETTAGLI,
// and Space there shows that entry's details. Keys go in through the window
// system, so Qt routes them to the open list as it routes a user's keys.
#include "tests/support/WindowFixture.h"

#include "ui/CommandButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

bool listOpen(const frmCAP_PREF& window)
{
    return window.Combo1->view()->isVisible();
}

QStringList entriesOf(const QComboBox& list)
{
    QStringList entries;
    for (int index = 0; index < list.count(); ++index)
        entries.append(list.itemText(index));
    return entries;
}

// A key as the user presses it: to whatever the window system gives it to.
void press(frmCAP_PREF& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// What a key in the middle of the timed wait found and left.
struct Moment {
    QString focus;
    bool listOpen = false;
    testsupport::Display display;
};

Moment momentOf(const frmCAP_PREF& window)
{
    return {testsupport::focusedControl(window), listOpen(window), testsupport::displayOf(window)};
}

} // namespace

class ListRouteTest final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void downLeadsToDettagli_data();
    void downLeadsToDettagli();
    void downWithAnEmptyListStaysInTheField_data();
    void downWithAnEmptyListStaysInTheField();
    void shiftTabFromTheOpenListGoesBackToTheField();
    void timedResetClosesTheOpenList();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
    // Types into a field, after a click into it, and sends the search with Enter.
    void search(int field, const QString& text);
};

void ListRouteTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QString error;
    m_window = testsupport::showWindowOnFixture(*m_dir, &error);
    QVERIFY2(m_window, qPrintable(error));
}

void ListRouteTest::cleanup()
{
    m_window.reset();
    testsupport::resetShared();
    m_dir.reset();
}

void ListRouteTest::search(int field, const QString& text)
{
    QLineEdit* input = m_window->txtfields[std::size_t(field)];
    testsupport::clickInto(input);
    testsupport::typeText(input, text);
    testsupport::pressEnter(input);
}

void ListRouteTest::downLeadsToDettagli_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("details"); // of the second entry, which the test points at

    const QString pombia = QStringLiteral("Comune di Pombia, Provincia di Novara (NO)  Regione: - CAP: 28050 Prefisso "
                                          "telefonico: 0321  - Codice ASL: 010213");
    QTest::newRow("Down after a comune pattern")
        << 1 << "pom*" << Qt::KeyboardModifiers(Qt::NoModifier)
        << QStringList{"12   - Pomarance", "13   - Pomaretto", "14   - Pombia"}
        << "Comune di Pomaretto, Provincia di Torino (TO)  Regione: - CAP: 10063 Prefisso telefonico: 0121  - "
           "Codice ASL: 010301";
    QTest::newRow("Alt+Down after a comune pattern")
        << 1 << "pom*" << Qt::KeyboardModifiers(Qt::AltModifier)
        << QStringList{"12   - Pomarance", "13   - Pomaretto", "14   - Pombia"}
        << "Comune di Pomaretto, Provincia di Torino (TO)  Regione: - CAP: 10063 Prefisso telefonico: 0121  - "
           "Codice ASL: 010301";
    QTest::newRow("Down after a CAP search")
        << 2 << "2*" << Qt::KeyboardModifiers(Qt::NoModifier)
        << QStringList{"14   - Pombia", "15   - Sant'Angelo Lodigiano", "16   - Campione d'Italia", "20   - Milano"}
        << "Comune di Sant'Angelo Lodigiano, Provincia di Lodi (LO)  Regione: Lombardia CAP: 26866 Prefisso "
           "telefonico: 0371  - Codice ASL: 030321";
    QTest::newRow("keypad Down after a prefix search")
        << 3 << "0*1" << Qt::KeyboardModifiers(Qt::KeypadModifier)
        << QStringList{"13   - Pomaretto", "14   - Pombia", "15   - Sant'Angelo Lodigiano", "16   - Campione d'Italia",
                       "9034 - Svizzera"}
        << pombia;
}

void ListRouteTest::downLeadsToDettagli()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, entries);
    QFETCH(QString, details);

    search(field, text);
    QVERIFY(m_window->Command6->isEnabled());
    const QString summary = m_window->Text1->toPlainText();

    press(*m_window, Qt::Key_Down, modifiers);
    QTRY_VERIFY(listOpen(*m_window));
    QCOMPARE(testsupport::focusedControl(*m_window), QStringLiteral("Combo1"));
    QCOMPARE(entriesOf(*m_window->Combo1), entries);
    // No field was entered: what was typed and the summary are still there.
    QCOMPARE(m_window->txtfields[std::size_t(field)]->text(), text);
    QCOMPARE(m_window->Text1->toPlainText(), summary);

    press(*m_window, Qt::Key_Down);
    QCOMPARE(m_window->Combo1->view()->currentIndex().row(), 1);
    press(*m_window, Qt::Key_Tab);
    QTRY_VERIFY(!listOpen(*m_window));
    QCOMPARE(testsupport::focusedControl(*m_window), QStringLiteral("Command6"));
    QCOMPARE(m_window->Combo1->currentText(), entries.at(1));

    press(*m_window, Qt::Key_Space);
    QCOMPARE(m_window->Label3->text(), details);
    QVERIFY(m_window->Label3->isVisible());
    QVERIFY(!m_window->Text1->isVisible());
    QCOMPARE(entriesOf(*m_window->Combo1), entries);
}

void ListRouteTest::downWithAnEmptyListStaysInTheField_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text"); // searched first; empty: no search

    QTest::newRow("Down in the empty window") << Qt::KeyboardModifiers(Qt::NoModifier) << QString();
    QTest::newRow("Alt+Down in the empty window") << Qt::KeyboardModifiers(Qt::AltModifier) << QString();
    QTest::newRow("Down while a not-found message waits") << Qt::KeyboardModifiers(Qt::NoModifier) << "zzzz";
    QTest::newRow("Alt+Down while a not-found message waits") << Qt::KeyboardModifiers(Qt::AltModifier) << "zzzz";
}

void ListRouteTest::downWithAnEmptyListStaysInTheField()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);

    std::optional<Moment> before;
    std::optional<Moment> after;
    const auto pressDown = [&] {
        before = momentOf(*m_window);
        press(*m_window, Qt::Key_Down, modifiers);
        after = momentOf(*m_window);
    };
    if (text.isEmpty()) {
        pressDown();
    } else {
        // Half a second into the wait that the not-found message starts.
        QTimer::singleShot(500, m_window.get(), pressDown);
        search(1, text);
        QVERIFY(after.has_value());
        QVERIFY(before->display.red);
    }
    QCOMPARE(after->focus, QStringLiteral("txtfields(1)"));
    QVERIFY(!after->listOpen);
    QCOMPARE(after->display, before->display);
}

void ListRouteTest::shiftTabFromTheOpenListGoesBackToTheField()
{
    search(1, QStringLiteral("pom*"));
    press(*m_window, Qt::Key_Down);
    QTRY_VERIFY(listOpen(*m_window));
    // Backwards from the list lies the prefix field, whose first visit clears
    // the window as Shift+Tab from the closed list does.
    press(*m_window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(!listOpen(*m_window));
    QCOMPARE(testsupport::focusedControl(*m_window), QStringLiteral("txtfields(3)"));
    QCOMPARE(testsupport::displayOf(*m_window), testsupport::emptyDisplay());
}

// A failed search keeps the earlier list until the timed reset; the list
// opened meanwhile closes when the reset empties it, and the focus stays on it.
void ListRouteTest::timedResetClosesTheOpenList()
{
    search(1, QStringLiteral("pom*"));
    QLineEdit* input = m_window->txtfields[1];
    input->selectAll();
    testsupport::typeText(input, QStringLiteral("zzzz"));

    std::optional<Moment> during;
    QTimer::singleShot(500, m_window.get(), [&] {
        press(*m_window, Qt::Key_Down);
        during = momentOf(*m_window);
    });
    testsupport::pressEnter(input);

    QVERIFY(during.has_value());
    QVERIFY(during->listOpen);
    QCOMPARE(during->focus, QStringLiteral("Combo1"));
    QVERIFY(during->display.red);
    QCOMPARE(during->display.entries.size(), 3);

    QTRY_VERIFY(!listOpen(*m_window));
    QCOMPARE(testsupport::displayOf(*m_window), testsupport::emptyDisplay());
    QCOMPARE(testsupport::focusedControl(*m_window), QStringLiteral("Combo1"));
}

QTEST_MAIN(ListRouteTest)
#include "tst_listroute.moc"
