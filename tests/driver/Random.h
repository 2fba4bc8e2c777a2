// The driver's only source of chance. The engine's output is fixed by the C++
// standard; the ranges are drawn here rather than by the library's
// distributions, whose results differ between standard libraries, so a seed
// gives the same actions wherever the driver is built.
#pragma once

#include <cstdint>
#include <limits>
#include <random>

namespace driver {

class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_engine(seed)
    {
    }

    // Uniform in [0, bound), without the bias of a plain modulo.
    std::uint64_t below(std::uint64_t bound)
    {
        if (bound <= 1)
            return 0;
        const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t limit = max - max % bound;
        std::uint64_t value = 0;
        do {
            value = m_engine();
        } while (value >= limit);
        return value % bound;
    }

    int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low) + 1)); }

    bool percent(int chance) { return below(100) < static_cast<std::uint64_t>(chance); }

    // A fraction in [0, 1) with a resolution of 1/1024, exact in any printout.
    double fraction() { return static_cast<double>(below(1024)) / 1024.0; }

private:
    std::mt19937_64 m_engine;
};

} // namespace driver
