// Tab and Shift+Tab through the window: the cycle of the layout, skipping the
// controls that are hidden or disabled at that moment; labels never.
#include "tests/support/WindowFixture.h"

#include "ui/CommandButton.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

class TabCycleTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void cycle_data();
    void cycle();
    void labelsNeverTakeFocus();
};

void TabCycleTest::cleanup()
{
    testsupport::resetShared();
}

void TabCycleTest::cycle_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("shown"); // controls shown or enabled once the focus is at the start
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("forward round the empty window")
        << "txtfields(1)" << none << false
        << QStringList{"Command1", "Command2", "Command4",     "Command5", "Commandesci", "txtfields(3)",
                       "Combo1",   "Command3", "txtfields(2)", "Picture5", "Command7",    "txtfields(1)"};
    QTest::newRow("backward round the empty window")
        << "txtfields(1)" << none << true
        << QStringList{"Command7",    "Picture5", "txtfields(2)", "Command3", "Combo1",   "txtfields(3)",
                       "Commandesci", "Command5", "Command4",     "Command2", "Command1", "txtfields(1)"};
    QTest::newRow("forward through both lamps") << "txtfields(1)" << QStringList{"Picture1", "Picture2"} << false
                                                << QStringList{"Picture1", "Picture2", "Command1"};
    QTest::newRow("backward through both lamps") << "Command1" << QStringList{"Picture1", "Picture2"} << true
                                                 << QStringList{"Picture2", "Picture1", "txtfields(1)"};
    QTest::newRow("forward through the red lamp alone")
        << "txtfields(1)" << QStringList{"Picture1"} << false << QStringList{"Picture1", "Command1"};
    QTest::newRow("forward through the green lamp alone")
        << "txtfields(1)" << QStringList{"Picture2"} << false << QStringList{"Picture2", "Command1"};
    QTest::newRow("forward to DETTAGLI while enabled")
        << "Combo1" << QStringList{"Command6"} << false << QStringList{"Command6", "Command3", "txtfields(2)"};
    QTest::newRow("backward to DETTAGLI while enabled")
        << "Command3" << QStringList{"Command6"} << true << QStringList{"Command6", "Combo1", "txtfields(3)"};
    QTest::newRow("forward into and out of Text1 while shown")
        << "Picture5" << QStringList{"Text1"} << false << QStringList{"Command7", "Text1", "txtfields(1)"};
    QTest::newRow("backward into and out of Text1 while shown")
        << "txtfields(1)" << QStringList{"Text1"} << true << QStringList{"Text1", "Command7", "Picture5"};
    // Reaching a field clears the window: DETTAGLI and the text are gone after it.
    QTest::newRow("forward past a field that clears")
        << "Commandesci" << QStringList{"Command6", "Text1"} << false
        << QStringList{"txtfields(3)", "Combo1", "Command3", "txtfields(2)", "Picture5", "Command7", "txtfields(1)"};
}

void TabCycleTest::cycle()
{
    QFETCH(QString, start);
    QFETCH(QStringList, shown);
    QFETCH(bool, backwards);
    QFETCH(QStringList, expected);

    auto window = testsupport::showWindow();
    testsupport::control(*window, start)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(testsupport::focusedControl(*window), start);
    for (const QString& name : shown) {
        QWidget* widget = testsupport::control(*window, name);
        widget->setEnabled(true);
        widget->show();
    }

    for (const QString& next : expected) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (backwards)
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(focused, Qt::Key_Tab);
        QCOMPARE(testsupport::focusedControl(*window), next);
    }
}

void TabCycleTest::labelsNeverTakeFocus()
{
    auto window = testsupport::showWindow();
    const auto labels = window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(labels.size(), 14);
    for (QLabel* label : labels) {
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(testsupport::focusedControl(*window), QStringLiteral("txtfields(1)"));
    }
}

QTEST_MAIN(TabCycleTest)
#include "tst_tabcycle.moc"
