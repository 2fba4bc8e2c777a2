// The import of ISTAT's list of comuni into the gazetteer's CSVs, on small
// files in ISTAT's own format: each kind of change is reported and written as
// a maintainer expects, identifiers stay with their places, and a damaged
// file stops the import with its line and leaves every CSV as it was.
#include "tests/gazetteer/IstatFixture.h"
#include "tests/support/FileState.h"

#include "gazetteer/mkgazetteer/CommandLine.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/IstatImport.h"
#include "gazetteer/mkgazetteer/IstatList.h"
#include "gazetteer/mkgazetteer/SourceData.h"

#include <QDir>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using gazetteertest::IstatEncoding;
using gazetteertest::IstatRow;
using mkgazetteer::GeneratorError;

using IstatRows = std::vector<IstatRow>;
Q_DECLARE_METATYPE(IstatRows)

namespace {

const QString kLirio = QStringLiteral("1,018082,Lirio,Pavia,PV,03,27040,27040,0385,030328,0,E608");
const QString kCastegnero = QStringLiteral("2,024027,Castegnero,Vicenza,VI,05,36020,36020,0444,050508,0,C056");
const QString kNanto = QStringLiteral("3,024071,Nanto,Vicenza,VI,05,36024,36024,0444,050508,0,F838");
const QString kSavogna
    = QStringLiteral("4,031022,Savogna d'Isonzo-Sovodnje ob Soči,Gorizia,GO,06,34070,34070,0481,060207,0,I479");
const QString kOlbia = QStringLiteral("5,090047,Olbia,Sassari,SS,20,07026,07026,0789,200108,0,G015");
const QStringList kOurs = {kLirio, kCastegnero, kNanto, kSavogna, kOlbia};

const IstatRow kIstatLirio{"018082", "Lirio", "Pavia", "PV", "03", "0", "E608"};
const IstatRow kIstatCastegnero{"024027", "Castegnero", "Vicenza", "VI", "05", "0", "C056"};
const IstatRow kIstatNanto{"024071", "Nanto", "Vicenza", "VI", "05", "0", "F838"};
const IstatRow kIstatSavogna{"031022", QStringLiteral("Savogna d'Isonzo-Sovodnje ob Soči"), "Gorizia", "GO", "06", "0",
                             "I479"};
const IstatRow kIstatOlbia{"090047", "Olbia", "Sassari", "SS", "20", "0", "G015"};
const IstatRow kIstatCastegneroNanto{"024129", "Castegnero Nanto", "Vicenza", "VI", "05", "0", "M439"};
const IstatRow kIstatGambugliano{"024044", "Gambugliano", "Vicenza", "VI", "05", "0", "D902"};
const IstatRows kIstatBase = {kIstatLirio, kIstatCastegnero, kIstatNanto, kIstatSavogna, kIstatOlbia};

IstatRows withOlbia(const IstatRow& olbia)
{
    return {kIstatLirio, kIstatCastegnero, kIstatNanto, kIstatSavogna, olbia};
}

IstatRows withLirio(const IstatRow& lirio)
{
    return {lirio, kIstatCastegnero, kIstatNanto, kIstatSavogna, kIstatOlbia};
}

const QStringList kGazetteerFiles = {QStringLiteral("comuni.csv"), QStringLiteral("regioni.csv"),
                                     QStringLiteral("stati.csv"), QStringLiteral("aziende_sanitarie.csv")};

// A gazetteer directory and an ISTAT file in a temporary directory.
class Workspace {
public:
    Workspace() { QDir(m_dir.path()).mkdir(QStringLiteral("gazetteer")); }

    bool prepare(const QStringList& ours, const IstatRows& rows, IstatEncoding encoding = IstatEncoding::Utf8,
                 int firstStateId = 9001)
    {
        return gazetteertest::writeGazetteer(gazetteer(), ours, firstStateId) && setIstat(rows, encoding);
    }

    bool setIstat(const IstatRows& rows, IstatEncoding encoding = IstatEncoding::Utf8)
    {
        return gazetteertest::writeBytes(istatFile(), gazetteertest::istatFile(rows, encoding));
    }

    QString gazetteer() const { return QDir(m_dir.path()).filePath(QStringLiteral("gazetteer")); }
    QString istatFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("istat.csv")); }
    QString file(const QString& name) const { return QDir(gazetteer()).filePath(name); }

    QString run(bool dryRun = false, const QStringList& replaces = {}) const
    {
        QStringList arguments;
        if (dryRun)
            arguments.append(QStringLiteral("--dry-run"));
        for (const QString& r : replaces)
            arguments << QStringLiteral("--replaces") << r;
        arguments << istatFile() << gazetteer();
        return mkgazetteer::runIstatImport(
            mkgazetteer::parseCommandLine(QStringList{QStringLiteral("mkgazetteer"), mkgazetteer::kImportCommand}
                                          + arguments)
                .import);
    }

    QStringList comuniLines() const
    {
        QStringList lines = QString::fromUtf8(gazetteertest::readBytes(file(QStringLiteral("comuni.csv"))))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    // Every file's hash and the directory's names: what "left alone" means.
    QStringList state() const
    {
        const QStringList names = testsupport::directoryListing(gazetteer());
        QStringList state = names;
        for (const QString& name : names)
            state.append(QString::fromLatin1(testsupport::fileHash(file(name)).toHex()));
        return state;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

class tst_IstatImport : public QObject {
    Q_OBJECT

private slots:
    void readsEveryEncodingIstatUses_data();
    void readsEveryEncodingIstatUses();
    void reportsAndWritesEachChange_data();
    void reportsAndWritesEachChange();
    void newComuneWithoutCapIsRefusedByTheBuild();
    void identifiersSurviveAnImportAndItsReverse();
    void numbersOfAbolishedComuniAreNeverReused();
    void newNumbersStayBelowTheStates();
    void maintainerNamesTheReplacedComuni_data();
    void maintainerNamesTheReplacedComuni();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void commandLine_data();
    void commandLine();
};

void tst_IstatImport::readsEveryEncodingIstatUses_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("encodingName");
    QTest::addColumn<QString>("savogna");

    QTest::newRow("Windows-1252 writes ? for a letter it lacks") << int(IstatEncoding::Windows1252) << "Windows-1252"
                                                                 << "Savogna d'Isonzo-Sovodnje ob So?i";
    QTest::newRow("UTF-8") << int(IstatEncoding::Utf8) << "UTF-8"
                           << "Savogna d'Isonzo-Sovodnje ob Soči";
    QTest::newRow("UTF-8 with a byte order mark") << int(IstatEncoding::Utf8WithBom) << "UTF-8 with a byte order mark"
                                                  << "Savogna d'Isonzo-Sovodnje ob Soči";
}

void tst_IstatImport::readsEveryEncodingIstatUses()
{
    QFETCH(int, encoding);
    QFETCH(QString, encodingName);
    QFETCH(QString, savogna);

    IstatRows rows = kIstatBase;
    rows[4].nome = QStringLiteral("Alà dei Sardi"); // a letter Windows-1252 holds
    const QByteArray bytes = gazetteertest::istatFile(rows, IstatEncoding(encoding));
    try {
        const mkgazetteer::IstatList list = mkgazetteer::parseIstatList(bytes, QStringLiteral("istat.csv"));
        QCOMPARE(mkgazetteer::encodingName(list.encoding), encodingName);
        QCOMPARE(list.comuni.size(), rows.size());
        QCOMPARE(list.comuni[3].nome, savogna);
        QCOMPARE(list.comuni[4].nome, QStringLiteral("Alà dei Sardi"));
        // The header spans lines 1 to 3: the first comune is on line 4.
        QCOMPARE(list.comuni[0].line, 4);
        QCOMPARE(list.comuni[0].istat, QStringLiteral("018082"));
        QCOMPARE(list.comuni[0].codiceCatastale, QStringLiteral("E608"));
        QCOMPARE(list.regioni.at(QStringLiteral("06")), QStringLiteral("Friuli-Venezia Giulia"));
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

void tst_IstatImport::reportsAndWritesEachChange_data()
{
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<IstatRows>("istat");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("reportLines");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("same list: nothing changes")
        << kOurs << kIstatBase << int(IstatEncoding::Utf8)
        << QStringList{"Summary: 0 added, 0 removed, 0 renamed, 0 renumbered, 0 moved to another province or region, "
                       "0 capital flags changed, 0 cadastral codes changed, 0 names kept",
                       "Nothing to write: the gazetteer is up to date."}
        << kOurs;

    QTest::newRow("name the file could not encode keeps ours")
        << kOurs << kIstatBase << int(IstatEncoding::Windows1252)
        << QStringList{"0 renamed", "1 names kept",
                       "4 Savogna d'Isonzo-Sovodnje ob Soči: the file writes \"Savogna d'Isonzo-Sovodnje ob So?i\""}
        << kOurs;

    QTest::newRow("merger")
        << kOurs << IstatRows{kIstatLirio, kIstatCastegneroNanto, kIstatSavogna, kIstatOlbia}
        << int(IstatEncoding::Utf8)
        << QStringList{"1 added, 2 removed", "Castegnero Nanto in place of Castegnero and Nanto",
                       "6 Castegnero Nanto [ISTAT 024129, cadastral M439] Vicenza (VI), region 05: proposed CAP 36020, "
                       "all CAPs 36020 36024, prefix 0444, ASL 050508, from Castegnero (id 2) and Nanto (id 3)",
                       "2 Castegnero [ISTAT 024027, cadastral C056] Vicenza (VI), region 05",
                       "3 Nanto [ISTAT 024071, cadastral F838] Vicenza (VI), region 05"}
        << QStringList{kLirio, "6,024129,Castegnero Nanto,Vicenza,VI,05,36020,36020 36024,0444,050508,0,M439", kSavogna,
                       kOlbia};

    QTest::newRow("split")
        << QStringList{kLirio, "2,024129,Castegnero Nanto,Vicenza,VI,05,36020,36020 36024,0444,050508,0,M439", kSavogna,
                       kOlbia}
        << kIstatBase << int(IstatEncoding::Utf8)
        << QStringList{"2 added, 1 removed", "Castegnero and Nanto in place of Castegnero Nanto",
                       "6 Castegnero [ISTAT 024027, cadastral C056] Vicenza (VI), region 05: proposed CAP 36020, all "
                       "CAPs 36020 36024, prefix 0444, ASL 050508, from Castegnero Nanto (id 2); REVIEW: Castegnero "
                       "Nanto is split: keep only this part's CAPs",
                       "7 Nanto [ISTAT 024071"}
        << QStringList{kLirio, "6,024027,Castegnero,Vicenza,VI,05,36020,36020 36024,0444,050508,0,C056",
                       "7,024071,Nanto,Vicenza,VI,05,36020,36020 36024,0444,050508,0,F838", kSavogna, kOlbia};

    QTest::newRow("rename") << kOurs << withLirio({"018082", "Lirio Pavese", "Pavia", "PV", "03", "0", "E608"})
                            << int(IstatEncoding::Utf8)
                            << QStringList{"0 added, 0 removed, 1 renamed, 0 renumbered", "1 Lirio -> Lirio Pavese"}
                            << QStringList{"1,018082,Lirio Pavese,Pavia,PV,03,27040,27040,0385,030328,0,E608",
                                           kCastegnero, kNanto, kSavogna, kOlbia};

    QTest::newRow("renumbering matched by cadastral code")
        << kOurs << withOlbia({"113047", "Olbia", "Sassari", "SS", "20", "0", "G015"}) << int(IstatEncoding::Utf8)
        << QStringList{"0 added, 0 removed, 0 renamed, 1 renumbered",
                       "5 Olbia [cadastral G015]: ISTAT 090047 -> 113047"}
        << QStringList{kLirio, kCastegnero, kNanto, kSavogna,
                       "5,113047,Olbia,Sassari,SS,20,07026,07026,0789,200108,0,G015"};

    QTest::newRow("province move")
        << kOurs << withOlbia({"090047", "Olbia", "Gallura Nord-Est Sardegna", "OT", "20", "0", "G015"})
        << int(IstatEncoding::Utf8)
        << QStringList{"1 moved to another province or region",
                       "5 Olbia: Sassari (SS), region 20 -> Gallura Nord-Est Sardegna (OT), region 20"}
        << QStringList{kLirio, kCastegnero, kNanto, kSavogna,
                       "5,090047,Olbia,Gallura Nord-Est Sardegna,OT,20,07026,07026,0789,200108,0,G015"};

    QTest::newRow("capital flag") << kOurs << withOlbia({"090047", "Olbia", "Sassari", "SS", "20", "1", "G015"})
                                  << int(IstatEncoding::Utf8)
                                  << QStringList{"0 moved to another province or region, 1 capital flags changed",
                                                 "5 Olbia: 0 -> 1"}
                                  << QStringList{kLirio, kCastegnero, kNanto, kSavogna,
                                                 "5,090047,Olbia,Sassari,SS,20,07026,07026,0789,200108,1,G015"};

    QTest::newRow("cadastral code corrected, matched by ISTAT code")
        << kOurs << withLirio({"018082", "Lirio", "Pavia", "PV", "03", "0", "E609"}) << int(IstatEncoding::Utf8)
        << QStringList{"0 added, 0 removed", "1 cadastral codes changed", "1 Lirio: E608 -> E609"}
        << QStringList{"1,018082,Lirio,Pavia,PV,03,27040,27040,0385,030328,0,E609", kCastegnero, kNanto, kSavogna,
                       kOlbia};

    QTest::newRow("new comune with nothing to propose from")
        << kOurs << IstatRows{kIstatCastegnero, kIstatGambugliano, kIstatNanto, kIstatSavogna, kIstatOlbia}
        << int(IstatEncoding::Utf8)
        << QStringList{"1 added, 1 removed",
                       "6 Gambugliano [ISTAT 024044, cadastral D902] Vicenza (VI), region 05; REVIEW: no CAP, prefix "
                       "or ASL code",
                       "1 Lirio [ISTAT 018082, cadastral E608] Pavia (PV), region 03"}
        << QStringList{kCastegnero, "6,024044,Gambugliano,Vicenza,VI,05,,,,,0,D902", kNanto, kSavogna, kOlbia};
}

void tst_IstatImport::reportsAndWritesEachChange()
{
    QFETCH(QStringList, ours);
    QFETCH(IstatRows, istat);
    QFETCH(int, encoding);
    QFETCH(QStringList, reportLines);
    QFETCH(QStringList, written);

    Workspace workspace;
    QVERIFY(workspace.prepare(ours, istat, IstatEncoding(encoding)));
    try {
        const QStringList before = workspace.state();
        const QString dryRun = workspace.run(true);
        QCOMPARE(workspace.state(), before);

        const QString report = workspace.run();
        QCOMPARE(report.section(QStringLiteral("\n\n"), 0, -2), dryRun.section(QStringLiteral("\n\n"), 0, -2));
        for (const QString& line : reportLines)
            QVERIFY2(report.contains(line), qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(line, report)));
        QCOMPARE(workspace.comuniLines(), written);
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

// ISTAT holds no CAP: the build must not ship a comune that has none.
void tst_IstatImport::newComuneWithoutCapIsRefusedByTheBuild()
{
    Workspace workspace;
    QVERIFY(workspace.prepare(kOurs, {kIstatCastegneroNanto, kIstatGambugliano, kIstatSavogna, kIstatOlbia}));
    try {
        workspace.run();
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
    try {
        mkgazetteer::readSourceData(workspace.gazetteer());
        QFAIL("the build accepted a comune without a CAP");
    } catch (const GeneratorError& error) {
        QVERIFY2(error.problem().contains(QStringLiteral("missing value in column \"cap\"")),
                 qPrintable(error.message()));
    }
}

void tst_IstatImport::identifiersSurviveAnImportAndItsReverse()
{
    Workspace workspace;
    QVERIFY(workspace.prepare(kOurs, kIstatBase));
    const QByteArray original = gazetteertest::readBytes(workspace.file(QStringLiteral("comuni.csv")));
    const IstatRows merged = {kIstatLirio, kIstatCastegneroNanto, kIstatSavogna, kIstatOlbia};
    try {
        workspace.run();
        QVERIFY(workspace.setIstat(merged));
        workspace.run();
        QVERIFY(workspace.comuniLines().contains(
            QStringLiteral("6,024129,Castegnero Nanto,Vicenza,VI,05,36020,36020 36024,0444,050508,0,M439")));

        // Back again: the abolished comuni come back with their numbers and
        // all that ISTAT does not hold; the merged one keeps its number retired.
        QVERIFY(workspace.setIstat(kIstatBase));
        const QString report = workspace.run();
        QVERIFY2(report.contains(QStringLiteral("2 Castegnero [ISTAT 024027, cadastral C056] Vicenza (VI), region 05: "
                                                "abolished before, takes back its number")),
                 qPrintable(report));
        QCOMPARE(gazetteertest::readBytes(workspace.file(QStringLiteral("comuni.csv"))), original);
        QCOMPARE(
            QString::fromUtf8(gazetteertest::readBytes(workspace.file(QStringLiteral("comuni_soppressi.csv")))),
            QString::fromUtf8(gazetteertest::kComuniHeader)
                + QStringLiteral("6,024129,Castegnero Nanto,Vicenza,VI,05,36020,36020 36024,0444,050508,0,M439\n"));

        QVERIFY(workspace.setIstat(merged));
        workspace.run();
        QVERIFY(workspace.comuniLines().contains(
            QStringLiteral("6,024129,Castegnero Nanto,Vicenza,VI,05,36020,36020 36024,0444,050508,0,M439")));
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

void tst_IstatImport::numbersOfAbolishedComuniAreNeverReused()
{
    Workspace workspace;
    // Olbia has the highest number; once abolished, its number stays its own.
    QVERIFY(workspace.prepare(kOurs, {kIstatLirio, kIstatCastegnero, kIstatNanto, kIstatSavogna}));
    try {
        workspace.run();
        QVERIFY(workspace.setIstat({kIstatLirio, kIstatCastegnero, kIstatGambugliano, kIstatNanto, kIstatSavogna}));
        workspace.run();
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QVERIFY(workspace.comuniLines().contains(QStringLiteral("6,024044,Gambugliano,Vicenza,VI,05,,,,,0,D902")));
}

void tst_IstatImport::newNumbersStayBelowTheStates()
{
    Workspace workspace;
    QStringList ours = kOurs;
    ours.last() = QStringLiteral("8999,090047,Olbia,Sassari,SS,20,07026,07026,0789,200108,0,G015");
    IstatRows rows = kIstatBase;
    rows.push_back(kIstatGambugliano);
    QVERIFY(workspace.prepare(ours, rows, IstatEncoding::Utf8, 9000));
    const QStringList before = workspace.state();
    try {
        workspace.run();
        QFAIL("a comune was numbered among the states");
    } catch (const GeneratorError& error) {
        QVERIFY2(
            error.problem().contains(QStringLiteral("no number left for Gambugliano: comuni are numbered up to 8999")),
            qPrintable(error.message()));
    }
    QCOMPARE(workspace.state(), before);
}

void tst_IstatImport::maintainerNamesTheReplacedComuni_data()
{
    QTest::addColumn<QString>("replaces");
    QTest::addColumn<QString>("expected"); // a report line, or the error's problem

    QTest::newRow("by name") << "Gambugliano=Nanto"
                             << "proposed CAP 36024, all CAPs 36024, prefix 0444, ASL 050508, from Nanto (id 3) "
                                "(as named)";
    QTest::newRow("by codes, several") << "D902=F838,024027"
                                       << "proposed CAP 36024, all CAPs 36024 36020, prefix 0444, ASL 050508, from "
                                          "Nanto (id 3) and Castegnero (id 2) (as named)";
    QTest::newRow("unknown comune") << "Gambugliano=Vicenza"
                                    << "\"Vicenza\" is no comune of the gazetteer";
    QTest::newRow("not a new comune") << "Nanto=Castegnero"
                                      << "\"Nanto\" is no new comune";
    QTest::newRow("malformed") << "Gambugliano"
                               << "\"Gambugliano\" is not NEW=OLD,OLD";
}

void tst_IstatImport::maintainerNamesTheReplacedComuni()
{
    QFETCH(QString, replaces);
    QFETCH(QString, expected);

    Workspace workspace;
    QVERIFY(workspace.prepare(
        kOurs, {kIstatLirio, kIstatCastegnero, kIstatGambugliano, kIstatNanto, kIstatSavogna, kIstatOlbia}));
    try {
        const QString report = workspace.run(true, {replaces});
        QVERIFY2(report.contains(expected), qPrintable(report));
    } catch (const GeneratorError& error) {
        QVERIFY2(error.problem().contains(expected), qPrintable(error.message()));
    }
}

void tst_IstatImport::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("problem");

    const QByteArray good = gazetteertest::istatFile(kIstatBase, IstatEncoding::Windows1252);
    const QString text = QString::fromLatin1(good);
    const auto encode = [](const QString& s) { return s.toLatin1(); };

    QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16") << utf16 << 1 << "NUL byte";

    QByteArray undefined = good;
    undefined.replace("Nanto;Nanto", "Nant\x81;Nanto");
    QTest::newRow("byte Windows-1252 leaves undefined") << undefined << 6 << "byte 0x81";

    QByteArray mixed = good;
    mixed.replace("Olbia;Olbia", "Alà dei Sardi;Olbia"); // UTF-8 after a Windows-1252 header
    QTest::newRow("UTF-8 line in a Windows-1252 file") << mixed << 8 << "the file mixes encodings";

    QByteArray bom = "\xEF\xBB\xBF" + good;
    QTest::newRow("byte order mark before Windows-1252 text") << bom << 1 << "not valid UTF-8 after a UTF-8 byte order";

    QTest::newRow("missing column") << encode(
        QString(text).replace(QStringLiteral("Codice Catastale del comune"), QStringLiteral("Catasto")))
                                    << 1 << "missing header column \"Codice Catastale del comune\"";

    QByteArray duplicateIstat = good;
    duplicateIstat.replace(";024071;", ";024027;");
    QTest::newRow("duplicate ISTAT code") << duplicateIstat << 6 << "duplicate ISTAT code 024027 (already at line 5)";

    QByteArray duplicateCadastral = good;
    duplicateCadastral.replace(";F838;", ";C056;");
    QTest::newRow("duplicate cadastral code")
        << duplicateCadastral << 6 << "duplicate cadastral code C056 (already at line 5)";

    QByteArray badCode = good;
    badCode.replace(";018082;", ";18082;");
    QTest::newRow("ISTAT code of 5 digits") << badCode << 4 << "\"18082\" is not 6 digits";

    QByteArray shortRow = good;
    shortRow.replace(";ITH;ITH3;ITH32\r\n20;", "\r\n20;");
    QTest::newRow("record with too few fields")
        << shortRow << 7 << "wrong column count: 23 fields where the header has 26";

    QByteArray noName = good;
    noName.replace(";Lirio;", ";;");
    QTest::newRow("missing name") << noName << 4 << "missing value in column \"Denominazione (Italiana e straniera)\"";
}

void tst_IstatImport::damagedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, problem);

    Workspace workspace;
    QVERIFY(workspace.prepare({kLirio, kSavogna}, {}));
    QVERIFY(gazetteertest::writeBytes(workspace.istatFile(), bytes));
    const QStringList before = workspace.state();
    try {
        workspace.run();
        QFAIL("the damaged file was imported");
    } catch (const GeneratorError& error) {
        QCOMPARE(error.file(), workspace.istatFile());
        QCOMPARE(error.line(), line);
        QVERIFY2(error.problem().contains(problem), qPrintable(error.problem()));
    }
    QCOMPARE(workspace.state(), before);
}

void tst_IstatImport::commandLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    QTest::newRow("dry run") << QStringList{"--dry-run"} << false << 0 << "Dry run: nothing written";
    QTest::newRow("damaged file") << QStringList{} << true << 1 << "istat.csv:5: duplicate ISTAT code";
    QTest::newRow("unknown option") << QStringList{"--force"} << false << 2 << "Unknown option 'force'";
}

void tst_IstatImport::commandLine()
{
    QFETCH(QStringList, options);
    QFETCH(bool, damaged);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    Workspace workspace;
    IstatRows rows = {kIstatLirio, kIstatSavogna, kIstatOlbia};
    if (damaged)
        rows[1].istat = kIstatLirio.istat;
    QVERIFY(workspace.prepare(kOurs, rows));
    const QStringList before = workspace.state();

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(MKGAZETTEER_EXECUTABLE),
                  QStringList{mkgazetteer::kImportCommand} + options
                      + QStringList{workspace.istatFile(), workspace.gazetteer()});
    QVERIFY(process.waitForFinished(120'000));
    const QString text = QString::fromUtf8(process.readAll());
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(text.contains(output), qPrintable(text));
    QCOMPARE(workspace.state(), before);
}

QTEST_APPLESS_MAIN(tst_IstatImport)
#include "tst_istatimport.moc"
