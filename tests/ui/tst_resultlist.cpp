// The counts behind the result list, and a row without an identifier.
#include "tests/support/WindowFixture.h"

#include "data/DaoError.h"
#include "state/Module1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class tst_ResultList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void counts_data();
    void counts();
    void rowWithoutIdentifierIsAnError();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<frmCAP_PREF> m_window;
};

void tst_ResultList::initTestCase()
{
    QString error;
    QVERIFY2(openGazetteer(m_dir.filePath(QStringLiteral("g.db")), QString::fromUtf8(kFixtureRows), &error),
             qPrintable(error));
    m_window = std::make_unique<frmCAP_PREF>();
}

void tst_ResultList::cleanupTestCase()
{
    m_window.reset();
    resetShared();
}

void tst_ResultList::counts_data()
{
    QTest::addColumn<QString>("comune");
    QTest::addColumn<int>("results");
    QTest::addColumn<int>("comuni");
    QTest::addColumn<int>("stati");
    QTest::addColumn<QString>("lastIdentifier");

    QTest::newRow("capoluogo 0, Null and 2") << "po*" << 4 << 3 << 1 << "9035";
    QTest::newRow("capitals are comuni") << "[mr]*" << 2 << 2 << 0 << "20  ";
    QTest::newRow("one state") << "francia" << 1 << 0 << 1 << "9033";
    QTest::newRow("many rows") << "borgo [0-2]*" << 299 << 299 << 0 << "1298";
    QTest::newRow("refused above the limit, nothing listed") << "borgo*" << 0 << 0 << 0 << "abcd";
}

void tst_ResultList::counts()
{
    QFETCH(QString, comune);
    QFETCH(int, results);
    QFETCH(int, comuni);
    QFETCH(int, stati);
    QFETCH(QString, lastIdentifier);

    Module1::id_scelto = QStringLiteral("abcd");
    m_window->txtfields[1]->setText(comune);
    m_window->ceRca1();
    QCOMPARE(Module1::num_risultati, results);
    QCOMPARE(Module1::num_comuni, comuni);
    QCOMPARE(Module1::num_stati, stati);
    QCOMPARE(Module1::id_scelto.text(), lastIdentifier);
    if (results > 0)
        QCOMPARE(m_window->Combo1->count(), results);
}

void tst_ResultList::rowWithoutIdentifierIsAnError()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY2(openGazetteer(
                 dir.filePath(QStringLiteral("null-id.db")),
                 QStringLiteral("INSERT INTO tab_comuni (idComuni, ComuneoStato) VALUES (1, 'Uno'), (NULL, 'Senza');"),
                 &error),
             qPrintable(error));
    frmCAP_PREF window;
    window.txtfields[1]->setText(QStringLiteral("*"));
    try {
        window.ceRca1();
        QFAIL("a Null identifier was listed");
    } catch (const dao::Error& e) {
        QCOMPARE(e.number(), dao::errors::InvalidUseOfNull);
    }
    // Reopen the shared fixture for any later case.
    QVERIFY2(openGazetteer(m_dir.filePath(QStringLiteral("g.db")), QString::fromUtf8(kFixtureRows), &error),
             qPrintable(error));
}

QTEST_MAIN(tst_ResultList)
#include "tst_resultlist.moc"
