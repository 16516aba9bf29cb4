#pragma once
// The game's random source: seedable, so runs can be repeated (--seed, tests).
#include <cstdint>
#include <random>

namespace engine {

/// A seedable random source. Main thread only.
class Random {
public:
    explicit Random(uint64_t seed = 0x7a43ac) : m_engine(seed) {}
    void seed(uint64_t s) { m_engine.seed(s); }
    /// Integer in [minInclusive, maxInclusive]; returns min when max < min.
    int rangeInclusive(int minInclusive, int maxInclusive);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int rangeExclusive(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    float range(float min, float max);
    /// Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 m_engine;
};

} // namespace engine
