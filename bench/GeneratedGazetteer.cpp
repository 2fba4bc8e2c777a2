#include "bench/GeneratedGazetteer.h"

#include "data/SqlFunctions.h"
#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GazetteerWriter.h"
#include "gazetteer/mkgazetteer/SourceData.h"

#include <QDir>
#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <set>
#include <stdexcept>

namespace bench {

void writeGeneratedGazetteer(const QString& sourceDirectory, const QString& path)
{
    mkgazetteer::SourceData data = mkgazetteer::readSourceData(sourceDirectory);
    std::set<std::int64_t> taken;
    for (const auto& comune : data.comuni)
        taken.insert(comune.id);
    for (const auto& stato : data.stati)
        taken.insert(stato.id);

    const QStringList qualifiers{QStringLiteral("Scalo"),     QStringLiteral("Marina"),   QStringLiteral("Superiore"),
                                 QStringLiteral("Inferiore"), QStringLiteral("di Sopra"), QStringLiteral("di Sotto"),
                                 QStringLiteral("Terme"),     QStringLiteral("Stazione"), QStringLiteral("Vecchio"),
                                 QStringLiteral("Nuovo"),     QStringLiteral("Alto"),     QStringLiteral("Basso")};
    const std::vector<mkgazetteer::Comune> real = data.comuni;
    std::size_t made = 0;
    for (std::int64_t id = 1; id <= kLargestGazetteer; ++id) {
        if (taken.count(id))
            continue;
        // A stride prime to the count visits the real comuni in a scattered order.
        mkgazetteer::Comune comune = real[(made * 7919) % real.size()];
        comune.id = id;
        comune.nome += QLatin1Char(' ') + qualifiers[static_cast<qsizetype>(made % qualifiers.size())];
        comune.capoluogo = 0;
        comune.capTutti = QStringList{comune.cap};
        data.comuni.push_back(std::move(comune));
        ++made;
    }
    mkgazetteer::writeGazetteerFile(data, path);
}

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The optional tables as the generator writes them. Written out here, not
// taken from the program's tests, so that bench/run.sh can build today's
// benchmarks in a tree from before the tables.
constexpr const char* kCodesSchema = "CREATE TABLE tab_codici (idComuni INTEGER NOT NULL, codice TEXT NOT NULL);"
                                     "CREATE INDEX tab_codici_codice ON tab_codici (fold_case(codice));";
constexpr const char* kFormerSchema
    = "CREATE TABLE tab_cessati (nome TEXT NOT NULL, sigla TEXT, codiceistat TEXT, codicecatastale TEXT, dal TEXT,"
      " idComuni INTEGER, rinominato INTEGER NOT NULL);"
      "CREATE INDEX tab_cessati_nome ON tab_cessati (fold_case(nome));"
      "CREATE INDEX tab_cessati_codicecatastale ON tab_cessati (fold_case(codicecatastale));"
      "CREATE INDEX tab_cessati_codiceistat ON tab_cessati (fold_case(codiceistat));";

void run(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string error = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(error);
    }
}

bool hasTable(sqlite3* db, const char* table)
{
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = ?1", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
    return sqlite3_step(raw) == SQLITE_ROW;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

void addFurtherTables(const QString& sourceDirectory, const QString& path)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const Connection db(raw, &sqlite3_close);
    if (rc != SQLITE_OK || dao::registerComparisonFunctions(raw) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    const bool codes = !hasTable(raw, "tab_codici");
    const bool former = !hasTable(raw, "tab_cessati");
    if (!codes && !former)
        return;

    const QDir source(sourceDirectory);
    const mkgazetteer::CsvTable comuni = mkgazetteer::CsvTable::read(source.filePath(QStringLiteral("comuni.csv")));
    const mkgazetteer::CsvTable stati = mkgazetteer::CsvTable::read(source.filePath(QStringLiteral("stati.csv")));
    QStringList sql{QStringLiteral("BEGIN")};
    if (codes) {
        sql << QString::fromUtf8(kCodesSchema);
        for (const mkgazetteer::CsvTable* table : {&comuni, &stati}) {
            const qsizetype id = table->column(QStringLiteral("id"));
            for (const char* code : {"codice_catastale", "istat"}) {
                const qsizetype column = table->column(QString::fromLatin1(code));
                for (const mkgazetteer::CsvRecord& record : table->records())
                    sql << QStringLiteral("INSERT INTO tab_codici VALUES (%1, %2)")
                               .arg(record.fields[id], quoted(record.fields[column]));
            }
        }
    }
    if (former) {
        sql << QString::fromUtf8(kFormerSchema);
        const qsizetype id = comuni.column(QStringLiteral("id"));
        const qsizetype nome = comuni.column(QStringLiteral("nome"));
        const qsizetype sigla = comuni.column(QStringLiteral("sigla"));
        const QString insert = QStringLiteral("INSERT INTO tab_cessati VALUES (%1, %2, %3, %4, %5, %6, %7)");
        for (const mkgazetteer::CsvRecord& record : comuni.records()) {
            if (record.fields[nome] == QLatin1String("Valdilana")) {
                sql << QStringLiteral("INSERT INTO tab_cessati VALUES ('Trivero', 'BI', '096072', 'L436', '2019-01-01',"
                                      " %1, 0), ('Mosso', 'BI', '096037', 'F776', '2019-01-01', %1, 0)")
                           .arg(record.fields[id]);
            }
        }
        const QStringList qualifiers{QStringLiteral("Soprano"), QStringLiteral("Sottano"), QStringLiteral("Piano"),
                                     QStringLiteral("Monte"),   QStringLiteral("Valle"),   QStringLiteral("Castello"),
                                     QStringLiteral("Villa"),   QStringLiteral("Ponte")};
        const auto& records = comuni.records();
        for (std::size_t i = 0; i < 8000; ++i) {
            const mkgazetteer::CsvRecord& record = records[(i * 7919) % records.size()];
            const QString name = record.fields[nome] + QLatin1Char(' ') + qualifiers[qsizetype(i % 8)];
            const QString cadastral
                = QStringLiteral("%1%2").arg(QChar(u'N' + char16_t(i / 1000))).arg(i % 1000, 3, 10, QLatin1Char('0'));
            sql << insert.arg(quoted(name), quoted(record.fields[sigla]), quoted(QString::number(200000 + i)),
                              quoted(cadastral), quoted(QStringLiteral("19%1-01-01").arg(20 + i % 80)),
                              record.fields[id], QString::number(i % 5 == 0 ? 1 : 0));
        }
    }
    sql << QStringLiteral("COMMIT");
    run(raw, sql.join(QStringLiteral(";\n")));
}

} // namespace bench
