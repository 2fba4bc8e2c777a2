#include "data/SqlFunctions.h"

#include "data/TextComparison.h"

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace dao {

namespace {

std::string_view textOf(sqlite3_value* value)
{
    // Numbers arrive as their decimal text, so a CAP stored as a number still compares.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// Exceptions must not cross SQLite's C frames: running out of memory is reported to it instead.
template <void (*Body)(sqlite3_context*, sqlite3_value**)>
void noThrow(sqlite3_context* context, int, sqlite3_value** argv)
{
    try {
        Body(context, argv);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

void foldCaseFunction(sqlite3_context* context, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string folded = foldCaseUtf8(textOf(argv[0]));
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void matchesPatternFunction(sqlite3_context* context, sqlite3_value** argv)
{
    // The pattern compiled for an earlier row is there only when the pattern
    // is not Null; then a Null text is the one thing left to look for. This
    // runs on every row of a pattern search.
    if (const auto* compiled = static_cast<const Pattern*>(sqlite3_get_auxdata(context, 0))) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            sqlite3_result_null(context);
        else
            sqlite3_result_int(context, compiled->matchesUtf8(textOf(argv[1])) ? 1 : 0);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The first row compiles the pattern, once per statement, not once per row.
    auto compiled = std::make_unique<Pattern>(Pattern::fromUtf8(textOf(argv[0])));
    const bool matched = compiled->matchesUtf8(textOf(argv[1]));
    // SQLite may drop the pattern at once: it is not used after this call.
    sqlite3_set_auxdata(context, 0, compiled.release(), [](void* p) { delete static_cast<Pattern*>(p); });
    sqlite3_result_int(context, matched ? 1 : 0);
}

} // namespace

int registerComparisonFunctions(sqlite3* connection)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(connection, kFoldCaseFunction, 1, flags, nullptr, noThrow<foldCaseFunction>,
                                        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(connection, kMatchesPatternFunction, 2, flags, nullptr,
                                      noThrow<matchesPatternFunction>, nullptr, nullptr, nullptr);
}

} // namespace dao
