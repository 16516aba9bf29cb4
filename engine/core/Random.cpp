/*
 * Draws ints and floats from one owned 64-bit Mersenne twister, so the draws share a single
 * sequence that the seed decides.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

struct Random::Engine {
    explicit Engine(uint64_t seed) : generator(seed) {}
    std::mt19937_64 generator;
};

Random::Random(uint64_t seed) : m_engine(std::make_unique<Engine>(seed)) {}

// Defined here, where Engine is complete, because unique_ptr needs that to delete it.
Random::~Random() = default;

void Random::seed(uint64_t s) {
    m_engine->generator.seed(s);
}

int Random::rangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> d(minInclusive, maxInclusive);
    return d(m_engine->generator);
}

int Random::rangeExclusive(int minInclusive, int maxExclusive) {
    // (5, 6) returns 5 without drawing; (5, 8) becomes rangeInclusive(5, 7).
    if (maxExclusive <= minInclusive + 1) {
        return minInclusive;
    }
    return rangeInclusive(minInclusive, maxExclusive - 1);
}

float Random::range(float min, float max) {
    if (max <= min) {
        return min;
    }
    std::uniform_real_distribution<float> d(min, max);
    return d(m_engine->generator);
}

} // namespace engine
