#include "engine/core/Random.h"

namespace engine {

int Random::rangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> d(minInclusive, maxInclusive);
    return d(m_engine);
}

int Random::rangeExclusive(int minInclusive, int maxExclusive) {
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
    return d(m_engine);
}

} // namespace engine
