// The SQL functions through which every query compares text, registered on
// each connection right after it is opened. The gazetteer's indexes are built
// on fold_case(column), so these names are part of the file format.
#pragma once

struct sqlite3;

namespace dao {

inline constexpr const char* kFoldCaseFunction = "fold_case";
inline constexpr const char* kMatchesPatternFunction = "matches_pattern";
inline constexpr const char* kPatternLowFunction = "pattern_low";
inline constexpr const char* kPatternHighFunction = "pattern_high";

// fold_case(x): x with its letter case folded; Null stays Null.
// matches_pattern(pattern, x): 1 when x matches pattern, 0 when not, Null when x is Null.
// pattern_low(pattern), pattern_high(pattern): bounds that fold_case of every
// text the pattern matches lies within, low <= folded < high, so that an index
// on fold_case(column) can serve a pattern that begins with literal
// characters; Null when the pattern gives no such bounds (Pattern::foldedRange).
// Returns an SQLite result code.
int registerComparisonFunctions(sqlite3* connection);

} // namespace dao
