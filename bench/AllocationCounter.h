// Counts the calls to malloc, calloc and realloc made by the whole process,
// SQLite's and Qt's included: the benchmark that links this file replaces
// those functions with thin wrappers around glibc's own.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t allocationCount() noexcept;

} // namespace bench
