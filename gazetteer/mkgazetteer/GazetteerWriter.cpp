#include "gazetteer/mkgazetteer/GazetteerWriter.h"

#include "gazetteer/mkgazetteer/AtomicFiles.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"

#include "data/Binding.h"
#include "data/FieldValue.h"
#include "data/SqlFunctions.h"
#include "data/SqliteHandles.h"

#include <sqlite3.h>

#include <array>
#include <memory>

namespace mkgazetteer {

namespace {

constexpr const char* kSchema
    = "CREATE TABLE tab_comuni ("
      " idComuni INTEGER PRIMARY KEY, ComuneoStato TEXT, provinciaostato TEXT, taragoiso2 TEXT, codicecap TEXT,"
      " prefisso TEXT, codiceASL TEXT, capoluogo INTEGER, codiceregione INTEGER, iso3 TEXT);"
      "CREATE TABLE tab_regioni (CodiceRegione INTEGER PRIMARY KEY, nomeregione TEXT);"
      "CREATE TABLE tab_cap (idComuni INTEGER NOT NULL, codicecap TEXT NOT NULL);"
      "CREATE TABLE tab_codici (idComuni INTEGER NOT NULL, codice TEXT NOT NULL);";

// Only from comuni_cessati.csv: the program does without it.
constexpr const char* kCessatiSchema
    = "CREATE TABLE tab_cessati (nome TEXT NOT NULL, sigla TEXT, codiceistat TEXT, codicecatastale TEXT, dal TEXT,"
      " idComuni INTEGER, rinominato INTEGER NOT NULL);";

// Built after the rows are in, so each index is written once, in order. The
// expressions are those of the program's equality searches, word for word:
// the planner uses an expression index only for the same expression.
constexpr const char* kIndexes = "CREATE INDEX tab_comuni_ComuneoStato ON tab_comuni (fold_case(ComuneoStato));"
                                 "CREATE INDEX tab_comuni_codicecap ON tab_comuni (fold_case(codicecap));"
                                 "CREATE INDEX tab_comuni_prefisso ON tab_comuni (fold_case(prefisso));"
                                 "CREATE INDEX tab_cap_codicecap ON tab_cap (fold_case(codicecap));"
                                 "CREATE INDEX tab_codici_codice ON tab_codici (fold_case(codice));";
constexpr const char* kCessatiIndexes
    = "CREATE INDEX tab_cessati_nome ON tab_cessati (fold_case(nome));"
      "CREATE INDEX tab_cessati_codicecatastale ON tab_cessati (fold_case(codicecatastale));"
      "CREATE INDEX tab_cessati_codiceistat ON tab_cessati (fold_case(codiceistat));";

constexpr const char* kInsertComune
    = "INSERT INTO tab_comuni (idComuni, ComuneoStato, provinciaostato, taragoiso2, codicecap, prefisso, codiceASL,"
      " capoluogo, codiceregione, iso3) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
constexpr const char* kInsertRegione = "INSERT INTO tab_regioni (CodiceRegione, nomeregione) VALUES (?1, ?2)";
constexpr const char* kInsertCap = "INSERT INTO tab_cap (idComuni, codicecap) VALUES (?1, ?2)";
constexpr const char* kInsertCodice = "INSERT INTO tab_codici (idComuni, codice) VALUES (?1, ?2)";
constexpr const char* kInsertCessato
    = "INSERT INTO tab_cessati (nome, sigla, codiceistat, codicecatastale, dal, idComuni, rinominato)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// The value of capoluogo that makes a row a foreign state.
constexpr std::int64_t kStateMark = 2;

using dao::FieldValue;
// In the order of the columns of tab_comuni.
using TabComuniRow = std::array<FieldValue, 10>;

TabComuniRow rowOf(const Comune& comune)
{
    return {FieldValue(comune.id),
            FieldValue(comune.nome),
            FieldValue(comune.provincia),
            FieldValue(comune.sigla),
            FieldValue(comune.cap),
            FieldValue(comune.prefisso),
            FieldValue(comune.codiceAsl),
            FieldValue(std::int64_t{comune.capoluogo}),
            FieldValue(comune.codiceRegione),
            FieldValue()};
}

// A state keeps its continent where a comune keeps its province, and its
// cadastral code where a comune keeps its ASL code: the details show them there.
// The prefix is the international one, so a search for "0033" finds France.
TabComuniRow rowOf(const Stato& stato)
{
    return {FieldValue(stato.id),
            FieldValue(stato.nome),
            FieldValue(stato.area),
            FieldValue(stato.iso2),
            FieldValue(),
            FieldValue(stato.prefisso),
            FieldValue(stato.codiceCatastale),
            FieldValue(kStateMark),
            FieldValue(),
            FieldValue(stato.iso3)};
}

// An empty text is a value unknown.
FieldValue textOrNull(const QString& text)
{
    return text.isEmpty() ? FieldValue() : FieldValue(text);
}

// Builds the database in memory; `path` names the output in error messages.
class Writer {
public:
    explicit Writer(const QString& path)
        : m_path(path)
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        m_connection.reset(raw);
        check(rc);
        sqlite3_extended_result_codes(raw, 1);
        // The indexes are built on the program's own functions.
        check(dao::registerComparisonFunctions(raw));
    }

    void exec(const char* sql)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, &message);
        const std::unique_ptr<char, decltype(&sqlite3_free)> owned(message, &sqlite3_free);
        if (rc != SQLITE_OK)
            fail(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
    }

    dao::StatementHandle prepare(const char* sql)
    {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(m_connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        dao::StatementHandle statement(raw);
        check(rc);
        return statement;
    }

    template <std::size_t N> void insert(sqlite3_stmt* statement, const std::array<FieldValue, N>& values)
    {
        for (std::size_t i = 0; i < N; ++i)
            check(dao::bindValue(statement, static_cast<int>(i + 1), values[i]));
        if (const int rc = sqlite3_step(statement); rc != SQLITE_DONE)
            check(rc);
        check(sqlite3_reset(statement));
    }

    // The database as the bytes of a file. A database in memory keeps the
    // file format of a rollback journal (never WAL), so the file opens in the
    // program's read-only mode without a -wal or -shm beside it.
    QByteArray image()
    {
        sqlite3_int64 size = 0;
        const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(
            sqlite3_serialize(m_connection.get(), "main", &size, 0), &sqlite3_free);
        if (!bytes)
            fail(QStringLiteral("cannot serialize the database: out of memory"));
        return QByteArray(reinterpret_cast<const char*>(bytes.get()), static_cast<qsizetype>(size));
    }

private:
    void check(int rc)
    {
        if (rc == SQLITE_OK)
            return;
        fail(m_connection ? QString::fromUtf8(sqlite3_errmsg(m_connection.get()))
                          : QString::fromUtf8(sqlite3_errstr(rc)));
    }

    [[noreturn]] void fail(const QString& message) { throw GeneratorError(m_path, 0, message); }

    QString m_path;
    std::unique_ptr<sqlite3, dao::ConnectionCloser> m_connection;
};

// One row per comune of today that took the name over, or one without.
void insertCessato(Writer& writer, sqlite3_stmt* statement, const Cessato& cessato)
{
    const auto row = [&](FieldValue id) {
        writer.insert(statement,
                      std::array{FieldValue(cessato.nome), textOrNull(cessato.sigla), textOrNull(cessato.istat),
                                 textOrNull(cessato.codiceCatastale), textOrNull(cessato.dal), std::move(id),
                                 FieldValue(std::int64_t{cessato.rinominato})});
    };
    if (cessato.successori.empty())
        row(FieldValue());
    for (const std::int64_t id : cessato.successori)
        row(FieldValue(id));
}

void writeTables(Writer& writer, const SourceData& data)
{
    // Before the first table: the page size is fixed when the first page is written.
    writer.exec("PRAGMA page_size = 4096;");
    writer.exec(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;")
                    .arg(kApplicationId)
                    .arg(kFormatVersion)
                    .toUtf8()
                    .constData());
    writer.exec("BEGIN");
    writer.exec(kSchema);
    if (data.cessati)
        writer.exec(kCessatiSchema);
    {
        const dao::StatementHandle comune = writer.prepare(kInsertComune);
        const dao::StatementHandle cap = writer.prepare(kInsertCap);
        const dao::StatementHandle codice = writer.prepare(kInsertCodice);
        for (const Comune& c : data.comuni) {
            writer.insert(comune.get(), rowOf(c));
            for (const QString& code : c.capTutti)
                writer.insert(cap.get(), std::array{FieldValue(c.id), FieldValue(code)});
            for (const QString& code : {c.codiceCatastale, c.istat})
                writer.insert(codice.get(), std::array{FieldValue(c.id), FieldValue(code)});
        }
        for (const Stato& s : data.stati) {
            writer.insert(comune.get(), rowOf(s));
            for (const QString& code : {s.codiceCatastale, s.istat})
                writer.insert(codice.get(), std::array{FieldValue(s.id), FieldValue(code)});
        }

        const dao::StatementHandle regione = writer.prepare(kInsertRegione);
        for (const Regione& r : data.regioni)
            writer.insert(regione.get(), std::array{FieldValue(r.codice), FieldValue(r.nome)});

        if (data.cessati) {
            const dao::StatementHandle cessato = writer.prepare(kInsertCessato);
            for (const Cessato& c : *data.cessati)
                insertCessato(writer, cessato.get(), c);
        }
    }
    writer.exec(kIndexes);
    if (data.cessati)
        writer.exec(kCessatiIndexes);
    writer.exec("COMMIT");
}

} // namespace

void writeGazetteerFile(const SourceData& data, const QString& outputPath)
{
    Writer writer(outputPath);
    writeTables(writer, data);
    writeFilesAtomically({{outputPath, writer.image()}});
}

} // namespace mkgazetteer
