// The math helpers in the game's convention: interpolation clamps, rotations measured and blended,
// and stepping towards a target.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Quat yaw(float degrees) {
    return eulerToQuat({0.0f, degrees, 0.0f});
}

TEST(MathTest, InterpolationClampsItsFraction) {
    struct Case {
        float t;
        float expected;
    };
    for (auto [t, expected] :
         {Case{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.25f, 12.5f}, {1.0f, 20.0f}, {3.0f, 20.0f}}) {
        EXPECT_FLOAT_EQ(lerp(10.0f, 20.0f, t), expected) << t;
        const Vec3 v = lerp(Vec3(10, 0, -10), Vec3(20, 4, 10), t);
        EXPECT_FLOAT_EQ(v.x, expected) << t;
    }
    EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(clamp01(7.0f), 1.0f);
}

TEST(MathTest, AnglesBetweenRotationsAreMeasuredDownToSmallOnes) {
    struct Case {
        float a;
        float b;
        float expected;
    };
    for (auto [a, b, expected] : {Case{0, 0, 0},
                                  {0, 90, 90},
                                  {0, 180, 180},
                                  {0, 270, 90},
                                  {10, 350, 20},
                                  {0, 0.01f, 0.01f},
                                  {45, 45.05f, 0.05f},
                                  {0, 179.9f, 179.9f}}) {
        SCOPED_TRACE(testing::Message() << a << " to " << b);
        EXPECT_NEAR(angleBetween(yaw(a), yaw(b)), expected, 2e-3f);
        EXPECT_NEAR(angleBetween(yaw(b), yaw(a)), expected, 2e-3f);
    }
    // q and -q are the same rotation.
    const Quat q = eulerToQuat({10, 20, 30});
    EXPECT_NEAR(angleBetween(q, -q), 0.0f, 1e-4f);
    // Unnormalised input is measured as the rotation it stands for.
    EXPECT_NEAR(angleBetween(yaw(0) * 3.0f, yaw(60)), 60.0f, 1e-3f);
}

TEST(MathTest, SlerpTakesTheShortWayAndClamps) {
    EXPECT_NEAR(angleBetween(slerp(yaw(0), yaw(90), 0.5f), yaw(45)), 0.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(slerp(yaw(0), yaw(90), 2.0f), yaw(90)), 0.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(slerp(yaw(0), yaw(90), -1.0f), yaw(0)), 0.0f, 1e-3f);
    // From 10 to 350 the short way passes 0, not 180.
    EXPECT_NEAR(angleBetween(slerp(yaw(10), yaw(350), 0.5f), yaw(0)), 0.0f, 1e-3f);
}

TEST(MathTest, MoveTowardsStepsWithoutOvershooting) {
    struct Case {
        float current;
        float target;
        float step;
        float expected;
    };
    for (auto [current, target, step, expected] :
         {Case{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {1, 0, 4, 0}, {5, 5, 1, 5}, {0, 10, 0, 0}}) {
        EXPECT_FLOAT_EQ(moveTowards(current, target, step), expected) << current << " -> " << target;
    }
}

TEST(MathTest, EulerAnglesFollowTheGameConvention) {
    // A positive yaw turns +Z towards +X; a positive pitch tips the nose down; the order is Z, X, Y.
    const Vec3 f = yaw(90) * kForward;
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.z, 0.0f, 1e-6f);
    const Vec3 down = eulerToQuat({30, 0, 0}) * kForward;
    EXPECT_LT(down.y, 0.0f);
    const Quat zxy = eulerToQuat({20, 30, 40});
    const Quat composed = yaw(30) * eulerToQuat({20, 0, 0}) * eulerToQuat({0, 0, 40});
    EXPECT_NEAR(angleBetween(zxy, composed), 0.0f, 1e-3f);
}

TEST(MathTest, AProductIsRoundedBeforeItIsAdded) {
    // The simulation carries each step's last bits into the next, so every build must round alike:
    // a compiler allowed to fuse a * b + c into one multiply-add (arm64 without -ffp-contract=off)
    // rounds once, and the drives of the tests take other paths there. The inputs come through
    // volatile so the sum is worked out at run time by the code the build makes.
    volatile float a = 1.0f + 0x1p-12f;
    volatile float b = 1.0f + 0x1p-12f;
    const float product = a * b; // 1 + 2^-11 + 2^-24: the last term is lost to rounding
    volatile float minusProduct = -product;
    const float sum = a * b + minusProduct;
    EXPECT_EQ(sum, 0.0f) << "the product was not rounded before the add (fused multiply-add)";
}

} // namespace
} // namespace engine
