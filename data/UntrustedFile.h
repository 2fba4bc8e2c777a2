// The gazetteer may come from anywhere, so the connection that reads it is
// set up as SQLite advises for files from an untrusted source: no SQL in the
// file runs with more rights than a query of the program, every value and
// every statement is bounded, and each run of a statement has a budget of
// work and of time. A file that asks for more ends in the program's error,
// naming the file, instead of a frozen window or an exhausted machine.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

struct sqlite3;

namespace dao {

namespace bounds {
// The longest text or blob, schema SQL and row: a thousand times the longest
// field the program reads, and small enough that 300 listed names stay a few
// megabytes.
inline constexpr int kLength = 20'000;
// The longest pattern, for SQLite's LIKE and for matches_pattern: a search
// field takes 255 characters, at most 765 bytes of UTF-8.
inline constexpr int kPatternLength = 1'000;
// Virtual-machine instructions between two looks at the budget.
inline constexpr int kProgressPeriod = 1'000;
// Instructions one run of a statement may take. The heaviest search of the
// shipped gazetteer (a CAP pattern over its 8,090 rows and the CAP table)
// takes about 150,000; a file of 9,999 rows a fifth more: a hundred times
// that leaves room for a view that joins tables, and a run that reaches it
// ends within a few tenths of a second.
inline constexpr std::int64_t kStatementSteps = 20'000'000;
// Wall-clock time one run of a statement may take; the error's text says "un secondo".
inline constexpr std::chrono::milliseconds kStatementTime{1'000};
// All the memory SQLite may hold at once, for the whole process: the heaviest
// search holds under a megabyte, the page cache at most two.
inline constexpr std::int64_t kHeapBytes = 64 * 1024 * 1024;
} // namespace bounds

// Applies the defences and bounds to a connection just opened on `name`,
// before anything of the file is read. The connection returned is the same
// one, now also keeping alive the state that counts the work of its
// statements. Raises the engine's error when a setting is refused.
std::shared_ptr<sqlite3> guardAsUntrusted(std::shared_ptr<sqlite3> connection, const QString& name);

// When `rc`, the result of an operation on `connection`, means the file asked
// for more than a bound allows, raises the program's own error for it, which
// names the file; otherwise returns.
void raiseIfBoundCrossed(sqlite3* connection, int rc);

} // namespace dao
