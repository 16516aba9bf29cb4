// The city's feedback as a player meets it at the wheel: tyre smoke and skid marks on a slide, the
// nitro's flame while it burns, the wreck the bomb leaves, police on the radar during a chase and
// star-shaped wanted levels.
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/CarWreck.h"
#include "game/levelplay/Carblast.h"
#include "game/levelplay/noscontroller.h"
#include "game/world/MiniMap.h"
#include "game/world/PoliceStars.h"
#include "game/world/PursuitDriver.h"
#include "game/world/SkidEffects.h"
#include "scenes/StarPicture.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

class DrivingGame : public testing_support::GameSession {
public:
    DrivingGame() : GameSession(Setup{.drive = true}) {}
};

engine::CarController& playerCar() {
    engine::CarController* car = engine::CarController::current();
    EXPECT_NE(car, nullptr);
    return *car;
}

/// Smoke particles in the air and skid-mark points on the road left by the player's tyres.
struct SlideTraces {
    int smoke = 0;
    int markPoints = 0;
    float lowestMark = 1e9f, highestMark = -1e9f; ///< heights of the mark points, metres
};

SlideTraces tracesOf(const game::SkidEffects& skid) {
    SlideTraces t;
    for (const auto& s : skid.smoke) {
        t.smoke += s ? s->particleCount() : 0;
    }
    for (const auto& tyre : skid.marks) {
        for (engine::TrailRenderer* trail : tyre->getComponentsInChildren<engine::TrailRenderer>(true)) {
            t.markPoints += trail->positionCount();
            for (const auto& p : trail->points()) {
                t.lowestMark = std::min(t.lowestMark, p.position.y);
                t.highestMark = std::max(t.highestMark, p.position.y);
            }
        }
    }
    return t;
}

/// Steers the player's car at `target` for `seconds`, as a player steering by eye at about `kmh`.
bool driveTowards(DrivingGame& g, Vec3 target, float kmh, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        engine::CarController& car = playerCar();
        const engine::Transform& t = car.gameObject().transform();
        const Vec3 to{target.x - t.position().x, 0.0f, target.z - t.position().z};
        const Vec3 ahead{t.forward().x, 0.0f, t.forward().z};
        const float off = std::atan2(glm::cross(ahead, to).y, glm::dot(ahead, to));
        const float steer = std::clamp(off / 0.45f, -1.0f, 1.0f);
        const float throttle = car.speed() < kmh ? 1.0f : 0.0f;
        if (!g.play(fmt::format("drive {:.3f} {:.3f}\nframes 1\n", throttle, steer))) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(CityEffects, ASlideSmokesAndMarksTheRoadWhereAStraightDriveLeavesNothing) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nseconds 2\nexpect shown traffic_spawner\n"));
    auto* skid = playerCar().gameObject().getComponent<game::SkidEffects>();
    ASSERT_NE(skid, nullptr);
    const float road = playerCar().gameObject().transform().position().y;

    // Up the avenue on the throttle alone: the tyres grip.
    ASSERT_TRUE(g.play("drive 1 0\nseconds 3\n"));
    EXPECT_GT(playerCar().speed(), 45.0f);
    EXPECT_FALSE(skid->sliding());
    EXPECT_EQ(tracesOf(*skid).smoke, 0);
    EXPECT_EQ(tracesOf(*skid).markPoints, 0);

    // Wheel over and the handbrake pulled: the tail steps out.
    ASSERT_TRUE(g.play("drive 0.5 1 0 1\nseconds 1.2\n"));
    EXPECT_TRUE(skid->sliding());
    const SlideTraces slide = tracesOf(*skid);
    EXPECT_GT(slide.smoke, 10);
    EXPECT_GE(slide.markPoints, 4);
    // The marks lie on the road, under the car's centre, not in the air.
    EXPECT_LT(slide.highestMark, road);
    EXPECT_GT(slide.lowestMark, road - 1.0f);

    // Gripping again the smoke stops and thins away; the marks stay on the road a while.
    ASSERT_TRUE(g.play("drive 0 0 1\nseconds 3\n"));
    EXPECT_FALSE(skid->sliding());
    EXPECT_EQ(tracesOf(*skid).smoke, 0);
    EXPECT_GE(tracesOf(*skid).markPoints, slide.markPoints);
}

TEST(CityEffects, TheNitroFlameBurnsWhileTheButtonIsHeldAndGoesOutWithIt) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nseconds 6\ndrive 1 0\nseconds 1\n"));
    auto* nitro = g.world().findObjectOfType<game::noscontroller>();
    ASSERT_NE(nitro, nullptr);
    ASSERT_EQ(nitro->burnFlames.size(), 2u);
    GameObject* left = nitro->burnFlames[0].get();
    GameObject* right = nitro->burnFlames[1].get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->activeInHierarchy());

    ASSERT_TRUE(g.play("pointer-down GameplayHUD/DrivingUI/Boost\nseconds 2\n"));
    EXPECT_TRUE(left->activeInHierarchy());
    EXPECT_TRUE(right->activeInHierarchy());
    EXPECT_GT(left->getComponent<engine::ParticleSystem>()->particleCount(), 0);
    // The flame rides at the car's tail, behind it.
    const engine::Transform& car = playerCar().gameObject().transform();
    const Vec3 back = left->transform().position() - car.position();
    EXPECT_LT(glm::dot(back, car.forward()), -1.5f);

    ASSERT_TRUE(g.play("pointer-up GameplayHUD/DrivingUI/Boost\nframes 1\n"));
    EXPECT_FALSE(left->activeInHierarchy());
    EXPECT_FALSE(right->activeInHierarchy());
}

TEST(CityEffects, TheBombLeavesABlackenedSmokingWreckWithItsLightsOut) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 3\nload Gameplay\nseconds 4\nexpect Carblast.enabled true\n"));
    GameObject& car = playerCar().gameObject();
    auto* wreck = car.getComponent<game::CarWreck>();
    ASSERT_NE(wreck, nullptr);
    GameObject* smoke = car.findChild("WreckSmoke");
    ASSERT_NE(smoke, nullptr);
    auto* body = car.findChild("Body")->getComponent<engine::MeshRenderer>();
    const std::shared_ptr<engine::Material> paint = body->sharedMaterial();
    const engine::Vec4 paintColour = paint->color;
    EXPECT_FALSE(smoke->activeSelf());

    // Armed at speed, then braked to a stop: the bomb goes off.
    ASSERT_TRUE(g.play("drive 1 0\nuntil expect Carblast.onetime true within 10\nseconds 2\ndrive 0 0 1\n"
                       "until expect Carblast.exploded true within 20\ndrive 0 0\nseconds 1\n"));
    EXPECT_TRUE(wreck->wrecked);
    EXPECT_TRUE(smoke->activeInHierarchy());
    EXPECT_GT(smoke->getComponent<engine::ParticleSystem>()->particleCount(), 0);
    for (engine::MeshRenderer* r : car.getComponentsInChildren<engine::MeshRenderer>(true)) {
        SCOPED_TRACE(r->gameObject().path());
        for (const auto& m : r->materials) {
            ASSERT_NE(m, nullptr);
            // Charred: near black, nothing glowing, no lamp lit.
            EXPECT_LT(m->color.x + m->color.y + m->color.z, 0.45f);
            EXPECT_EQ(m->emissionColor.x + m->emissionColor.y + m->emissionColor.z, 0.0f);
            EXPECT_NE(m->shading, engine::Shading::Unlit);
        }
    }
    for (engine::Light* light : car.getComponentsInChildren<engine::Light>(true)) {
        EXPECT_FALSE(light->isActiveAndEnabled()) << light->gameObject().path();
    }
    // The wreck is this car's alone: the paint the other cars share keeps its colour.
    EXPECT_EQ(paint->color, paintColour);
    EXPECT_NE(body->sharedMaterial(), paint);
}

TEST(CityEffects, TheRadarMarksEachPoliceCarNearThePlayerAsTheChaseMoves) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 2\nload Gameplay\nseconds 1\n"));
    GameObject* radar = g.world().findByPath("GameplayHUD/DrivingUI/PursuitHUD/EscapeRadar");
    ASSERT_NE(radar, nullptr);
    auto* map = radar->getComponent<game::MiniMap>();
    ASSERT_NE(map, nullptr);
    const auto* panel = radar->getComponent<engine::Widget>();
    const engine::Vec2 size{panel->rect().w, panel->rect().h};

    // Up the avenue and east along the road before the arch, the police behind; the marks are
    // checked every half second against where the police cars are.
    const std::vector<Vec3> route{{3, 0, 108}, {16, 0, 117}, {228, 0, 117}};
    int checks = 0;
    int marked = 0;
    for (const Vec3& point : route) {
        for (int leg = 0; leg < 6; ++leg) {
            ASSERT_TRUE(driveTowards(g, point, 70.0f, 0.5f));
            const Vec3 you = playerCar().gameObject().transform().position();
            std::vector<std::pair<float, const GameObject*>> near;
            for (const auto& police : game::PursuitDriver::onDuty()) {
                const GameObject& car = police->gameObject();
                const Vec3 d = car.transform().position() - you;
                if (car.getComponent<engine::CarController>()->engineRunning &&
                    std::hypot(d.x, d.z) <= map->policeRange) {
                    near.emplace_back(std::hypot(d.x, d.z), &car);
                }
            }
            std::sort(near.begin(), near.end());
            size_t shown = 0;
            for (size_t k = 0; k < map->policeDots.size(); ++k) {
                GameObject* dot = map->policeDots[k].get();
                if (!dot->activeSelf()) {
                    continue;
                }
                ++shown;
                ASSERT_LT(k, near.size());
                // The k-th mark sits where the k-th nearest police car is on the map.
                const engine::Vec2 at = map->mapPoint(near[k].second->transform().position(), size);
                const engine::Vec2 mark = dot->getComponent<engine::Widget>()->position;
                EXPECT_NEAR(mark.x, at.x, 1.0f);
                EXPECT_NEAR(mark.y, at.y, 1.0f);
            }
            EXPECT_EQ(shown, std::min(near.size(), map->policeDots.size()));
            marked += static_cast<int>(shown);
            ++checks;
        }
    }
    // The chase was on: police were marked at nearly every check.
    EXPECT_GE(marked, checks);
}

TEST(CityEffects, TheWantedStarsAreStarsAndAsManyLightAsTheWantedLevel) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 2\nload Gameplay\nseconds 1\n"));
    auto* stars = g.world().findObjectOfType<game::PoliceStars>();
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->Stars.size(), 5u);
    const auto star = scenes::starPicture();
    for (const auto& lit : stars->Stars) {
        EXPECT_EQ(lit->getComponent<engine::Image>()->picture, star);
        EXPECT_EQ(lit->parent()->getComponent<engine::Image>()->picture, star);
    }
    // Police cars wrecked so far, and the stars lit for it: one to start, one more a wreck, at
    // most five.
    struct Case {
        int wrecks;
        int lit;
    };
    int done = 0;
    for (const Case c : {Case{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 5}}) {
        SCOPED_TRACE(c.wrecks);
        for (; done < c.wrecks; ++done) {
            ASSERT_TRUE(g.play("call PoliceStars.StarUpdate\n"));
        }
        ASSERT_TRUE(g.play("frames 1\n"));
        // The row fills from the left.
        for (size_t k = 0; k < stars->Stars.size(); ++k) {
            EXPECT_EQ(stars->Stars[k]->activeInHierarchy(), static_cast<int>(k) < c.lit) << "star " << k;
        }
        EXPECT_EQ(stars->starNum, c.lit - 1);
    }
}
