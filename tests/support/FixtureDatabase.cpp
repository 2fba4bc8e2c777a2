#include "tests/support/FixtureDatabase.h"

#include "data/SqlFunctions.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace testsupport {

bool createDatabase(const QString& path, const QString& sql, QString* error)
{
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int rc
        = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    auto fail = [&](const char* message) {
        if (error)
            *error = QString::fromUtf8(message);
        return false;
    };
    if (rc != SQLITE_OK)
        return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    // Fixtures may build indexes on the program's own functions, as the real gazetteer does.
    dao::registerComparisonFunctions(raw);
    char* message = nullptr;
    if (sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const bool result = fail(message);
        sqlite3_free(message);
        return result;
    }
    return true;
}

QString gazetteerFile()
{
    return QStringLiteral(TARVOSIL_GAZETTEER_FILE);
}

QString executableFile()
{
    return QStringLiteral(TARVOSIL_EXECUTABLE);
}

} // namespace testsupport
