#pragma once
// The game's random source: seedable, so runs can be repeated (--seed, tests).
#include <cstdint>
#include <memory>

namespace engine {

/// A seedable random source. Main thread only. The generator behind it (a 64-bit Mersenne twister
/// with the standard library's distributions) lives in Random.cpp, so that the world's header,
/// which holds one, does not carry <random> into everything that includes it.
class Random {
public:
    explicit Random(uint64_t seed = 0x7a43ac);
    ~Random();
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    /// Starts the sequence over from `s`.
    void seed(uint64_t s);
    /// Integer in [minInclusive, maxInclusive]; returns min when max < min.
    int rangeInclusive(int minInclusive, int maxInclusive);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int rangeExclusive(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    float range(float min, float max);
    /// Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace engine
