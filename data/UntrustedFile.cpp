#include "data/UntrustedFile.h"

#include "data/DaoError.h"

#include <QDir>

#include <sqlite3.h>

#include <array>
#include <initializer_list>

namespace dao {

namespace {

struct Limit {
    int id;
    int value;
};

// Each far above what the program's queries and the gazetteer's schema need,
// and far below SQLite's defaults, which are made for trusted SQL.
constexpr std::array kLimits{
    Limit{SQLITE_LIMIT_LENGTH, bounds::kLength},
    Limit{SQLITE_LIMIT_SQL_LENGTH, bounds::kLength},
    // tab_comuni has ten fields; a gazetteer of one's own may carry more.
    Limit{SQLITE_LIMIT_COLUMN, 100},
    // The program's queries nest four deep, the schema's indexes two.
    Limit{SQLITE_LIMIT_EXPR_DEPTH, 50},
    Limit{SQLITE_LIMIT_COMPOUND_SELECT, 10},
    Limit{SQLITE_LIMIT_VDBE_OP, 25'000},
    Limit{SQLITE_LIMIT_FUNCTION_ARG, 16},
    Limit{SQLITE_LIMIT_ATTACHED, 0},
    Limit{SQLITE_LIMIT_LIKE_PATTERN_LENGTH, bounds::kPatternLength},
    // The program binds one value, ?1.
    Limit{SQLITE_LIMIT_VARIABLE_NUMBER, 10},
    Limit{SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    Limit{SQLITE_LIMIT_WORKER_THREADS, 0},
};

struct Setting {
    int option;
    int value;
};

constexpr std::array kSettings{
    // No SQL of the file may change the file or the engine's state.
    Setting{SQLITE_DBCONFIG_DEFENSIVE, 1},
    // Views and indexes of the file may call only functions without side
    // effects: SQLite's own and the program's, which are registered innocuous.
    Setting{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
    // The program never writes, so no trigger may ever run.
    Setting{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
    // This one hands out and takes function pointers; Debian's SQLite enables it.
    Setting{SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
    Setting{SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
};

// What one run of a statement has used so far. SQLite announces the start of
// every run to the trace callback, so the count and the clock start again for
// each run; the progress handler is the one place that stops a run.
struct WorkBudget {
    std::int64_t steps = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

int onStatementEvent(unsigned event, void* context, void*, void*)
{
    if (event == SQLITE_TRACE_STMT) {
        auto* budget = static_cast<WorkBudget*>(context);
        budget->steps = 0;
        budget->started = std::chrono::steady_clock::now();
    }
    return 0;
}

// A non-zero answer interrupts the statement, which then fails with SQLITE_INTERRUPT.
int onProgress(void* context)
{
    auto* budget = static_cast<WorkBudget*>(context);
    budget->steps += bounds::kProgressPeriod;
    return budget->steps > bounds::kStatementSteps
           || std::chrono::steady_clock::now() - budget->started > bounds::kStatementTime;
}

// The connection and the budget its callbacks write, released together; the
// connection is declared last, so it closes first.
struct GuardedConnection {
    WorkBudget budget;
    std::shared_ptr<sqlite3> connection;
};

[[noreturn]] void raiseSettingRefused(sqlite3* connection, int rc, const char* what, const QString& name)
{
    raiseEngineError(
        rc,
        QStringLiteral("%1 (%2: %3)").arg(QString::fromUtf8(sqlite3_errmsg(connection)), QLatin1String(what), name));
}

// SQLite's own words when a statement or the schema crosses one of the
// limits above; it reports these as ordinary errors, or as a malformed schema.
bool saysAny(const QString& message, std::initializer_list<const char*> phrases)
{
    for (const char* phrase : phrases) {
        if (message.contains(QLatin1String(phrase)))
            return true;
    }
    return false;
}

bool isSizeLimit(const QString& message)
{
    return saysAny(message, {"string or blob too big", "statement too long"});
}

bool isComplexityLimit(const QString& message)
{
    return saysAny(message, {"too many columns", "Expression tree is too large", "too many terms in compound SELECT",
                             "too many arguments on", "pattern too complex", "too many SQL variables",
                             "too many attached databases"});
}

QString fileOf(sqlite3* connection)
{
    const char* file = sqlite3_db_filename(connection, "main");
    return QDir::toNativeSeparators(QString::fromUtf8(file ? file : ""));
}

} // namespace

std::shared_ptr<sqlite3> guardAsUntrusted(std::shared_ptr<sqlite3> connection, const QString& name)
{
    sqlite3* raw = connection.get();
    for (const Setting& setting : kSettings) {
        int now = -1;
        const int rc = sqlite3_db_config(raw, setting.option, setting.value, &now);
        if (rc != SQLITE_OK)
            raiseSettingRefused(raw, rc, "setting", name);
        if (now != setting.value)
            raiseEngineError(
                SQLITE_MISUSE,
                QStringLiteral("the engine kept setting %1 at %2 (%3)").arg(setting.option).arg(now).arg(name));
    }
    for (const Limit& limit : kLimits) {
        sqlite3_limit(raw, limit.id, limit.value);
        // A limit above the engine's compiled maximum would stay lower, never higher.
        if (const int now = sqlite3_limit(raw, limit.id, -1); now > limit.value)
            raiseEngineError(SQLITE_MISUSE,
                             QStringLiteral("the engine kept limit %1 at %2 (%3)").arg(limit.id).arg(now).arg(name));
    }
    // Every cell's size is checked against its page as it is read, so a
    // corrupt page is an error and not a read out of bounds.
    if (const int rc = sqlite3_exec(raw, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        raiseSettingRefused(raw, rc, "cell_size_check", name);
    // Process-wide: the program holds one connection. Without memory
    // statistics the engine would ignore the limit, so the statistics must
    // show the connection just opened.
    sqlite3_hard_heap_limit64(bounds::kHeapBytes);
    if (sqlite3_memory_used() <= 0)
        raiseEngineError(
            SQLITE_MISUSE,
            QStringLiteral("the engine keeps no memory statistics, so it cannot bound its memory (%1)").arg(name));

    auto guarded = std::make_shared<GuardedConnection>(GuardedConnection{{}, std::move(connection)});
    if (const int rc = sqlite3_trace_v2(raw, SQLITE_TRACE_STMT, onStatementEvent, &guarded->budget); rc != SQLITE_OK)
        raiseSettingRefused(raw, rc, "trace", name);
    sqlite3_progress_handler(raw, bounds::kProgressPeriod, onProgress, &guarded->budget);
    // Shares ownership of both, and points at the connection.
    return std::shared_ptr<sqlite3>(guarded, raw);
}

void raiseIfBoundCrossed(sqlite3* connection, int rc)
{
    if (!connection)
        return;
    const QString detail = QString::fromUtf8(sqlite3_errmsg(connection));
    const int primary = rc & 0xff;
    const bool limitMessage = primary == SQLITE_ERROR || primary == SQLITE_CORRUPT;
    if (primary == SQLITE_INTERRUPT) {
        // Nothing else interrupts: the progress handler stopped the statement.
        raise(errors::TooMuchWork,
              QStringLiteral("Il file %1 chiede troppo lavoro: la ricerca è stata interrotta dopo un secondo"
                             " o %2 milioni di passi.")
                  .arg(fileOf(connection))
                  .arg(bounds::kStatementSteps / 1'000'000));
    }
    if (primary == SQLITE_NOMEM || primary == SQLITE_TOOBIG || (limitMessage && isSizeLimit(detail))) {
        raise(errors::TooMuchMemory,
              QStringLiteral("Il file %1 chiede troppa memoria: un valore o una ricerca supera i limiti del"
                             " programma (%2).")
                  .arg(fileOf(connection), detail));
    }
    if (limitMessage && isComplexityLimit(detail)) {
        raise(errors::TooMuchWork,
              QStringLiteral("Il file %1 chiede troppo lavoro: una sua tabella o vista supera i limiti del"
                             " programma (%2).")
                  .arg(fileOf(connection), detail));
    }
}

} // namespace dao
