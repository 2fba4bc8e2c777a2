// What a screen reader announces for each control the user works with.
#include "ui/frmCAP_PREF.h"

#include <QAccessible>
#include <QSet>
#include <QtTest>

class tst_AccessibleNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void namesAreDistinct();

private:
    frmCAP_PREF m_window;
};

void tst_AccessibleNames::names_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("comune field") << "txtfields(1)" << "Comune";
    QTest::newRow("CAP field") << "txtfields(2)" << "CAP";
    QTest::newRow("prefix field") << "txtfields(3)" << "Prefisso";
    QTest::newRow("comune search") << "Command3" << "Cerca per comune";
    QTest::newRow("CAP search") << "Command4" << "Cerca per CAP";
    QTest::newRow("prefix search") << "Command5" << "Cerca per prefisso";
    QTest::newRow("result list") << "Combo1" << "Risultati";
    QTest::newRow("details button") << "Command6" << "Dettagli";
    QTest::newRow("message text") << "Text1" << "Messaggi";
    QTest::newRow("detail line") << "Label3" << "Scheda del risultato";
    QTest::newRow("clear") << "Command7" << "Azzera";
    QTest::newRow("about") << "Command1" << "Informazioni sul programma";
    QTest::newRow("help") << "Command2" << "Aiuto";
    QTest::newRow("exit") << "Commandesci" << "Esci";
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
        if (widget->accessibleName().isEmpty())
            continue;
        QVERIFY2(!seen.contains(widget->accessibleName()), qPrintable(widget->accessibleName()));
        seen.insert(widget->accessibleName());
    }
    QCOMPARE(seen.size(), 14);
}

QTEST_MAIN(tst_AccessibleNames)
#include "tst_accessiblenames.moc"
