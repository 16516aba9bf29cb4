#include "scenes/StarPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kPi = 3.14159265f;

/// The picture's alpha at the pixel under (u, v) of the unit square.
int alphaAt(const engine::Picture& p, float u, float v) {
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(p.width)), 0, p.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(p.height)), 0, p.height - 1);
    return p.rgba[static_cast<size_t>((y * p.width + x) * 4 + 3)];
}

} // namespace

TEST(StarPicture, FivePointsUpWithHollowsBetweenThemAndNothingInTheCorners) {
    const auto star = scenes::starPicture();
    ASSERT_TRUE(star->valid());
    EXPECT_EQ(star, scenes::starPicture()); // one picture shared by every star on screen
    // Points and hollows around the middle: a point every 72 degrees from straight up, a hollow
    // half-way between two points at the same distance out. A square or a disc fails the hollows.
    // Its middle sits a little low, so that the points reach as near the top as the bottom.
    const float cx = 0.5f, cy = 0.546f;
    struct Probe {
        float degrees;
        bool solid;
    };
    for (const Probe probe : {Probe{0, true},
                              {72, true},
                              {144, true},
                              {216, true},
                              {288, true},
                              {36, false},
                              {108, false},
                              {180, false},
                              {252, false},
                              {324, false}}) {
        SCOPED_TRACE(probe.degrees);
        const float a = probe.degrees * kPi / 180.0f;
        const float r = 0.3f;
        const float u = cx + r * std::sin(a);
        const float v = cy - r * std::cos(a);
        EXPECT_EQ(scenes::insideStar(u, v), probe.solid);
        EXPECT_EQ(alphaAt(*star, u, v), probe.solid ? 255 : 0);
    }
    EXPECT_TRUE(scenes::insideStar(0.5f, 0.5f));
    EXPECT_EQ(alphaAt(*star, 0.5f, 0.5f), 255);
    for (auto [u, v] : {std::pair{0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}}) {
        EXPECT_EQ(alphaAt(*star, u, v), 0);
    }
    // The star fills the square: its top point and its two lower points come near the edges.
    EXPECT_TRUE(scenes::insideStar(0.5f, 0.08f));
    EXPECT_TRUE(
        scenes::insideStar(0.5f + 0.48f * std::sin(0.8f * kPi) * 0.95f, 0.546f + 0.48f * 0.809f * 0.95f));
    // Mirror image left to right, pixel for pixel, and white all over (the image's colour tints it).
    for (int y = 0; y < star->height; ++y) {
        for (int x = 0; x < star->width; ++x) {
            const size_t i = static_cast<size_t>((y * star->width + x) * 4);
            const size_t m = static_cast<size_t>((y * star->width + (star->width - 1 - x)) * 4);
            ASSERT_NEAR(star->rgba[i + 3], star->rgba[m + 3], 1) << x << "," << y;
            ASSERT_EQ(star->rgba[i], 255);
        }
    }
}
