#include "data/SqlFunctions.h"

#include "data/TextComparison.h"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dao {

namespace {

std::string_view textOf(sqlite3_value* value)
{
    // Numbers arrive as their decimal text, so a CAP stored as a number still compares.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// A view of the file may call these functions on anything: a text longer
// than the connection's limit is refused before any work is done on it, as
// SQLite refuses such a value itself. Returns whether it was refused.
bool refusedAsTooLong(sqlite3_context* context, std::string_view text)
{
    if (text.size()
        <= static_cast<std::size_t>(sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1)))
        return false;
    sqlite3_result_error_toobig(context);
    return true;
}

// Matching takes up to the pattern's length times the text's: a pattern is
// bounded as SQLite bounds one of LIKE, with SQLite's words. Returns whether
// it was refused.
bool refusedAsTooComplex(sqlite3_context* context, std::string_view pattern)
{
    if (pattern.size() <= static_cast<std::size_t>(
            sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)))
        return false;
    sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
    return true;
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
    const std::string_view text = textOf(argv[0]);
    if (refusedAsTooLong(context, text))
        return;
    const std::string folded = foldCaseUtf8(text);
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void matchesPatternFunction(sqlite3_context* context, sqlite3_value** argv)
{
    // The pattern compiled for an earlier row is there only when the pattern
    // is not Null; then a Null text is the one thing left to look for. This
    // runs on every row of a pattern search.
    if (const auto* compiled = static_cast<const Pattern*>(sqlite3_get_auxdata(context, 0))) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const std::string_view text = textOf(argv[1]);
        if (!refusedAsTooLong(context, text))
            sqlite3_result_int(context, compiled->matchesUtf8(text) ? 1 : 0);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string_view pattern = textOf(argv[0]);
    if (refusedAsTooComplex(context, pattern))
        return;
    const std::string_view text = textOf(argv[1]);
    if (refusedAsTooLong(context, text))
        return;
    // The first row compiles the pattern, once per statement, not once per row.
    auto compiled = std::make_unique<Pattern>(Pattern::fromUtf8(pattern));
    const bool matched = compiled->matchesUtf8(text);
    // SQLite may drop the pattern at once: it is not used after this call.
    sqlite3_set_auxdata(context, 0, compiled.release(), [](void* p) { delete static_cast<Pattern*>(p); });
    sqlite3_result_int(context, matched ? 1 : 0);
}

// The bounds are computed once per statement: the argument is a bound value,
// and the functions are deterministic. A pattern too long for the comparison
// is refused here as well, before it is compiled.
template <std::string Pattern::FoldedRange::*Bound>
void patternBoundFunction(sqlite3_context* context, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string_view pattern = textOf(argv[0]);
    if (refusedAsTooComplex(context, pattern))
        return;
    const std::optional<Pattern::FoldedRange> range = Pattern::fromUtf8(pattern).foldedRange();
    if (!range) {
        sqlite3_result_null(context);
        return;
    }
    const std::string& bound = (*range).*Bound;
    sqlite3_result_text64(context, bound.data(), bound.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

int registerComparisonFunctions(sqlite3* connection)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(connection, kFoldCaseFunction, 1, flags, nullptr, noThrow<foldCaseFunction>,
                                        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(connection, kMatchesPatternFunction, 2, flags, nullptr,
                                    noThrow<matchesPatternFunction>, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(connection, kPatternLowFunction, 1, flags, nullptr,
                                    noThrow<patternBoundFunction<&Pattern::FoldedRange::low>>, nullptr, nullptr,
                                    nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(connection, kPatternHighFunction, 1, flags, nullptr,
                                      noThrow<patternBoundFunction<&Pattern::FoldedRange::high>>, nullptr, nullptr,
                                      nullptr);
}

} // namespace dao
