// The SQL functions through which every query compares text, registered on
// each connection right after it is opened. The gazetteer's indexes are built
// on fold_case(column), so these names are part of the file format.
#pragma once

struct sqlite3;

namespace dao {

inline constexpr const char* kFoldCaseFunction = "fold_case";
inline constexpr const char* kMatchesPatternFunction = "matches_pattern";

// fold_case(x): x with its letter case folded; Null stays Null.
// matches_pattern(pattern, x): 1 when x matches pattern, 0 when not, Null when x is Null.
// Returns an SQLite result code.
int registerComparisonFunctions(sqlite3* connection);

} // namespace dao
