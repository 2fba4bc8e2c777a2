// The gazetteer generator run as the build runs it, on small source files
// written here: good data become the expected rows, and each kind of bad data
// stops it with the file, line and problem, leaving no output behind.
#include "tests/gazetteer/SqliteReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using gazetteertest::SqliteReader;

namespace {

const QString kComuni = QStringLiteral("comuni.csv");
const QString kRegioni = QStringLiteral("regioni.csv");
const QString kStati = QStringLiteral("stati.csv");
const QString kAsl = QStringLiteral("aziende_sanitarie.csv");
const QString kCessati = QStringLiteral("comuni_cessati.csv");

// Lines: 1 header, 2 Airasca, 3 Roma, 4 the made-up comune that needs quoting.
const QByteArray kGoodComuni
    = "id,istat,nome,provincia,sigla,codice_regione,cap,cap_tutti,prefisso,codice_asl,capoluogo,codice_catastale\n"
      "2,001002,Airasca,Torino,TO,01,10060,10060,011,010203,0,A109\n"
      "4718,058091,Roma,Roma,RM,12,00100,00118 00119 00120 00119,06,120201,1,H501\n"
      "7,058999,\"Borgo \"\"Nuovo\"\", Alto\",Roma,RM,12,00010,00010,0774,120201,0,Z999\n";
const QByteArray kGoodRegioni = "codice_regione,nome\n01,Piemonte\n12,Lazio\n";
const QByteArray kGoodStati = "id,nome,area,iso2,iso3,codice_catastale,istat,prefisso\n"
                              "9008,Francia,Europa,FR,FRA,Z110,215,0033\n"
                              "9030,Stato della Citt\xC3\xA0 del Vaticano,Europa,VA,VAT,Z106,246,0039\n";
const QByteArray kGoodAsl = "codice_asl,codice_regione_minsalute,codice_azienda,denominazione,n_comuni\n"
                            "010203,010,203,TO3,1\n"
                            "120201,120,201,ROMA 1,2\n";

// Lines: 1 header, 2 absorbed, 3 split between two, 4 unresolved, 5 renamed.
const QByteArray kGoodCessati = "nome,sigla,istat,codice_catastale,dal,successori,rinominato\n"
                                "Airasca Vecchia,TO,001802,A110,1928-06-01,2,0\n"
                                "Borgo Diviso,RM,058801,,1930-01-01,4718 7,0\n"
                                "Perduto,PL,702709,B665,1977-04-04,,0\n"
                                "Roma Antica,RM,058091,H501,,4718,1\n";

struct RunResult {
    int exitCode = -1;
    QString output; // stdout and stderr together
};

RunResult runGenerator(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(MKGAZETTEER_EXECUTABLE), arguments);
    RunResult result;
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Sources = std::map<QString, QByteArray>;

Sources goodSources()
{
    return {{kComuni, kGoodComuni},
            {kRegioni, kGoodRegioni},
            {kStati, kGoodStati},
            {kAsl, kGoodAsl},
            {kCessati, kGoodCessati}};
}

bool writeSources(const QDir& dir, const Sources& sources)
{
    for (const auto& [name, bytes] : sources) {
        if (!writeFile(dir.filePath(name), bytes))
            return false;
    }
    return true;
}

} // namespace

class tst_MkGazetteer : public QObject {
    Q_OBJECT

private slots:
    void writesTheTables_data();
    void writesTheTables();
    void refusesBrokenSources_data();
    void refusesBrokenSources();
    void refusesMissingSourceFile_data();
    void refusesMissingSourceFile();
    void buildsWithoutFormerComuni();
    void failureKeepsThePreviousOutput();
    void replacesThePreviousOutput();
    void sameSourcesGiveSameBytes();
    void refusesWrongArguments_data();
    void refusesWrongArguments();
    void helpNamesEveryForm();
};

void tst_MkGazetteer::writesTheTables_data()
{
    QTest::addColumn<QByteArray>("regioni");
    QTest::addColumn<QByteArray>("stati");

    QTest::newRow("columns in the usual order") << kGoodRegioni << kGoodStati;
    QTest::newRow("columns in another order, CRLF line ends")
        << QByteArray("nome,codice_regione\r\nPiemonte,01\r\nLazio,12\r\n")
        << QByteArray("prefisso,istat,codice_catastale,iso3,iso2,area,nome,id\r\n"
                      "0033,215,Z110,FRA,FR,Europa,Francia,9008\r\n"
                      "0039,246,Z106,VAT,VA,Europa,Stato della Citt\xC3\xA0 del Vaticano,9030\r\n");
}

void tst_MkGazetteer::writesTheTables()
{
    QFETCH(QByteArray, regioni);
    QFETCH(QByteArray, stati);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Sources sources = goodSources();
    sources[kRegioni] = regioni;
    sources[kStati] = stati;
    QVERIFY(writeSources(QDir(dir.path()), sources));
    const QString output = dir.filePath(QStringLiteral("out/comuni1.MDB"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));

    const RunResult run = runGenerator({dir.path(), output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList{"comuni1.MDB"});

    SqliteReader reader(output);
    // A comune keeps its province, CAP, ASL code and region; a state its
    // continent, international prefix, cadastral code and ISO codes, and is marked by capoluogo 2.
    const QList<QStringList> comuni = reader.rows("SELECT * FROM tab_comuni ORDER BY idComuni");
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
    const QList<QStringList> expectedComuni{
        {"2", "'Airasca'", "'Torino'", "'TO'", "'10060'", "'011'", "'010203'", "0", "1", "NULL"},
        {"7", "'Borgo \"Nuovo\", Alto'", "'Roma'", "'RM'", "'00010'", "'0774'", "'120201'", "0", "12", "NULL"},
        {"4718", "'Roma'", "'Roma'", "'RM'", "'00100'", "'06'", "'120201'", "1", "12", "NULL"},
        {"9008", "'Francia'", "'Europa'", "'FR'", "NULL", "'0033'", "'Z110'", "2", "NULL", "'FRA'"},
        {"9030", QStringLiteral("'Stato della Città del Vaticano'"), "'Europa'", "'VA'", "NULL", "'0039'", "'Z106'",
         "2", "NULL", "'VAT'"},
    };
    QCOMPARE(comuni, expectedComuni);

    QCOMPARE(reader.rows("SELECT * FROM tab_regioni ORDER BY CodiceRegione"),
             (QList<QStringList>{{"1", "'Piemonte'"}, {"12", "'Lazio'"}}));
    // Every CAP once per comune, a repeat in the source included.
    QCOMPARE(reader.rows("SELECT * FROM tab_cap ORDER BY idComuni, codicecap"),
             (QList<QStringList>{
                 {"2", "'10060'"}, {"7", "'00010'"}, {"4718", "'00118'"}, {"4718", "'00119'"}, {"4718", "'00120'"}}));
    // Each comune's and state's cadastral and ISTAT code.
    QCOMPARE(reader.rows("SELECT * FROM tab_codici ORDER BY idComuni, codice"),
             (QList<QStringList>{{"2", "'001002'"},
                                 {"2", "'A109'"},
                                 {"7", "'058999'"},
                                 {"7", "'Z999'"},
                                 {"4718", "'058091'"},
                                 {"4718", "'H501'"},
                                 {"9008", "'215'"},
                                 {"9008", "'Z110'"},
                                 {"9030", "'246'"},
                                 {"9030", "'Z106'"}}));
    // A row per successor, one without where none is known; unknown values NULL.
    QCOMPARE(reader.rows("SELECT * FROM tab_cessati ORDER BY rowid"),
             (QList<QStringList>{
                 {"'Airasca Vecchia'", "'TO'", "'001802'", "'A110'", "'1928-06-01'", "2", "0"},
                 {"'Borgo Diviso'", "'RM'", "'058801'", "NULL", "'1930-01-01'", "4718", "0"},
                 {"'Borgo Diviso'", "'RM'", "'058801'", "NULL", "'1930-01-01'", "7", "0"},
                 {"'Perduto'", "'PL'", "'702709'", "'B665'", "'1977-04-04'", "NULL", "0"},
                 {"'Roma Antica'", "'RM'", "'058091'", "'H501'", "NULL", "4718", "1"},
             }));
    QCOMPARE(reader.rows("SELECT name FROM sqlite_schema WHERE type = 'index'"
                         " AND tbl_name IN ('tab_cessati', 'tab_codici') ORDER BY name"),
             (QList<QStringList>{{"'tab_cessati_codicecatastale'"},
                                 {"'tab_cessati_codiceistat'"},
                                 {"'tab_cessati_nome'"},
                                 {"'tab_codici_codice'"}}));
    QCOMPARE(reader.rows("PRAGMA journal_mode"), QList<QStringList>{{"'delete'"}});
    QCOMPARE(reader.rows("PRAGMA integrity_check"), QList<QStringList>{{"'ok'"}});
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
}

void tst_MkGazetteer::refusesBrokenSources_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from"); // empty: the whole file
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("problem");

    QTest::newRow("identifier used twice by comuni") << kComuni << QByteArray("7,058999") << QByteArray("2,058999") << 4
                                                     << "duplicate identifier 2 (already used at";
    QTest::newRow("identifier shared by a comune and a state")
        << kStati << QByteArray("9030,") << QByteArray("4718,") << 3 << "duplicate identifier 4718";
    QTest::newRow("five-digit identifier") << kComuni << QByteArray("4718,058091") << QByteArray("47180,058091") << 3
                                           << "id \"47180\" is not 1 to 4 decimal digits";
    QTest::newRow("identifier with a letter")
        << kStati << QByteArray("9008,") << QByteArray("9O08,") << 2 << "id \"9O08\" is not 1 to 4 decimal digits";
    QTest::newRow("missing identifier") << kComuni << QByteArray("2,001002") << QByteArray(",001002") << 2
                                        << "missing value in column \"id\"";
    QTest::newRow("region code not in regioni.csv") << kComuni << QByteArray("RM,12,00100") << QByteArray("RM,13,00100")
                                                    << 3 << "unknown region code \"13\" (not in regioni.csv)";
    QTest::newRow("region code used twice in regioni.csv")
        << kRegioni << QByteArray("12,Lazio") << QByteArray("1,Lazio") << 3 << "duplicate region code 1";
    QTest::newRow("comune without a name")
        << kComuni << QByteArray(",Airasca,") << QByteArray(",,") << 2 << "missing value in column \"nome\"";
    QTest::newRow("state without a name")
        << kStati << QByteArray(",Francia,") << QByteArray(",,") << 2 << "missing value in column \"nome\"";
    QTest::newRow("name ending in a blank") << kComuni << QByteArray(",Airasca,") << QByteArray(",Airasca ,") << 2
                                            << "column \"nome\" has blanks at its start or end";
    QTest::newRow("line break inside a quoted name")
        << kComuni << QByteArray("Borgo \"\"Nuovo\"\", Alto") << QByteArray("Borgo\n\"\"Nuovo\"\"") << 4
        << "column \"nome\" holds a control character";
    QTest::newRow("four-digit CAP") << kComuni << QByteArray(",10060,10060,") << QByteArray(",1006,10060,") << 2
                                    << "malformed CAP \"1006\" in cap";
    QTest::newRow("letter in a CAP of cap_tutti") << kComuni << QByteArray("00118 00119") << QByteArray("00118 0O119")
                                                  << 3 << "malformed CAP \"0O119\" in cap_tutti";
    QTest::newRow("six-digit CAP in cap_tutti")
        << kComuni << QByteArray("00120 ") << QByteArray("001200 ") << 3 << "malformed CAP \"001200\" in cap_tutti";
    QTest::newRow("no CAP in cap_tutti") << kComuni << QByteArray(",10060,10060,") << QByteArray(",10060,,") << 2
                                         << "missing value in column \"cap_tutti\"";
    QTest::newRow("capoluogo 2 for a comune") << kComuni << QByteArray(",120201,1,H501") << QByteArray(",120201,2,H501")
                                              << 3 << "capoluogo \"2\" is not 0 or 1";
    QTest::newRow("capoluogo missing") << kComuni << QByteArray(",010203,0,") << QByteArray(",010203,,") << 2
                                       << "missing value in column \"capoluogo\"";
    QTest::newRow("record a field short") << kComuni << QByteArray(",0,A109") << QByteArray(",0") << 2
                                          << "wrong column count: 11 fields where the header has 12";
    QTest::newRow("header without cap_tutti") << kComuni << QByteArray(",cap_tutti,") << QByteArray(",captutti,") << 1
                                              << "missing header column \"cap_tutti\"";
    QTest::newRow("header without the ASL code")
        << kAsl << QByteArray("codice_asl,") << QByteArray("asl,") << 1 << "missing header column \"codice_asl\"";
    QTest::newRow("ASL code not in aziende_sanitarie.csv")
        << kComuni << QByteArray(",010203,0,") << QByteArray(",010299,0,") << 2
        << "unknown ASL code \"010299\" (not in aziende_sanitarie.csv)";
    QTest::newRow("prefix written with a plus sign") << kStati << QByteArray(",0033") << QByteArray(",+33") << 2
                                                     << "prefisso \"+33\" is not digits beginning with 0";
    QTest::newRow("prefix with a blank inside")
        << kComuni << QByteArray(",011,") << QByteArray(",01 1,") << 2 << "prefisso \"01 1\" is not digits";
    QTest::newRow("two-letter ISO alpha-3 code")
        << kStati << QByteArray("FRA") << QByteArray("FR") << 2 << "iso3 \"FR\" is not three capital letters";
    QTest::newRow("quoted name never closed")
        << kComuni << QByteArray("Alto\",") << QByteArray("Alto,") << 4 << "quoted field is not closed";
    QTest::newRow("state name in Latin-1")
        << kStati << QByteArray("Citt\xC3\xA0") << QByteArray("Citt\xE0") << 3 << "text is not valid UTF-8";
    QTest::newRow("empty regioni.csv") << kRegioni << QByteArray() << QByteArray() << 1 << "file is empty";
    QTest::newRow("ISTAT code of five digits")
        << kComuni << QByteArray(",058999,") << QByteArray(",58999,") << 4 << "istat \"58999\" is not 6 digits";
    QTest::newRow("cadastral code used twice") << kComuni << QByteArray(",Z999") << QByteArray(",A109") << 4
                                               << "codice_catastale A109 is used twice (already at";
    QTest::newRow("state's ISTAT code of two digits")
        << kStati << QByteArray(",215,") << QByteArray(",15,") << 2 << "istat \"15\" is not 3 digits";
    QTest::newRow("former comune taken over by a state")
        << kCessati << QByteArray(",2,0") << QByteArray(",9008,0") << 2 << "successor 9008 is no comune of comuni.csv";
    QTest::newRow("former comune taken over by no comune of the list")
        << kCessati << QByteArray("4718 7,") << QByteArray("4718 8,") << 3 << "successor 8 is no comune of comuni.csv";
    QTest::newRow("former comune's successor named twice")
        << kCessati << QByteArray("4718 7,") << QByteArray("7 7,") << 3 << "successor 7 is named twice";
    QTest::newRow("former comune's day that is not")
        << kCessati << QByteArray("1930-01-01") << QByteArray("1930-02-30") << 3 << "dal \"1930-02-30\" is no day";
    QTest::newRow("former comune's day written the Italian way")
        << kCessati << QByteArray("1928-06-01") << QByteArray("01/06/1928") << 2
        << "dal \"01/06/1928\" is not a date yyyy-mm-dd";
    QTest::newRow("former comune's cadastral code of three characters")
        << kCessati << QByteArray("B665") << QByteArray("B66") << 4
        << "codice_catastale \"B66\" is not a capital letter and three digits";
    QTest::newRow("renamed comune with two successors")
        << kCessati << QByteArray(",4718,1") << QByteArray(",4718 7,1") << 5 << "rinominato 1 needs one successor";
    QTest::newRow("former comune without a name")
        << kCessati << QByteArray("Perduto,") << QByteArray(",") << 4 << "missing value in column \"nome\"";
    QTest::newRow("header of former comuni without successori")
        << kCessati << QByteArray(",successori,") << QByteArray(",successore,") << 1
        << "missing header column \"successori\"";
}

void tst_MkGazetteer::refusesBrokenSources()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, line);
    QFETCH(QString, problem);

    Sources sources = goodSources();
    QByteArray& bytes = sources[file];
    if (from.isEmpty()) {
        bytes = to;
    } else {
        QVERIFY2(bytes.contains(from), "the fixture lacks the text to replace");
        bytes.replace(from, to);
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSources(QDir(dir.path()), sources));
    const QString output = dir.filePath(QStringLiteral("comuni1.MDB"));

    const RunResult run = runGenerator({dir.path(), output});
    QCOMPARE(run.exitCode, 1);
    const QString location = QStringLiteral("%1:%2: ").arg(dir.filePath(file)).arg(line);
    QVERIFY2(run.output.contains(location + problem), qPrintable(run.output));
    // Nothing but the sources: no output, no temporary file, no journal.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(sources.size()));
}

void tst_MkGazetteer::refusesMissingSourceFile_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& file : {kComuni, kRegioni, kStati, kAsl})
        QTest::newRow(qPrintable(file)) << file;
}

void tst_MkGazetteer::refusesMissingSourceFile()
{
    QFETCH(QString, file);

    Sources sources = goodSources();
    sources.erase(file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSources(QDir(dir.path()), sources));
    const QString output = dir.filePath(QStringLiteral("comuni1.MDB"));

    const RunResult run = runGenerator({dir.path(), output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(dir.filePath(file) + QStringLiteral(": cannot read")), qPrintable(run.output));
    QVERIFY(!QFile::exists(output));
}

// A gazetteer of one's own without former comuni builds as before, with its codes.
void tst_MkGazetteer::buildsWithoutFormerComuni()
{
    Sources sources = goodSources();
    sources.erase(kCessati);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSources(QDir(dir.path()), sources));
    const QString output = dir.filePath(QStringLiteral("comuni1.MDB"));

    const RunResult run = runGenerator({dir.path(), output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    SqliteReader reader(output);
    QCOMPARE(reader.rows("SELECT count(*) FROM sqlite_schema WHERE name = 'tab_cessati'"), QList<QStringList>{{"0"}});
    QCOMPARE(reader.rows("SELECT count(*) FROM tab_codici"), QList<QStringList>{{"10"}});
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
}

void tst_MkGazetteer::failureKeepsThePreviousOutput()
{
    Sources sources = goodSources();
    sources[kComuni].replace("4718,058091", "47180,058091");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSources(QDir(dir.path()), sources));
    const QString output = dir.filePath(QStringLiteral("comuni1.MDB"));
    QVERIFY(writeFile(output, "the previous gazetteer"));

    const RunResult run = runGenerator({dir.path(), output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(output), QByteArray("the previous gazetteer"));
    // Nothing but the sources and the previous output: no temporary file left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(sources.size() + 1));
}

void tst_MkGazetteer::replacesThePreviousOutput()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Sources sources = goodSources();
    QVERIFY(writeSources(QDir(dir.path()), sources));
    const QString output = dir.filePath(QStringLiteral("comuni1.MDB"));
    QVERIFY(writeFile(output, "the previous gazetteer"));

    const RunResult run = runGenerator({dir.path(), output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(sources.size() + 1));
    SqliteReader reader(output);
    QCOMPARE(reader.rows("SELECT count(*) FROM tab_comuni"), QList<QStringList>{{"5"}});
}

void tst_MkGazetteer::sameSourcesGiveSameBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSources(QDir(dir.path()), goodSources()));
    const QString first = dir.filePath(QStringLiteral("first.MDB"));
    const QString second = dir.filePath(QStringLiteral("second.MDB"));

    QCOMPARE(runGenerator({dir.path(), first}).exitCode, 0);
    QCOMPARE(runGenerator({dir.path(), second}).exitCode, 0);
    const QByteArray bytes = readFile(first);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes == readFile(second));
}

void tst_MkGazetteer::refusesWrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    QTest::newRow("one argument") << QStringList{"SOURCES"} << "two arguments needed, 1 given";
    QTest::newRow("three arguments") << QStringList{"SOURCES", "OUTPUT", "OUTPUT"} << "two arguments needed, 3 given";
    QTest::newRow("unknown option") << QStringList{"--force", "SOURCES", "OUTPUT"} << "Unknown option 'force'";
    QTest::newRow("misspelt option after the files")
        << QStringList{"SOURCES", "OUTPUT", "--dryrun"} << "Unknown option 'dryrun'";
    QTest::newRow("import option without import-istat")
        << QStringList{"--dry-run", "SOURCES", "OUTPUT"} << "--dry-run goes with import-istat or former-comuni";
    QTest::newRow("replacement without import-istat")
        << QStringList{"former-comuni", "--replaces", "A=B", "SOURCES"} << "--replaces goes with import-istat";
    QTest::newRow("former comuni of two directories")
        << QStringList{"former-comuni", "SOURCES", "OUTPUT"} << "one argument needed after former-comuni, 2 given";
}

void tst_MkGazetteer::refusesWrongArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSources(QDir(dir.path()), goodSources()));
    const QString output = dir.filePath(QStringLiteral("comuni1.MDB"));
    arguments.replaceInStrings(QStringLiteral("SOURCES"), dir.path());
    arguments.replaceInStrings(QStringLiteral("OUTPUT"), output);

    const RunResult run = runGenerator(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.output.contains(QStringLiteral("mkgazetteer: ") + problem), qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("usage: mkgazetteer")), qPrintable(run.output));
    QVERIFY(!QFile::exists(output));
}

void tst_MkGazetteer::helpNamesEveryForm()
{
    const RunResult run = runGenerator({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char* text :
         {"<directory of the CSVs> <output file>", "import-istat", "former-comuni", "--dry-run", "--replaces"})
        QVERIFY2(run.output.contains(QLatin1String(text)), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(tst_MkGazetteer)
#include "tst_mkgazetteer.moc"
