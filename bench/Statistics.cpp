/*
 * Sorts a copy of the timings once and reads every order statistic from it, taking quantiles by
 * linear interpolation between neighbouring ranks. An empty input returns the all-zero Summary.
 */
#include "bench/Statistics.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// Linear interpolation between the closest ranks of sorted values.
double quantile(const std::vector<double>& sorted, double q)
{
    // For example, five values with q = 0.9 give position 3.6, so the result lies 60% of the way
    // from the fourth sorted value to the fifth.
    const double position = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const auto above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

} // namespace

Summary summarise(std::vector<double> values)
{
    Summary summary;
    if (values.empty())
        return summary;
    std::sort(values.begin(), values.end());
    summary.count = static_cast<int>(values.size());
    summary.min = values.front();
    summary.max = values.back();
    summary.median = quantile(values, 0.5);
    summary.p10 = quantile(values, 0.1);
    summary.p90 = quantile(values, 0.9);
    summary.p99 = quantile(values, 0.99);
    return summary;
}

} // namespace bench
