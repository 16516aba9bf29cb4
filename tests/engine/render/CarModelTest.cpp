// The car's body shapes: each is its own silhouette (length, roof line, the height of its nose and
// tail), and every one fits the same wheels in the same places with the same material slots, so a
// car can change its look without anything else about it changing.
#include "engine/render/CarModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

using engine::CarBodyStyle;

/// A body's side view in a few numbers, metres.
struct Profile {
    float length = 0.0f;
    float height = 0.0f;
    float noseHeight = 0.0f; ///< the highest point within 0.3 m of the nose
    float tailHeight = 0.0f; ///< the highest point within 0.3 m of the tail
    float roofLength = 0.0f; ///< how far along the body the top 8 cm run
};

Profile profileOf(const engine::Mesh& body) {
    Profile p;
    const engine::Vec3 low = body.boundsMin();
    const engine::Vec3 high = body.boundsMax();
    p.length = high.z - low.z;
    p.height = high.y;
    float roofFrom = high.z;
    float roofTo = low.z;
    for (const engine::Vec3& v : body.vertices) {
        if (v.z > high.z - 0.3f) {
            p.noseHeight = std::max(p.noseHeight, v.y);
        }
        if (v.z < low.z + 0.3f) {
            p.tailHeight = std::max(p.tailHeight, v.y);
        }
        if (v.y > high.y - 0.08f) {
            roofFrom = std::min(roofFrom, v.z);
            roofTo = std::max(roofTo, v.z);
        }
    }
    p.roofLength = roofTo - roofFrom;
    return p;
}

constexpr std::array<CarBodyStyle, 5> kStyles{CarBodyStyle::Saloon, CarBodyStyle::Hatchback,
                                              CarBodyStyle::Coupe, CarBodyStyle::Suv, CarBodyStyle::Racer};
constexpr std::array<const char*, 5> kNames{"saloon", "hatchback", "coupe", "suv", "racer"};

TEST(CarModel, EveryBodyStyleIsItsOwnSilhouette) {
    std::array<Profile, kStyles.size()> profiles;
    for (size_t k = 0; k < kStyles.size(); ++k) {
        profiles[k] = profileOf(*engine::carBody(kStyles[k]));
    }
    for (size_t a = 0; a < kStyles.size(); ++a) {
        for (size_t b = a + 1; b < kStyles.size(); ++b) {
            const Profile& p = profiles[a];
            const Profile& q = profiles[b];
            const float apart =
                std::max({std::fabs(p.length - q.length), std::fabs(p.height - q.height),
                          std::fabs(p.noseHeight - q.noseHeight), std::fabs(p.tailHeight - q.tailHeight),
                          std::fabs(p.roofLength - q.roofLength)});
            EXPECT_GE(apart, 0.1f) << kNames[a] << " and " << kNames[b] << " look alike from the side";
        }
    }
    // What each is known by.
    const Profile& saloon = profiles[0];
    EXPECT_LT(profiles[1].length, saloon.length - 0.2f) << "the hatchback is short";
    EXPECT_GT(profiles[1].tailHeight, saloon.tailHeight + 0.3f) << "the hatchback's roof runs to its tail";
    EXPECT_LT(profiles[2].height, saloon.height - 0.1f) << "the coupe is low";
    EXPECT_GT(profiles[3].height, saloon.height + 0.1f) << "the suv is tall";
    EXPECT_GT(profiles[3].roofLength, saloon.roofLength + 0.5f) << "the suv's roof is long";
    EXPECT_LT(profiles[4].height, profiles[2].height) << "the racer is lowest";
    EXPECT_LT(profiles[4].noseHeight, saloon.noseHeight - 0.15f) << "the racer's nose is low";
}

TEST(CarModel, EveryBodyStyleFitsTheSameWheelsAndPaint) {
    const engine::CarModel& model = engine::CarModel::standard();
    EXPECT_EQ(engine::carBody(CarBodyStyle::Saloon), model.body) << "the saloon is the standard body";
    EXPECT_EQ(engine::carBody(CarBodyStyle::Count), model.body) << "out of range: the saloon";
    for (size_t k = 0; k < kStyles.size(); ++k) {
        SCOPED_TRACE(kNames[k]);
        const engine::Mesh& body = *engine::carBody(kStyles[k]);
        ASSERT_TRUE(body.validate());
        EXPECT_EQ(body.subMeshCount(), size_t(engine::CarModel::SlotCount))
            << "paint, trim, head and tail lights";
        for (size_t s = 0; s < body.subMeshCount(); ++s) {
            EXPECT_GT(body.subMesh(s).indexCount, 0u) << "slot " << s;
        }
        EXPECT_EQ(engine::carBody(kStyles[k]).get(), &body) << "built once, shared";
        // Clear of the road, no wider than the car, and long enough to hold both axles' wheels.
        EXPECT_GE(body.boundsMin().y, 0.2f);
        EXPECT_LE(body.boundsMax().x, 0.95f);
        EXPECT_GE(body.boundsMin().x, -0.95f);
        for (const engine::Vec3& wheel : model.wheelPositions) {
            EXPECT_LT(std::fabs(wheel.z) + model.wheelRadius,
                      std::min(body.boundsMax().z, -body.boundsMin().z));
        }
    }
}

} // namespace
