// What a screen reader announces for each control the user works with.
#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

class tst_AccessibleNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void listPartsAreNamed();
    void chosenResultName_data();
    void chosenResultName();
    void buttonNamesStartWithTheirCaptions();
    void filledListKeepsItsName();
    void namesAreDistinct();
    void picturesAreGraphics();
    void decorationsAreLeftOut();

private:
    frmCAP_PREF m_window;
};

void tst_AccessibleNames::names_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("comune field") << "txtfields(1)"
                                  << "Comune";
    QTest::newRow("CAP field") << "txtfields(2)"
                               << "CAP";
    QTest::newRow("prefix field") << "txtfields(3)"
                                  << "Prefisso";
    QTest::newRow("comune search") << "Command3"
                                   << "RICERCA comune";
    QTest::newRow("CAP search") << "Command4"
                                << "RICERCA CAP";
    QTest::newRow("prefix search") << "Command5"
                                   << "RICERCA prefisso";
    QTest::newRow("result list") << "Combo1"
                                 << "Risultati";
    // Without the blanks that place the caption on its bar.
    QTest::newRow("result list caption") << "Labelpref(6)"
                                         << "Risultati";
    QTest::newRow("details button") << "Command6"
                                    << "DETTAGLI";
    QTest::newRow("message text") << "Text1"
                                  << "Messaggi";
    QTest::newRow("red lamp") << "Picture1"
                              << "esito: nessun risultato";
    QTest::newRow("green lamp") << "Picture2"
                                << "esito: risultati trovati";
    QTest::newRow("logo") << "Picture5"
                          << "tarvosil 2";
    QTest::newRow("clear") << "Command7"
                           << "Azzera";
    QTest::newRow("about") << "Command1"
                           << "About: informazioni sul programma";
    QTest::newRow("help") << "Command2"
                          << "Aiuto";
    QTest::newRow("exit") << "Commandesci"
                          << "Esci";
}

void tst_AccessibleNames::names()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    auto* widget = m_window.findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void tst_AccessibleNames::namesAreDistinct()
{
    QSet<QString> seen;
    for (const QWidget* widget : m_window.findChildren<QWidget*>()) {
        // The caption names the list it labels.
        if (widget->accessibleName().isEmpty() || widget == m_window.Labelpref[6])
            continue;
        QVERIFY2(!seen.contains(widget->accessibleName()), qPrintable(widget->accessibleName()));
        seen.insert(widget->accessibleName());
    }
    QCOMPARE(seen.size(), 18);
}

void tst_AccessibleNames::listPartsAreNamed()
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_window.Combo1->view());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Elenco dei risultati"));
}

// Orca says the list's value as the text of its text field or, while that is
// empty, as the field's name, which then says that nothing is chosen.
void tst_AccessibleNames::chosenResultName_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    QTest::newRow("an empty list") << QStringList() << QString() << QStringLiteral("Nessun risultato");
    QTest::newRow("an entry chosen") << QStringList{QStringLiteral("4718 - Roma")} << QStringLiteral("4718 - Roma")
                                     << QStringLiteral("Risultato scelto");
    QTest::newRow("entries, the text deleted")
        << QStringList{QStringLiteral("4718 - Roma")} << QString() << QStringLiteral("Nessun risultato scelto");
    QTest::newRow("an identifier typed into the empty list")
        << QStringList() << QStringLiteral("4718") << QStringLiteral("Risultato scelto");
}

void tst_AccessibleNames::chosenResultName()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QFETCH(QString, name);

    m_window.Combo1->addItems(entries);
    m_window.Combo1->setEditText(text);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(m_window.Combo1->lineEdit());
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(m_window.Combo1)->text(QAccessible::Value), text);
    m_window.Combo1->clear();
    m_window.Combo1->clearEditText();
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Nessun risultato"));
}

// A user told to press a button by the word on it hears that word first.
void tst_AccessibleNames::buttonNamesStartWithTheirCaptions()
{
    const QList<QPushButton*> buttons = m_window.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 8);
    for (QPushButton* button : buttons) {
        const QString name = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        QVERIFY2(name.startsWith(button->text()), qPrintable(name + QStringLiteral(" / ") + button->text()));
    }
}

// Qt names an editable combo box after its text on Linux; the list keeps
// "Risultati", labelled by the caption on its bar, and the entry is its value.
// It has no description: the way to it, said when a search fills it, would
// only repeat itself each time the list takes the focus.
void tst_AccessibleNames::filledListKeepsItsName()
{
    QCOMPARE(QAccessible::queryAccessibleInterface(m_window.Combo1)->text(QAccessible::Description), QString());
    const QString entry = QStringLiteral("4628 - Affile");
    m_window.Combo1->addItems({entry, QStringLiteral("4629 - Agosta")});
    m_window.Combo1->setCurrentIndex(0);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_window.Combo1);
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Risultati"));
    QCOMPARE(list->text(QAccessible::Value), entry);
    QCOMPARE(list->text(QAccessible::Description), QString());

    const auto labels = list->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), m_window.Labelpref[6]);
    const auto labelled
        = QAccessible::queryAccessibleInterface(m_window.Labelpref[6])->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.front().first->object(), m_window.Combo1);

    // Its parts as Qt's combo box has them: the drop-down list, then the text field.
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(0)->object(), m_window.Combo1->view());
    QCOMPARE(list->child(1)->object(), m_window.Combo1->lineEdit());
    QCOMPARE(list->indexOfChild(list->child(1)), 1);
    QCOMPARE(list->child(0)->parent()->object(), m_window.Combo1);
    m_window.Combo1->clear();
    QCOMPARE(list->text(QAccessible::Description), QString());
}

void tst_AccessibleNames::picturesAreGraphics()
{
    for (PictureBox* picture : {m_window.Picture1, m_window.Picture2, m_window.Picture5})
        QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
}

// The plain coloured labels are no objects of the window's tree; the captions
// and the detail line's label are, the line being its name.
void tst_AccessibleNames::decorationsAreLeftOut()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&m_window);
    QSet<QString> labels;
    for (int index = 0; index < window->childCount(); ++index) {
        QAccessibleInterface* child = window->child(index);
        QVERIFY(child);
        QCOMPARE(window->indexOfChild(child), index);
        QCOMPARE(child->parent()->object(), &m_window);
        if (qobject_cast<QLabel*>(child->object()))
            labels.insert(child->object()->objectName());
    }
    const QSet<QString> expected{"Label3", "Labelpref(1)", "Labelpref(20)", "Labelpref(25)", "Labelpref(6)"};
    QCOMPARE(labels, expected);

    m_window.Label3->setText(QStringLiteral("Comune di Roma"));
    QCOMPARE(QAccessible::queryAccessibleInterface(m_window.Label3)->text(QAccessible::Name),
             QStringLiteral("Comune di Roma"));
}

QTEST_MAIN(tst_AccessibleNames)
#include "tst_accessiblenames.moc"
