// Taking a result along: Ctrl+C in an input field puts the detail line, or
// what the mouse selected in it, on the desktop's clipboard, read back as
// another program reads it, with single blanks between its words and none at
// either end. The field keeps the focus, the window shows what it showed,
// and with no detail line to see the clipboard keeps its text.
#include "tests/support/WindowFixture.h"
#include "tests/ui/SystemClipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

using namespace testsupport;

namespace {

// As they go to the clipboard: single blanks, none at either end.
const QString kRomaLine = QStringLiteral("Comune di Roma, Provincia di Roma (RM) Regione: Lazio CAP: 00100"
                                         " Prefisso telefonico: 06 - Codice ASL: 120201 <CAPOLUOGO>");
const QString kMilanoLine = QStringLiteral("Comune di Milano, Provincia di Milano (MI) Regione: Lombardia CAP: 20100"
                                           " Prefisso telefonico: 02 - Codice ASL: 030201 <CAPOLUOGO>");
const QString kPomaranceLine = QStringLiteral("Comune di Pomarance, Provincia di Pisa (PI) Regione: Toscana CAP: 56045"
                                              " Prefisso telefonico: 0588 - Codice ASL: 090501");
const QString kFranciaLine = QStringLiteral("Stato Francia < Europa > (FRA) Z110");

// What another program left on the clipboard.
const QString kEarlierText = QStringLiteral("testo copiato prima");

// Where the label draws the boundary before character `position` of its
// text, half a line down: a plain-text label lays its text out as a
// document of its own font, wrapped at words to the width of its contents,
// from their top left.
QPoint boundaryIn(const QLabel& label, int position)
{
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(label.text());
    document.setTextWidth(label.contentsRect().width());
    document.documentLayout()->documentSize();

    const QTextBlock block = document.findBlock(position);
    const QTextLayout* layout = block.layout();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    const QPointF point = layout->position() + QPointF(line.cursorToX(inBlock), line.y() + line.height() / 2);
    return label.contentsRect().topLeft() + point.toPoint();
}

} // namespace

class tst_Copy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void copy_data();
    void copy();

private:
    // Drags the mouse over `text` in the detail line, then right-clicks on it.
    void selectInDetailLine(const QString& text);

    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_Copy::initTestCase()
{
    QString error;
    QVERIFY2(openGazetteer(m_dir.filePath(QStringLiteral("comuni1.MDB")),
                           QString::fromUtf8(kFixtureRows) + QString::fromUtf8(kCapTableRows), &error),
             qPrintable(error));
    m_window = showWindow();
}

void tst_Copy::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

void tst_Copy::copy_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<QString>("mouseSelects");
    QTest::addColumn<int>("fieldSelectionStart");
    QTest::addColumn<int>("fieldSelectionLength");
    // Null when nothing may be copied.
    QTest::addColumn<QString>("copied");

    QTest::newRow("roma: the whole line") << 1 << QStringList{"roma"} << QString() << 0 << 0 << kRomaLine;
    QTest::newRow("20123, a city of many CAPs: its line")
        << 2 << QStringList{"20123"} << QString() << 0 << 0 << kMilanoLine;
    QTest::newRow("pomarance, not a capoluogo: its line")
        << 1 << QStringList{"pomarance"} << QString() << 0 << 0 << kPomaranceLine;
    QTest::newRow("0033, a state: its line") << 3 << QStringList{"0033"} << QString() << 0 << 0 << kFranciaLine;
    QTest::newRow("no details shown: a summary over a line kept hidden")
        << 1 << QStringList{"roma", "pom*"} << QString() << 0 << 0 << QString();
    QTest::newRow("a selection in the field: the field copies it")
        << 1 << QStringList{"roma"} << QString() << 1 << 2 << QStringLiteral("om");
    QTest::newRow("00100 selected in the line with the mouse")
        << 1 << QStringList{"roma"} << QStringLiteral("00100") << 0 << 0 << QStringLiteral("00100");
    QTest::newRow("a selection over a double blank: one blank")
        << 1 << QStringList{"roma"} << QStringLiteral("(RM)  Regione") << 0 << 0 << QStringLiteral("(RM) Regione");
    QTest::newRow("selections in the line and in the field: the field's")
        << 1 << QStringList{"roma"} << QStringLiteral("00100") << 0 << 4 << QStringLiteral("roma");
}

void tst_Copy::selectInDetailLine(const QString& text)
{
    QLabel& label = *m_window->Label3;
    const int start = label.text().indexOf(text);
    QVERIFY2(start >= 0, qPrintable(QStringLiteral("\"%1\" is not in the detail line").arg(text)));
    QWindow* window = m_window->windowHandle();
    const QPoint from = label.mapTo(m_window.get(), boundaryIn(label, start) + QPoint(1, 0));
    const QPoint to = label.mapTo(m_window.get(), boundaryIn(label, start + int(text.size())) - QPoint(1, 0));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QTest::mouseClick(window, Qt::RightButton, {}, (from + to) / 2);
}

void tst_Copy::copy()
{
    QFETCH(int, field);
    QFETCH(QStringList, searches);
    QFETCH(QString, mouseSelects);
    QFETCH(int, fieldSelectionStart);
    QFETCH(int, fieldSelectionLength);
    QFETCH(QString, copied);

    QGuiApplication::clipboard()->setText(kEarlierText);
    QCOMPARE(systemClipboardText(), kEarlierText);

    // A first visit to the field, which clears the window, then the searches.
    QLineEdit* const input = m_window->txtfields[field];
    m_window->Combo1->setFocus(Qt::OtherFocusReason);
    clickInto(input);
    for (const QString& search : searches) {
        input->selectAll();
        typeText(input, search);
        pressEnter(input);
    }

    if (!mouseSelects.isEmpty()) {
        const testsupport::Display before = displayOf(*m_window);
        const Outcome outcome = watch(*m_window, [&] { selectInDetailLine(mouseSelects); });
        QVERIFY2(!outcome.waited, "the mouse started a timed reset");
        QCOMPARE(displayOf(*m_window), before);
        QCOMPARE(m_window->Label3->selectedText(), mouseSelects);
        QVERIFY2(!QApplication::activePopupWidget(), "a context menu appeared");
        QCOMPARE(focusedControl(*m_window), input->objectName());
    }
    QTest::keyClick(input, Qt::Key_Home);
    for (int step = 0; step < fieldSelectionStart; ++step)
        QTest::keyClick(input, Qt::Key_Right);
    for (int step = 0; step < fieldSelectionLength; ++step)
        QTest::keyClick(input, Qt::Key_Right, Qt::ShiftModifier);

    const testsupport::Display before = displayOf(*m_window);
    const Outcome outcome = watch(*m_window, [&] { QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier); });
    QVERIFY2(!outcome.waited, "Ctrl+C started a timed reset");
    QCOMPARE(displayOf(*m_window), before);
    QCOMPARE(focusedControl(*m_window), input->objectName());
    QCOMPARE(systemClipboardText(), copied.isNull() ? kEarlierText : copied);
}

QTEST_MAIN(tst_Copy)
#include "tst_copy.moc"
