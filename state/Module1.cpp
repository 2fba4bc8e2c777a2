/*
 * Adds one to a shared counter. A counter already at the int32 maximum raises "Overflow" instead
 * of wrapping.
 */
#include "state/Module1.h"

#include "data/DaoError.h"

#include <limits>

namespace Module1 {

void increment(std::int32_t& counter)
{
    if (counter == std::numeric_limits<std::int32_t>::max())
        dao::raise(dao::errors::Overflow, QStringLiteral("Overflow"));
    ++counter;
}

} // namespace Module1
