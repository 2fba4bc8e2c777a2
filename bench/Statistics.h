// Order statistics of a set of timings: benchmarks on a shared machine are
// judged by their median, with the spread beside it.
#pragma once

#include <vector>

namespace bench {

struct Summary {
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    double p99 = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};

Summary summarise(std::vector<double> values);

} // namespace bench
