// Which command each key starts, by the control that has the focus; the
// focus entering an input field; Enter on buttons; and the searches that
// Enter and the RICERCA buttons start.
#include "tests/support/WindowFixture.h"

#include "ui/CommandButton.h"
#include "ui/FixedTexts.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Text that Text1 is expected to show, with the red lamp on, while DETTAGLI runs with the result
// list's text empty; keys() reads it from the display that the timer samples during the command.
const QString kPrompt = QStringLiteral("Inserisci il comune!");

// One row of the fixture gazetteer, found by each search through its own column only.
const QString kAlfa = QStringLiteral(
    "INSERT INTO tab_regioni VALUES (12, 'Lazio');"
    "INSERT INTO tab_comuni VALUES (1, 'Alfa', 'Roma', 'RM', '11111', '0999', '120201', 0, 12, NULL);");
// Detail line that Label3 is expected to show after any of the six searches finds the kAlfa row:
// comune, provincia and sigla, then the regione name reached through the row's region id 12, then
// CAP, prefix and ASL code.
const QString kAlfaDetails = QStringLiteral("Comune di Alfa, Provincia di Roma (RM)  Regione: Lazio CAP: 11111 "
                                            "Prefisso telefonico: 0999  - Codice ASL: 120201");

} // namespace

// Qt Test runs each private slot in turn, and runs a slot that has a _data twin once for each row
// of that table.
class KeyboardTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void keys_data();
    void keys();
    void enterPressesAButtonAsSpaceDoes_data();
    void enterPressesAButtonAsSpaceDoes();
    void focusEnteringAField_data();
    void focusEnteringAField();
    void firstFocusClearsWhatTheWindowHeld();
    void searches_data();
    void searches();
};

// Qt Test calls cleanup after every test function and every data row, so the shared state that one
// row leaves behind cannot reach the next.
void KeyboardTest::cleanup()
{
    testsupport::resetShared();
}

// Each row names the control that holds the focus, the key with its modifiers, and the command
// that the key must start; "none" means that the display and the focus stay as they were.
void KeyboardTest::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("command"); // none, about, help, clear, exit, prompt, typed

    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    // Turns the Latin-1 literals into QString, so that each case fits on one line of the table.
    const auto row
        = [](const char* name, const char* focus, int key, Qt::KeyboardModifiers modifiers, const char* command) {
              QTest::newRow(name) << QString::fromLatin1(focus) << key << modifiers << QString::fromLatin1(command);
          };
    row("Enter on About", "Command1", Qt::Key_Return, plain, "about");
    row("Space on About", "Command1", Qt::Key_Space, plain, "about");
    // A keypad key arrives with KeypadModifier set, so this row sends it the way a real keypad
    // Enter is delivered.
    row("keypad Enter on Aiuto", "Command2", Qt::Key_Enter, Qt::KeypadModifier, "help");
    row("Space on Aiuto", "Command2", Qt::Key_Space, plain, "help");
    row("Enter on Azzera", "Command7", Qt::Key_Return, plain, "clear");
    row("Space on Azzera", "Command7", Qt::Key_Space, plain, "clear");
    row("Enter on Esci", "Commandesci", Qt::Key_Return, plain, "exit");
    row("Space on Esci", "Commandesci", Qt::Key_Space, plain, "exit");
    // keys() empties the list's edit text only for this command, because fillDisplay would
    // otherwise put text there.
    row("Enter on DETTAGLI with the list's text empty", "Command6", Qt::Key_Return, plain, "prompt");
    row("Escape on About", "Command1", Qt::Key_Escape, plain, "none");
    row("a letter on Aiuto", "Command2", Qt::Key_A, plain, "none");
    row("an arrow on RICERCA", "Command3", Qt::Key_Right, plain, "none");
    row("Escape on Esci", "Commandesci", Qt::Key_Escape, plain, "none");
    // Escape clears nothing, not even in the field that the window focuses first.
    row("Escape in the comune field", "txtfields(1)", Qt::Key_Escape, plain, "none");
    // txtfields(2) is the second entry of Display::fields, so keys() appends the letter at
    // fields[1].
    row("a letter in the CAP field is typed", "txtfields(2)", Qt::Key_A, plain, "typed");
    row("Enter in the result list", "Combo1", Qt::Key_Return, plain, "none");
    row("Escape in the result list", "Combo1", Qt::Key_Escape, plain, "none");
    row("a letter in the result list is typed", "Combo1", Qt::Key_A, plain, "typed");
    row("Enter in the message text", "Text1", Qt::Key_Return, plain, "none");
    row("Space in the message text", "Text1", Qt::Key_Space, plain, "none");
    row("Escape in the message text", "Text1", Qt::Key_Escape, plain, "none");
    // The pictures can take the focus, yet Enter and Space on them start nothing.
    row("Enter on the logo", "Picture5", Qt::Key_Return, plain, "none");
    row("Space on the green lamp", "Picture2", Qt::Key_Space, plain, "none");
}

void KeyboardTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, command);

    auto window = testsupport::showWindow();
    QWidget* target = testsupport::control(*window, focus);
    // Text1, the lamps and DETTAGLI can start hidden or disabled, and Qt gives the focus to no
    // hidden or disabled widget, so both states are forced before setFocus.
    target->setEnabled(true);
    target->show();
    target->setFocus(Qt::OtherFocusReason);
    // The display is filled after the focus has moved, so any clearing that the focus change does
    // cannot wipe the values that the expected display is built from.
    testsupport::fillDisplay(*window);
    if (command == QLatin1String("prompt"))
        window->Combo1->setEditText(QString());
    // Guards the premise: if the focus landed elsewhere, the key would test a different control.
    QCOMPARE(testsupport::focusedControl(*window), focus);
    const testsupport::Display before = testsupport::displayOf(*window);

    std::optional<testsupport::Display> during;
    // The lambda can fire only if the command keeps the event loop turning for half a second, as
    // the prompt case must; the window is the context object, so the timer dies with the window.
    QTimer::singleShot(500, window.get(), [&] { during = testsupport::displayOf(*window); });
    // Sent to the focus widget rather than to the target, because an editable combo box passes its
    // focus to its inner line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

    // The expected display starts from the snapshot and changes only what the command touches.
    testsupport::Display expected = before;
    if (command == QLatin1String("about") || command == QLatin1String("help")) {
        expected.text1 = command == QLatin1String("about") ? ui::aboutText() : ui::helpText();
        expected.text1Shown = true;
        expected.label3Shown = false;
        expected.green = false;
    } else if (command == QLatin1String("clear") || command == QLatin1String("prompt")) {
        expected = testsupport::emptyDisplay();
    } else if (command == QLatin1String("exit")) {
        expected.windowShown = false;
    } else if (command == QLatin1String("typed")) {
        if (focus == QLatin1String("Combo1"))
            expected.comboText += QLatin1Char('a');
        else
            expected.fields[1] += QLatin1Char('a');
    }
    QCOMPARE(testsupport::displayOf(*window), expected);

    // For exit the window is hidden, so its focus is not checked.
    if (command == QLatin1String("prompt")) {
        QVERIFY(during.has_value());
        QCOMPARE(during->text1, kPrompt);
        QVERIFY(during->red);
    } else if (command != QLatin1String("exit")) {
        // No command moved the focus either.
        QCOMPARE(testsupport::focusedControl(*window), focus);
    }
}

void KeyboardTest::enterPressesAButtonAsSpaceDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// A press only pushes the button down, and the release emits exactly one click, whichever of the
// three keys is used; the click runs Aiuto, so Text1 ends with the help text.
void KeyboardTest::enterPressesAButtonAsSpaceDoes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto window = testsupport::showWindow();
    CommandButton* button = window->Command2;
    button->setFocus(Qt::OtherFocusReason);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // keyPress alone, so that the state between press and release can be checked.
    QTest::keyPress(button, Qt::Key(key), modifiers);
    QVERIFY(button->isDown());
    QCOMPARE(clicks.count(), 0);
    QTest::keyRelease(button, Qt::Key(key), modifiers);
    QVERIFY(!button->isDown());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(window->Text1->toPlainText(), ui::helpText());
}

// The three moves that carry the focus between controls clear the display; a focus returning to
// the field it left, whether from a popup or from another window, keeps it.
void KeyboardTest::focusEnteringAField_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("clears");

    QTest::newRow("a click into another field clears") << "click" << true;
    QTest::newRow("Tab from RICERCA into the CAP field clears") << "tab" << true;
    QTest::newRow("Shift+Tab from the result list into the prefix field clears") << "backtab" << true;
    QTest::newRow("a context menu closing keeps everything") << "menu" << false;
    QTest::newRow("coming back from another window keeps everything") << "switch" << false;
}

void KeyboardTest::focusEnteringAField()
{
    QFETCH(QString, how);
    QFETCH(bool, clears);

    auto window = testsupport::showWindow();
    // The filter goes on txtfields(1), which showWindow focuses first; for the click and Tab
    // cases, field is later moved to the field that should take the focus.
    QWidget* field = window->txtfields[1];
    if (how == QLatin1String("tab"))
        window->Command3->setFocus(Qt::OtherFocusReason);
    if (how == QLatin1String("backtab"))
        window->Combo1->setFocus(Qt::OtherFocusReason);
    // Filled after the starting focus is placed, so that any clearing comes only from the focus
    // entering the field under test.
    testsupport::fillDisplay(*window);
    const testsupport::Display before = testsupport::displayOf(*window);

    // The focus events the field gets, to be sure the case took its road.
    struct Reasons final : QObject {
        QList<Qt::FocusReason> in;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusIn)
                in.append(static_cast<QFocusEvent*>(event)->reason());
            // Returning false lets every event go on to the field unchanged.
            return false;
        }
    } reasons;
    field->installEventFilter(&reasons);
    // Declared outside the branches so that the menu and the other window outlive them until the
    // final checks.
    QMenu menu;
    QWidget other;
    if (how == QLatin1String("click")) {
        QTest::mouseClick(window->txtfields[3], Qt::LeftButton);
        field = window->txtfields[3];
    } else if (how == QLatin1String("tab")) {
        QTest::keyClick(window->Command3, Qt::Key_Tab);
        field = window->txtfields[2];
    } else if (how == QLatin1String("backtab")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        field = window->txtfields[3];
    } else if (how == QLatin1String("menu")) {
        menu.addAction(QStringLiteral("Incolla"));
        // The popup takes the focus from the field; closing it gives the focus back with
        // PopupFocusReason, and the filter must see exactly that one FocusIn.
        menu.popup(field->mapToGlobal(QPoint(4, 4)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.close();
        QTRY_COMPARE(reasons.in, QList<Qt::FocusReason>{Qt::PopupFocusReason});
    } else if (how == QLatin1String("switch")) {
        // Another top-level window takes activation, so the field loses the focus; activating the
        // test window again must give it back with ActiveWindowFocusReason.
        other.setWindowTitle(QStringLiteral("altra applicazione"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!field->hasFocus());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_COMPARE(reasons.in, QList<Qt::FocusReason>{Qt::ActiveWindowFocusReason});
    }
    // QTRY polls because focus changes from the window system can arrive after the call that
    // caused them.
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(testsupport::displayOf(*window), clears ? testsupport::emptyDisplay() : before);
}

// The window is built directly rather than by showWindow, and is given values before it is first
// shown; the first activation must focus the comune field, empty the display and leave DETTAGLI
// disabled.
void KeyboardTest::firstFocusClearsWhatTheWindowHeld()
{
    frmCAP_PREF window;
    window.txtfields[2]->setText(QStringLiteral("00100"));
    window.Combo1->addItem(QStringLiteral("1    - Roma"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(testsupport::focusedControl(window), QStringLiteral("txtfields(1)"));
    QCOMPARE(testsupport::displayOf(window), testsupport::emptyDisplay());
    QVERIFY(!window.Command6->isEnabled());
}

// Field is the txtfields index; Command3, Command4 and Command5 are the RICERCA buttons on the
// comune, CAP and prefix rows.
void KeyboardTest::searches_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button"); // empty: Enter in the field

    QTest::newRow("Enter in the comune field runs the comune search") << 1 << "Alfa" << QString();
    QTest::newRow("Enter in the CAP field runs the CAP search") << 2 << "11111" << QString();
    QTest::newRow("Enter in the prefix field runs the prefix search") << 3 << "0999" << QString();
    QTest::newRow("RICERCA of the comune row runs the comune search") << 1 << "Alfa"
                                                                      << "Command3";
    QTest::newRow("RICERCA of the CAP row runs the CAP search") << 2 << "11111"
                                                                << "Command4";
    QTest::newRow("RICERCA of the prefix row runs the prefix search") << 3 << "0999"
                                                                      << "Command5";
}

void KeyboardTest::searches()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, button);

    // The temporary directory and the gazetteer file inside it are removed when dir goes out of
    // scope; openGazetteer fills error on failure, and QVERIFY2 prints it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY2(testsupport::openGazetteer(dir.filePath(QStringLiteral("comuni1.MDB")), kAlfa, &error), qPrintable(error));

    // Each text is found only in its own field's column, and the other fields
    // are empty: a search of another field would show its prompt instead.
    auto window = testsupport::showWindow();
    QLineEdit* input = window->txtfields[field];
    // The click puts the focus into the field first, and entering the field clears the display
    // before the text is typed.
    QTest::mouseClick(input, Qt::LeftButton);
    QTest::keyClicks(input, text);
    if (button.isEmpty())
        QTest::keyClick(input, Qt::Key_Return);
    else
        QTest::mouseClick(testsupport::control(*window, button), Qt::LeftButton);

    // A search that succeeds shows the details in Label3 over Text1 and lights the green lamp.
    const testsupport::Display shown = testsupport::displayOf(*window);
    QCOMPARE(shown.label3, kAlfaDetails);
    QVERIFY(shown.label3Shown);
    QVERIFY(!shown.text1Shown);
    QVERIFY(shown.green);
    // Enter adds nothing to the field.
    QCOMPARE(input->text(), text);
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
