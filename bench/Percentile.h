#pragma once
// The percentile the benchmarks report of their per-frame samples.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

/// The sample at fraction `q` (0..1) of the sorted samples, the nearest rank rounded; 0 for none.
inline double percentile(std::vector<double> samples, double q) {
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const auto i = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(i, samples.size() - 1)];
}

} // namespace bench
