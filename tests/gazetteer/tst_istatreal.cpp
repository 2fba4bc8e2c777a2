// ISTAT's 2023 list, as distributed, read in full and imported in a dry run
// against the shipped gazetteer: the changes since 2023 must show up as
// what they were, in reverse.
#include "tests/support/FileState.h"

#include "gazetteer/mkgazetteer/ChangeReport.h"
#include "gazetteer/mkgazetteer/EditableGazetteer.h"
#include "gazetteer/mkgazetteer/GazetteerFiles.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/ImportPlan.h"
#include "gazetteer/mkgazetteer/IstatImport.h"
#include "gazetteer/mkgazetteer/IstatList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using mkgazetteer::GeneratorError;

namespace {

const QString kIstatFile = QStringLiteral(ISTAT_2023_FILE);
const QString kGazetteerSource = QStringLiteral(GAZETTEER_SOURCE_DIR);

} // namespace

class tst_IstatReal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTheWholeFile_data();
    void readsTheWholeFile();
    void dryRunShowsTheChangesSince2023_data();
    void dryRunShowsTheChangesSince2023();
    void sardinianRenumberingIsMatchedNotReplaced();
    void dryRunWritesNothing();

private:
    QTemporaryDir m_dir;
    mkgazetteer::IstatList m_list;
    mkgazetteer::ImportPlan m_plan;
    QString m_report;
};

void tst_IstatReal::initTestCase()
{
    // A copy of the shipped CSVs, so that even a faulty dry run cannot touch them.
    QVERIFY(m_dir.isValid());
    for (const QString& name : {mkgazetteer::kComuniFileName, mkgazetteer::kRegioniFileName,
                                mkgazetteer::kStatiFileName, mkgazetteer::kSoppressiFileName})
        QVERIFY(QFile::copy(QDir(kGazetteerSource).filePath(name), QDir(m_dir.path()).filePath(name)));
    try {
        m_list = mkgazetteer::readIstatList(kIstatFile);
        m_plan = mkgazetteer::planImport(m_list, mkgazetteer::readEditableGazetteer(m_dir.path()), {});
        m_report = mkgazetteer::changeReport(m_plan);
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

void tst_IstatReal::readsTheWholeFile_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("comune"); // ISTAT, name, province, plate, region, capital, cadastral

    QTest::newRow("first, a letter beyond ASCII")
        << 0 << QStringList{"001001", "Agliè", "Torino", "TO", "01", "0", "A074"};
    QTest::newRow("a capital") << 267 << QStringList{"001272", "Torino", "Torino", "TO", "01", "1", "L219"};
    QTest::newRow("a letter Windows-1252 lacks")
        << 3758 << QStringList{"031022", "Savogna d'Isonzo-Sovodnje ob So?i", "Gorizia", "GO", "06", "0", "I479"};
    QTest::newRow("last") << 7900 << QStringList{"111107", "Villaspeciosa", "Sud Sardegna", "SU", "20", "0", "M026"};
}

void tst_IstatReal::readsTheWholeFile()
{
    QFETCH(int, index);
    QFETCH(QStringList, comune);

    QCOMPARE(m_list.encoding, mkgazetteer::TextEncoding::Windows1252);
    QCOMPARE(m_list.comuni.size(), std::size_t{7901});
    QCOMPARE(m_list.regioni.size(), std::size_t{20});
    const mkgazetteer::IstatComune& c = m_list.comuni.at(std::size_t(index));
    QCOMPARE((QStringList{c.istat, c.nome, c.provincia, c.sigla, c.codiceRegione, c.capoluogo, c.codiceCatastale}),
             comune);
}

void tst_IstatReal::dryRunShowsTheChangesSince2023_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("summary") << "Summary: 12 added, 5 removed, 5 renamed, 377 renumbered, ";
    QTest::newRow("Castegnero and Nanto in place of Castegnero Nanto")
        << "Castegnero and Nanto in place of Castegnero Nanto";
    QTest::newRow("Castegnero's CAP proposed from Castegnero Nanto")
        << "Castegnero [ISTAT 024027, cadastral C056] Vicenza (VI), region 05: proposed CAP 36020, all CAPs 36020 "
           "36024, prefix 0444, ASL 050508, from Castegnero Nanto (id 3134)";
    QTest::newRow("Lirio") << "Lirio [ISTAT 018082, cadastral E608] Pavia (PV), region 03; REVIEW: no CAP";
    QTest::newRow("Castegnero Nanto removed") << "3134 Castegnero Nanto [ISTAT 024129, cadastral M439]";
    QTest::newRow("a rename") << "1167 Vallecrosia al mare -> Vallecrosia";
    QTest::newRow("a renumbering") << "7600 Olbia [cadastral G015]: ISTAT 113017 -> 090047";
    QTest::newRow("a province move")
        << "7600 Olbia: Gallura Nord-Est Sardegna (OT), region 20 -> Sassari (SS), region 20";
    QTest::newRow("a capital flag") << "7600 Olbia: 1 -> 0";
    QTest::newRow("a name the file could not encode")
        << "3639 Savogna d'Isonzo-Sovodnje ob Soči: the file writes \"Savogna d'Isonzo-Sovodnje ob So?i\"";
}

void tst_IstatReal::dryRunShowsTheChangesSince2023()
{
    QFETCH(QString, line);
    QVERIFY2(m_report.contains(line), qPrintable(QStringLiteral("no \"%1\" in the report").arg(line)));
}

// Every Sardinian comune changed its ISTAT code in 2026: none of them may
// appear as abolished and created again.
void tst_IstatReal::sardinianRenumberingIsMatchedNotReplaced()
{
    const auto sardinian = [](const mkgazetteer::ComuneRow& row) { return row.codiceRegione == QLatin1String("20"); };
    QVERIFY(std::none_of(m_plan.removed.begin(), m_plan.removed.end(), sardinian));
    QVERIFY(std::none_of(m_plan.added.begin(), m_plan.added.end(),
                         [&](const mkgazetteer::NewComune& n) { return sardinian(n.row); }));
    const auto renumbered = std::count_if(m_plan.changed.begin(), m_plan.changed.end(), [&](const auto& c) {
        return sardinian(c.before) && c.before.istat != c.after.istat && !c.matchedByIstatCode;
    });
    QCOMPARE(renumbered, 377);
    QCOMPARE(mkgazetteer::countChanges(m_plan).renumbered, std::size_t{377});
}

void tst_IstatReal::dryRunWritesNothing()
{
    const QStringList names = testsupport::directoryListing(m_dir.path());
    QStringList before;
    for (const QString& name : names)
        before << name << QString::fromLatin1(testsupport::fileHash(QDir(m_dir.path()).filePath(name)).toHex());
    try {
        const QString report = mkgazetteer::runIstatImport(mkgazetteer::IstatImportOptions{
            .istatFile = kIstatFile, .gazetteerDirectory = m_dir.path(), .dryRun = true, .replacements = {}});
        QVERIFY(report.startsWith(m_report));
        QVERIFY(report.contains(QStringLiteral("Dry run: nothing written")));
    } catch (const GeneratorError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QStringList after;
    for (const QString& name : testsupport::directoryListing(m_dir.path()))
        after << name << QString::fromLatin1(testsupport::fileHash(QDir(m_dir.path()).filePath(name)).toHex());
    QCOMPARE(after, before);
}

QTEST_APPLESS_MAIN(tst_IstatReal)
#include "tst_istatreal.moc"
