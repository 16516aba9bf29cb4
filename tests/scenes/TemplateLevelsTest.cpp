// The template driving scene's levels as their controllers find them: "Level 1" to "Level 36", each
// with its start point first, its mission ramp where the highest ramp's lip is (and no track 40 m
// under it), a finish whose
// line holds the finish volume and whose celebrations wait hidden, coins over the track, the sea's
// water under the hazard volume and three intro cameras that show the level; the last is the
// endless run, ending at its gate; and each level is harder than the one before.
#include "scenes/TemplateLevels.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/DownForce.h"
#include "game/world/Rotate.h"
#include "scenes/GameplayParts.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

const std::vector<scenes::gameplay::StuntLevel>& levels() {
    static const std::vector<scenes::gameplay::StuntLevel> list = scenes::vtplay::templateLevels();
    return list;
}

/// What makes a level hard, measured on the laid course.
struct Hardness {
    float width = 0.0f; ///< of the first platform
    int ramps = 0;
    int turns = 0;
    int slopes = 0;
    int stopPads = 0;
    float track = 0.0f;       ///< metres of platform
    float longestJump = 0.0f; ///< from a ramp's lip to the landing
};

Hardness hardnessOf(const GameObject& level) {
    Hardness h;
    const GameObject* lastRamp = nullptr;
    for (const GameObject* piece : level.children()) {
        const std::string& name = piece->name();
        if (name == "Platform") {
            const Vec3 size = piece->getComponent<engine::BoxCollider>()->size();
            h.width = h.width == 0.0f ? size.x : h.width;
            h.track += size.z;
            if (lastRamp != nullptr) {
                const auto& mesh = lastRamp->getComponent<engine::MeshRenderer>()->mesh;
                const Vec3 ahead = lastRamp->transform().forward();
                const Vec3 lip = lastRamp->transform().position() + ahead * mesh->boundsMax().z;
                const Vec3 landing =
                    piece->transform().position() - piece->transform().forward() * (size.z * 0.5f);
                h.longestJump = std::max(h.longestJump, glm::dot(landing - lip, ahead));
            }
        }
        if (name == "Platform" || name == "Turn" || name == "Descent" || name == "Ramp") {
            lastRamp = name == "Ramp" ? piece : nullptr;
        }
        h.ramps += name == "Ramp" ? 1 : 0;
        h.turns += name == "Turn" ? 1 : 0;
        h.slopes += name == "Descent" ? 1 : 0;
        h.stopPads += name.rfind("Stop Zone", 0) == 0 ? 1 : 0;
    }
    h.turns /= 2; // a turn is two pads
    return h;
}

/// True when `point` lies inside the picture `camera` takes at the phone's shape.
bool inView(const engine::Camera& camera, Vec3 point) {
    const Vec3 p = camera.worldToScreenPoint(point, 1280.0f, 720.0f);
    return p.z > 0.0f && p.x > 0.0f && p.x < 1280.0f && p.y > 0.0f && p.y < 720.0f;
}

class TemplateLevels : public testing::Test {
protected:
    void SetUp() override {
        physics = w->addSystem(std::make_unique<engine::PhysicsWorld>());
        ASSERT_EQ(levels().size(), 36u) << "a template level file was left out";
    }
    GameObject* place(int k) {
        const engine::Prefab prefab = engine::PrefabRegistry::find(levels()[size_t(k)].prefab);
        EXPECT_TRUE(prefab.valid());
        if (!prefab.valid()) {
            return nullptr;
        }
        GameObject* level = w->instantiate(prefab, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        w.step();
        return level;
    }
    void remove(GameObject* level) {
        w->destroy(level);
        w.step();
    }

    testing_support::TestWorld w;
    engine::PhysicsWorld* physics = nullptr;
};

TEST_F(TemplateLevels, EachLevelHasWhatItsControllersLookFor) {
    for (int k = 0; k < 36; ++k) {
        SCOPED_TRACE(levels()[size_t(k)].prefab);
        const bool endless = k == 35;
        EXPECT_EQ(levels()[size_t(k)].prefab, fmt::format("Level {}", k + 1));
        GameObject* level = place(k);
        ASSERT_NE(level, nullptr);
        std::map<std::string, int> tags;
        std::vector<const GameObject*> finishes;
        std::vector<const GameObject*> coins;
        level->visit(true, [&](const GameObject& o) {
            ++tags[o.tag()];
            if (o.compareTag(endless ? "Infinite_Mode" : "Finish")) {
                finishes.push_back(&o);
            }
            if (o.compareTag("coin")) {
                coins.push_back(&o);
            }
            return true;
        });

        // The start point comes first: the car stands on the track there, facing up it.
        ASSERT_GT(level->childCount(), 0u);
        const GameObject* start = level->child(0);
        EXPECT_EQ(start->name(), "Start Point");
        EXPECT_LT(glm::distance(start->transform().position(), levels()[size_t(k)].start), 0.01f);
        EXPECT_GT(glm::dot(start->transform().forward(), engine::kForward), 0.999f);
        engine::RaycastHit hit;
        ASSERT_TRUE(physics->raycast(start->transform().position(), -engine::kUp, 3.0f, hit));
        EXPECT_NEAR(hit.distance, scenes::gameplay::kCarOnRoad, 0.05f);

        // The mission's ramp marks the highest lip of the level's ramps.
        float highestLip = -1e9f;
        for (const GameObject* piece : level->children()) {
            if (piece->name() == "Ramp") {
                highestLip = std::max(highestLip,
                                      piece->transform().position().y +
                                          piece->getComponent<engine::MeshRenderer>()->mesh->boundsMax().y);
            }
        }
        const GameObject* ramp = level->findChild(fmt::format("Mission {}/ramp", k));
        ASSERT_NE(ramp, nullptr);
        EXPECT_NEAR(ramp->transform().position().y, highestLip, 0.01f);
        // A car driving the course never comes 40 m under the mission ramp, where its slow motion
        // starts: only a fall does.
        for (const GameObject* piece : level->children()) {
            if (piece->name() == "Platform" || piece->name() == "Turn") {
                const float top = piece->transform().position().y + 0.5f;
                EXPECT_GT(top + scenes::gameplay::kCarOnRoad, highestLip - 38.0f) << "a piece too far down";
            }
        }

        // One end volume, two levels under the object whose children 1 and 2 celebrate, hidden.
        EXPECT_EQ(tags["Finish"], endless ? 0 : 1);
        EXPECT_EQ(tags["Infinite_Mode"], endless ? 1 : 0);
        ASSERT_EQ(finishes.size(), 1u);
        ASSERT_NE(finishes[0]->parent(), nullptr);
        const GameObject* finish = finishes[0]->parent()->parent();
        ASSERT_NE(finish, nullptr);
        ASSERT_GE(finish->childCount(), 3u);
        EXPECT_EQ(finish->child(0), finishes[0]->parent());
        for (size_t c : {size_t(1), size_t(2)}) {
            EXPECT_FALSE(finish->child(c)->activeSelf()) << "celebration " << c;
            EXPECT_NE(finish->child(c)->getComponent<engine::ParticleSystem>(), nullptr)
                << "celebration " << c;
        }

        // The props and hazards the level's triggers react to.
        EXPECT_GE(tags["SavePoint"], 1);
        EXPECT_GE(tags["Bottle"], 3);
        EXPECT_GE(tags["GameOver"], 1);
        EXPECT_GE(tags["stop"], 1) << "the run-out after the line";
        EXPECT_EQ(tags["Water"], 1);
        const GameObject* water = level->findChild("Water");
        const GameObject* hazard = level->findChild("GameOverVolume");
        ASSERT_NE(water, nullptr);
        ASSERT_NE(hazard, nullptr);
        EXPECT_LT(water->transform().position().y, hazard->transform().position().y);
        if (k >= 6) {
            EXPECT_GE(tags["downforce"], 1);
            for (const auto* zone : level->getComponentsInChildren<game::DownForce>()) {
                EXPECT_GT(zone->gravityValue, 0.0f);
            }
        }
        if (k >= 9) {
            EXPECT_GE(hardnessOf(*level).stopPads, 1);
        }
        // Several spinning coins, each over the track a car drives on.
        EXPECT_GE(coins.size(), 5u);
        for (const GameObject* coin : coins) {
            ASSERT_EQ(coin->childCount(), 1u) << coin->name();
            EXPECT_NE(coin->child(0)->getComponent<engine::MeshRenderer>(), nullptr) << coin->name();
            EXPECT_NE(coin->child(0)->getComponent<game::Rotate>(), nullptr) << coin->name();
            engine::RaycastHit ground;
            EXPECT_TRUE(physics->raycast(coin->transform().position(), -engine::kUp, 2.0f, ground))
                << coin->name() << " is not over the track";
        }

        // Three hidden intro cameras: over the start, at the mission ramp, at the car on its line.
        const Vec3 shows[] = {start->transform().position(), ramp->transform().position(),
                              start->transform().position()};
        for (int c = 0; c < 3; ++c) {
            const GameObject* cam = level->findChild(fmt::format("IntroCamera {}", c + 1));
            ASSERT_NE(cam, nullptr) << "camera " << c + 1;
            EXPECT_FALSE(cam->activeSelf()) << "camera " << c + 1;
            const auto* camera = cam->getComponent<engine::Camera>();
            ASSERT_NE(camera, nullptr) << "camera " << c + 1;
            EXPECT_TRUE(inView(*camera, shows[c])) << "camera " << c + 1;
        }
        remove(level);
    }
}

TEST_F(TemplateLevels, EachStuntLevelIsHarderThanTheOneBefore) {
    std::vector<Hardness> list;
    for (int k = 0; k < 35; ++k) {
        GameObject* level = place(k);
        ASSERT_NE(level, nullptr);
        list.push_back(hardnessOf(*level));
        remove(level);
    }
    for (size_t k = 1; k < list.size(); ++k) {
        SCOPED_TRACE(fmt::format("Level {} after Level {}", k + 1, k));
        const Hardness& a = list[k - 1];
        const Hardness& b = list[k];
        EXPECT_LE(b.width, a.width);
        EXPECT_GE(b.ramps, a.ramps);
        EXPECT_GE(b.turns, a.turns);
        EXPECT_GE(b.slopes, a.slopes);
        EXPECT_GE(b.stopPads, a.stopPads);
        EXPECT_GE(b.track, a.track);
        EXPECT_GE(b.longestJump, a.longestJump - 0.01f);
    }
    // Not the same level over and over: the last is harder in every way.
    const Hardness& first = list.front();
    const Hardness& last = list.back();
    EXPECT_LT(last.width, first.width);
    EXPECT_GT(last.ramps, first.ramps);
    EXPECT_GT(last.turns, first.turns);
    EXPECT_GT(last.slopes, first.slopes);
    EXPECT_GT(last.stopPads, first.stopPads);
    EXPECT_GT(last.longestJump, first.longestJump * 2.0f);
}

} // namespace
