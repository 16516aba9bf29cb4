#include "scenes/StarPicture.h"

#include <array>
#include <cmath>

namespace scenes {

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4; ///< per axis, per pixel, for the smoothed edge
constexpr float kPi = 3.14159265f;

/// The star's outline: ten corners, outer and inner in turn from the top point clockwise.
struct Outline {
    std::array<float, 10> x{}, y{};
    Outline() {
        // A regular star's inner corners lie at 0.382 of its outer radius. Its middle sits a
        // little low in the square so the points reach the top and the bottom edges alike.
        const float outer = 0.5f - 0.02f;
        const float inner = outer * 0.382f;
        const float cy = 0.5f + outer * (1.0f - std::cos(kPi / 5.0f)) * 0.5f;
        for (int k = 0; k < 10; ++k) {
            const float a = static_cast<float>(k) * kPi / 5.0f;
            const float r = k % 2 == 0 ? outer : inner;
            x[static_cast<size_t>(k)] = 0.5f + r * std::sin(a);
            y[static_cast<size_t>(k)] = cy - r * std::cos(a);
        }
    }
};

const Outline& outline() {
    static const Outline o;
    return o;
}

} // namespace

bool insideStar(float px, float py) {
    const Outline& o = outline();
    bool inside = false;
    for (size_t i = 0, j = 9; i < 10; j = i++) {
        if ((o.y[i] > py) != (o.y[j] > py) &&
            px < (o.x[j] - o.x[i]) * (py - o.y[i]) / (o.y[j] - o.y[i]) + o.x[i]) {
            inside = !inside;
        }
    }
    return inside;
}

std::shared_ptr<engine::Picture> starPicture() {
    static const std::shared_ptr<engine::Picture> star = [] {
        auto p = std::make_shared<engine::Picture>();
        p->name = "star";
        p->width = kSize;
        p->height = kSize;
        p->rgba.assign(static_cast<size_t>(kSize * kSize * 4), 255);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float u =
                            (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize;
                        const float v =
                            (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize;
                        hits += insideStar(u, v) ? 1 : 0;
                    }
                }
                p->rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] =
                    static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
            }
        }
        p->markChanged();
        return p;
    }();
    return star;
}

} // namespace scenes
