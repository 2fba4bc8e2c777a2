// The result list entry and the identifier read back from a list text.
#include "lookup/ListEntry.h"

#include <QTest>

#include <optional>

using dao::FieldValue;

class tst_ListEntry : public QObject {
    Q_OBJECT

private slots:
    void listEntry_data();
    void listEntry();
    void identifierFromEntry_data();
    void identifierFromEntry();
    void entryReadsBackItsIdentifier();
};

void tst_ListEntry::listEntry_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<FieldValue>("name");
    QTest::addColumn<QString>("entry");

    QTest::newRow("one digit, four blanks before the hyphen")
        << "5" << FieldValue(QStringLiteral("Roma")) << "5    - Roma";
    QTest::newRow("three digits") << "123" << FieldValue(QStringLiteral("Pomarance")) << "123  - Pomarance";
    QTest::newRow("four digits, one blank") << "1234" << FieldValue(QStringLiteral("Forlì")) << "1234 - Forlì";
    QTest::newRow("longer identifier cut to four") << "12345" << FieldValue(QStringLiteral("X")) << "1234 - X";
    QTest::newRow("Null name ends with the separator") << "7" << FieldValue() << "7    - ";
    QTest::newRow("empty name ends with the separator") << "7" << FieldValue(QString()) << "7    - ";
    QTest::newRow("empty identifier is four blanks") << "" << FieldValue(QStringLiteral("X")) << "     - X";

    // An identifier stored as text: the field holds characters, never half of one.
    const FieldValue roma(QStringLiteral("Roma"));
    QTest::newRow("pair at the cut stays whole")
        << QStringLiteral("abc\U0001D53Dd") << roma << QStringLiteral("abc\U0001D53D - Roma");
    QTest::newRow("four characters beyond the BMP are kept")
        << QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600") << roma
        << QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600 - Roma");
    QTest::newRow("character beyond the BMP counts as one when filling")
        << QStringLiteral("\U0001F600") << roma << QStringLiteral("\U0001F600    - Roma");
    QTest::newRow("lone surrogate counts as a character") << QString(QChar(0xD800)) + QStringLiteral("abcd") << roma
                                                          << QString(QChar(0xD800)) + QStringLiteral("abc - Roma");
}

void tst_ListEntry::listEntry()
{
    QFETCH(QString, identifier);
    QFETCH(FieldValue, name);
    QFETCH(QString, entry);

    lookup::IdentifierField field;
    field = identifier;
    QCOMPARE(lookup::listEntry(field, name), entry);
}

void tst_ListEntry::identifierFromEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("identifier");

    const std::optional<qint64> none;
    QTest::newRow("entry of a one-digit identifier") << "7   - X" << std::optional<qint64>(7);
    QTest::newRow("entry of a four-digit identifier") << "9033 - Francia" << std::optional<qint64>(9033);
    QTest::newRow("typed digits") << "12" << std::optional<qint64>(12);
    QTest::newRow("leading blanks") << "  12" << std::optional<qint64>(12);
    QTest::newRow("leading zeros") << "0012" << std::optional<qint64>(12);
    QTest::newRow("five digits, first four count") << "12345" << std::optional<qint64>(1234);
    QTest::newRow("letters") << "abc" << none;
    QTest::newRow("digits then a letter") << "12a" << none;
    QTest::newRow("inner blank") << "1 2" << none;
    QTest::newRow("sign") << "-12" << none;
    QTest::newRow("plus sign") << "+12" << none;
    QTest::newRow("blanks only") << "    " << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("tab is not a blank") << "\t12" << none;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << none;
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF11") << none;
    QTest::newRow("emoji counts as one character") << QString::fromUtf8("\U0001F600") + "12" << none;
    QTest::newRow("digits before an emoji in the fourth place") << "123" + QString::fromUtf8("\U0001F600") << none;
}

void tst_ListEntry::identifierFromEntry()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, identifier);

    QCOMPARE(lookup::identifierFromEntry(text), identifier);
}

void tst_ListEntry::entryReadsBackItsIdentifier()
{
    for (const qint64 id : {1, 9, 10, 99, 100, 999, 1000, 9999}) {
        lookup::IdentifierField field;
        field = QString::number(id);
        const QString entry = lookup::listEntry(field, FieldValue(QStringLiteral("Nome")));
        QCOMPARE(entry.indexOf(QStringLiteral(" - ")), 4);
        QCOMPARE(lookup::identifierFromEntry(entry), std::optional<qint64>(id));
    }
}

QTEST_GUILESS_MAIN(tst_ListEntry)
#include "tst_listentry.moc"
