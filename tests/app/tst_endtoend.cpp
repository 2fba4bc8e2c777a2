// The whole program on the real gazetteer, driven only by keys and clicks:
// start-up, a search, a choice in the list, DETTAGLI, a failed search with
// "About" pressed during its wait, and "Esci" during a wait.
#include "app/Module1Main.h"
#include "state/Module1.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

class tst_EndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void searchChooseAndShowDetails();
    void notFoundWithAboutDuringTheWait();
    void esciDuringAWaitEndsTheProgram();

private:
    frmCAP_PREF* window() const { return Module1::frm_principale.data(); }
};

void tst_EndToEnd::initTestCase()
{
    if (!QFileInfo::exists(testsupport::gazetteerFile()))
        QSKIP("the gazetteer has not been built");
    Module1::Main();
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowActive(window()));
    // The first view: caret in the comune field, DETTAGLI disabled, no lamp.
    QTRY_COMPARE(QApplication::focusWidget(), window()->txtfields[1]);
    QVERIFY(!window()->Command6->isEnabled());
    QVERIFY(!window()->Picture1->isVisible() && !window()->Picture2->isVisible());
}

void tst_EndToEnd::searchChooseAndShowDetails()
{
    frmCAP_PREF* w = window();
    QTest::mouseClick(w->txtfields[1], Qt::LeftButton);
    QTest::keyClicks(w->txtfields[1], QStringLiteral("pom*"));
    QTest::keyClick(w->txtfields[1], Qt::Key_Return);

    QVERIFY(w->Text1->isVisible());
    QVERIFY2(w->Text1->toPlainText().startsWith(QLatin1String("13 COMUNI TROVATI con i parametri inseriti.")),
             qPrintable(w->Text1->toPlainText()));
    QVERIFY(w->Picture2->isVisible());
    QVERIFY(w->Command6->isEnabled());
    QCOMPARE(w->Combo1->count(), 13);

    // Choose the third entry from the drop-down list with the keyboard.
    const QString third = w->Combo1->itemText(2);
    // The arrow at the right end opens the list; the rest is the editable text.
    QTest::mouseClick(w->Combo1, Qt::LeftButton, {}, QPoint(w->Combo1->width() - 6, w->Combo1->height() / 2));
    QAbstractItemView* list = w->Combo1->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w->Combo1->currentText(), third);
    // Choosing shows nothing by itself.
    QVERIFY(w->Text1->toPlainText().startsWith(QLatin1String("13 COMUNI")));

    QTest::mouseClick(w->Command6, Qt::LeftButton);
    const QString name = third.mid(7);
    QVERIFY(!w->Text1->isVisible());
    QVERIFY(w->Label3->isVisible());
    QVERIFY2(w->Label3->text().startsWith(QStringLiteral("Comune di %1, Provincia di ").arg(name)),
             qPrintable(w->Label3->text()));
    QVERIFY(w->Label3->text().contains(QLatin1String(" Regione: ")));
    QVERIFY(w->Picture2->isVisible());
}

void tst_EndToEnd::notFoundWithAboutDuringTheWait()
{
    frmCAP_PREF* w = window();
    QTest::mouseClick(w->txtfields[1], Qt::LeftButton);
    QVERIFY(w->Label3->text().isEmpty()); // the click into the field cleared the window
    QTest::keyClicks(w->txtfields[1], QStringLiteral("Zzyzx"));

    QString duringWait;
    QString aboutDuringWait;
    bool redLampDuringWait = false;
    QTimer::singleShot(500, w, [&] {
        duringWait = w->Text1->toPlainText();
        redLampDuringWait = w->Picture1->isVisible();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        aboutDuringWait = w->Text1->toPlainText();
    });
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(w->txtfields[1], Qt::Key_Return); // returns when the wait is over
    QVERIFY(clock.elapsed() >= 2000);

    QCOMPARE(duringWait, QStringLiteral("Nessun comune trovato con comune = 'Zzyzx', riprova!"));
    QVERIFY(redLampDuringWait);
    QVERIFY(aboutDuringWait.startsWith(QLatin1String("---[ Tarvosil2 ]---")));
    // The end of the wait clears whatever the window shows.
    QVERIFY(!w->Text1->isVisible());
    QVERIFY(w->Text1->toPlainText().isEmpty());
    QVERIFY(w->txtfields[1]->text().isEmpty());
    QVERIFY(!w->Picture1->isVisible() && !w->Picture2->isVisible());
    QVERIFY(!w->Command6->isEnabled());
}

void tst_EndToEnd::esciDuringAWaitEndsTheProgram()
{
    frmCAP_PREF* w = window();
    QTest::mouseClick(w->txtfields[2], Qt::LeftButton);
    // Enter in the empty CAP field: the prompt and its two-second wait.
    QTimer::singleShot(0, w, [w] { QTest::keyClick(w->txtfields[2], Qt::Key_Return); });
    QTimer::singleShot(500, w, [w] { QTest::mouseClick(w->Commandesci, Qt::LeftButton); });
    QTimer watchdog;
    watchdog.callOnTimeout(qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY2(clock.elapsed() < 1900, "the program waited for the reset before ending");
    // Everything was released once the event loop had ended.
    QVERIFY(!Module1::frm_principale);
    QVERIFY(!Module1::db_comuni && !Module1::rs_ricerca);
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
