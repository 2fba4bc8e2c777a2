// Reading the gazetteer's CSVs: what RFC 4180 allows is read exactly, and
// whatever it does not allow is refused at the right line.
#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"

#include <QTest>

using mkgazetteer::CsvTable;
using mkgazetteer::GeneratorError;

class tst_CsvTable : public QObject {
    Q_OBJECT

private slots:
    void readsRecords_data();
    void readsRecords();
    void refusesMalformedText_data();
    void refusesMalformedText();
    void findsColumnsByName();
};

void tst_CsvTable::readsRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QList<int>>("lines");

    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("plain fields") << QByteArray("a,b\n1,2\n3,4\n") << ab << QList<QStringList>{{"1", "2"}, {"3", "4"}}
                                  << QList<int>{2, 3};
    QTest::newRow("last record without line break")
        << QByteArray("a,b\n1,2") << ab << QList<QStringList>{{"1", "2"}} << QList<int>{2};
    QTest::newRow("CRLF line ends") << QByteArray("a,b\r\n1,2\r\n3,4\r\n") << ab
                                    << QList<QStringList>{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
    QTest::newRow("comma inside quotes") << QByteArray("a,b\n\"x, y\",2\n") << ab << QList<QStringList>{{"x, y", "2"}}
                                         << QList<int>{2};
    QTest::newRow("doubled quote") << QByteArray("a,b\n\"say \"\"ciao\"\"\",\"\"\"\"\n") << ab
                                   << QList<QStringList>{{"say \"ciao\"", "\""}} << QList<int>{2};
    QTest::newRow("empty fields, quoted or not") << QByteArray("a,b,c\n\"\",,x\n,,\n") << QStringList{"a", "b", "c"}
                                                 << QList<QStringList>{{"", "", "x"}, {"", "", ""}} << QList<int>{2, 3};
    QTest::newRow("line break inside quotes moves the line count")
        << QByteArray("a,b\n\"one\ntwo\",2\n3,4\n") << ab << QList<QStringList>{{"one\ntwo", "2"}, {"3", "4"}}
        << QList<int>{2, 4};
    QTest::newRow("UTF-8 text after a byte order mark")
        << QByteArray("\xEF\xBB\xBFnome,regione\nAgli\xC3\xA8,Trentino-Alto Adige/S\xC3\xBC"
                      "dtirol\n")
        << QStringList{"nome", "regione"}
        << QList<QStringList>{{QStringLiteral("Agliè"), QStringLiteral("Trentino-Alto Adige/Südtirol")}}
        << QList<int>{2};
    QTest::newRow("header alone") << QByteArray("a,b\n") << ab << QList<QStringList>{} << QList<int>{};
    QTest::newRow("unnamed columns at the end, as ISTAT writes them")
        << QByteArray("a,b,,,\r\n1,2,,,\r\n") << QStringList{"a", "b", "", "", ""}
        << QList<QStringList>{{"1", "2", "", "", ""}} << QList<int>{2};
}

void tst_CsvTable::readsRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, header);
    QFETCH(QList<QStringList>, records);
    QFETCH(QList<int>, lines);

    try {
        const CsvTable table = CsvTable::parse(bytes, QStringLiteral("t.csv"));
        QCOMPARE(table.header(), header);
        QList<QStringList> actualRecords;
        QList<int> actualLines;
        for (const auto& record : table.records()) {
            actualRecords.append(record.fields);
            actualLines.append(record.line);
        }
        QCOMPARE(actualRecords, records);
        QCOMPARE(actualLines, lines);
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

void tst_CsvTable::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty file") << QByteArray() << 1 << "no header row";
    QTest::newRow("a field too few") << QByteArray("a,b\n1,2\n3\n") << 3
                                     << "wrong column count: 1 fields where the header has 2";
    QTest::newRow("a field too many") << QByteArray("a,b\n1,2,3\n") << 2 << "wrong column count: 3 fields";
    QTest::newRow("blank line between records") << QByteArray("a,b\n1,2\n\n3,4\n") << 3 << "wrong column count";
    QTest::newRow("quoted field never closed")
        << QByteArray("a,b\n1,\"open\n2,3\n") << 2 << "quoted field is not closed";
    QTest::newRow("text after a closing quote") << QByteArray("a,b\n\"x\"y,2\n") << 2 << "text after the closing quote";
    QTest::newRow("quote inside an unquoted field")
        << QByteArray("a,b\nx\"y,2\n") << 2 << "double quote inside a field";
    QTest::newRow("carriage return alone") << QByteArray("a,b\r1,2\n") << 1 << "carriage return without a line feed";
    QTest::newRow("Latin-1 byte on line 3") << QByteArray("a,b\n1,2\nCitt\xE0,3\n") << 3 << "not valid UTF-8";
    QTest::newRow("UTF-8 cut short at the end, no final line feed")
        << QByteArray("a,b\n1,2\n3,Citt\xC3") << 3 << "not valid UTF-8";
    // Well-formed in shape, but no character: an overlong slash and a surrogate.
    QTest::newRow("overlong encoding on line 2") << QByteArray("a,b\n\xC0\xAF,2\n") << 2 << "not valid UTF-8";
    QTest::newRow("encoded surrogate on line 2") << QByteArray("a,b\n\xED\xA0\x80,2\n") << 2 << "not valid UTF-8";
    QTest::newRow("column named twice") << QByteArray("a,a\n1,2\n") << 1 << "column \"a\" appears twice";
    QTest::newRow("fault after a record that spans lines")
        << QByteArray("a,b\n\"x\ny\",1\n2\n") << 4 << "wrong column count";
}

void tst_CsvTable::refusesMalformedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, problem);

    try {
        CsvTable::parse(bytes, QStringLiteral("t.csv"));
        QFAIL("the text was accepted");
    } catch (const GeneratorError& error) {
        QCOMPARE(error.file(), QStringLiteral("t.csv"));
        QCOMPARE(error.line(), line);
        QVERIFY2(error.problem().contains(problem), qPrintable(error.problem()));
    }
}

void tst_CsvTable::findsColumnsByName()
{
    const CsvTable table = CsvTable::parse("nome,codice_regione\nLazio,12\n", QStringLiteral("regioni.csv"));
    QCOMPARE(table.column(QStringLiteral("codice_regione")), 1);
    QCOMPARE(table.column(QStringLiteral("nome")), 0);
    try {
        table.column(QStringLiteral("codice"));
        QFAIL("a missing column was found");
    } catch (const GeneratorError& error) {
        QCOMPARE(error.message(), QStringLiteral("regioni.csv:1: missing header column \"codice\""));
    }
}

QTEST_APPLESS_MAIN(tst_CsvTable)
#include "tst_csvtable.moc"
